#pragma once
// The thumbnail grids of the image library, as the windows of this layer use them: a grid of
// one kind over a folder, whose chosen file its owner is told of. The image library registers
// the factory; without it a grid is an empty place.

#include "document/illust/Illust.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

enum class TThumbGridKind : uint8_t {
    RegisteredShapes = 0,  // "*.EMF", folders, zoom 2
    Images = 1,            // the image files, folders, zoom 2
    Templates = 2,         // design files, folders, zoom 2
    RecentDesigns = 3,     // the recent designs (folder FileHistoriesFolder), no folders, zoom 0
    MergeImages = 4,       // the image files, folders, zoom 2
};

class I_ThumbnailGrid {
public:
    virtual ~I_ThumbnailGrid() = default;
    // The grid and its buttons, a child of the parent it was made for, which owns it.
    virtual QWidget* Widget() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Shows the folder and makes it the one the home button comes back to.
    virtual void SetFolder(const QString& folder) = 0;
    // Shows the file's folder and makes the file the current cell, telling nobody.
    virtual void SelectFile(const QString& path) = 0;
    virtual void SetSingleClickSelect(bool single) = 0;
    // The current cell's path; empty when it shows no entry.
    virtual QString GetSelectedFileName() const = 0;
    // The current cell's file read into a new image holder; none when it cannot be read.
    virtual std::shared_ptr<I_Illust> GetSelectedIllust() const = 0;
};

struct TThumbGridSpec {
    TThumbGridKind Kind = TThumbGridKind::Images;
    QString Folder;
    // The controls' names start with it: <Name>Grid, <Name>FolderCombo, <Name>GoFolderBtn...
    QString Name;
    // The button whose menu shows the user's pictures or the user image folder.
    bool MoveToButton = false;
    // The button that copies the chosen file into the user image folder.
    bool RegisterButton = false;
};

// Called with the grid whose file the user chose.
using TThumbGridChosen = std::function<void(I_ThumbnailGrid& grid)>;
using TThumbGridFactory =
    std::function<I_ThumbnailGrid*(const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent)>;

// The image library registers its grids; an empty factory removes them.
void SetThumbnailGridFactory(TThumbGridFactory factory);
// A grid of the registered factory in the parent; without one an empty widget named <Name>Grid
// that follows SetEnabled, shows no folder and chooses nothing.
I_ThumbnailGrid* MakeThumbnailGrid(const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent);
