#pragma once
// The entries a thumbnail grid shows: the sub-folders of its folder, then the files of its
// kind there (or, for FileHistoriesFolder of foundation/FileHistory.h, the recent designs),
// each with the thumbnail and the name made the first time its cell is painted.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What an entry is; a list's mode is what its files are.
enum class TThumbListMode : uint8_t { Folder = 0, Design = 1, Image = 2, Shape = 3 };

// ".WMF", ".EMF", ".BMP", ".ICO", ".JPG", ".GIF", ".TIF": the extensions an image list keeps,
// compared after full-width letters are made half-width and upper case (".JPEG" is not one).
bool IsThumbImageFile(const QString& fileName);

struct TThumbValue {
    QString Path;
    TThumbListMode Mode = TThumbListMode::Folder;
    // Both set when the cell is first painted; the thumbnail stays null when none could be made.
    bool Made = false;
    QImage Thumbnail;
    QString DisplayName;
};

class TThumbValueList {
public:
    explicit TThumbValueList(TThumbListMode mode) : m_mode(mode) {}

    TThumbListMode Mode() const { return m_mode; }
    int Count() const { return int(m_items.size()); }
    TThumbValue& Item(int index) { return m_items[size_t(index)]; }
    const TThumbValue& Item(int index) const { return m_items[size_t(index)]; }
    // The entry's place, -1 when no entry has that path.
    int IndexOfPath(const QString& path) const;

    // Fills the list from the folder: with includeFolders its visible sub-folders, then its
    // visible files matching the mask (without regard to case), each group sorted by path.
    // An image list keeps only image files. The recent-design folder lists the recent designs
    // that still exist, in the history's order. An empty folder text empties the list.
    void Scan(const QString& folder, const QString& mask, bool includeFolders);

private:
    void Add(const QStringList& paths, TThumbListMode mode);

    TThumbListMode m_mode;
    std::vector<TThumbValue> m_items;
};
