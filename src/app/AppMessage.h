#pragma once
// Files dropped on the main window or on the face editor: designs and folders open, other
// files go onto the face, and everything else is refused with a message.

#include "app/MainExtension.h"

#include <QStringList>

class QMimeData;

// Where a drop landed.
enum class TDropTarget { MainWindow, CardEditor, Other };

class TAppMessage : public TMainExtension {
    RM_OBJECT_EXTENSION(TAppMessage)
public:
    // Attached to a main control, the main window and the face editor take file drops.
    void Attach(TMainControl* owner) override;
    // Takes file drops again (after the merge pop-up hid); raises Exception "resetAppMessage"
    // when not attached.
    void resetAppMessage();

    // Brings the window to the front and handles each dropped file in order (local paths as
    // the drop gave them; point in the face editor's client pixels).
    void HandleDropFiles(const QStringList& files, TDropTarget target, const TPoint& point);
    void DropFileOnCardEditor(const AnsiString& path, const TPoint& point);
    // Places a file that is neither a design nor a folder on the current face. The base
    // shows "この機能はサポートされていません".
    virtual void InsertDroppedFile(const AnsiString& path, const TPoint& point);
};

// The product's hook: a dropped file becomes an image object on the face.
class TV3AppMessage : public TAppMessage {
    RM_OBJECT_EXTENSION(TV3AppMessage)
public:
    // Through the main control's image insertion; a file that is no image is refused with
    // path + "はイラストでもOLEでもありません" (nothing is ever embedded as a foreign object).
    void InsertDroppedFile(const AnsiString& path, const TPoint& point) override;
};

// True when the file has bytes; an empty file shows path + "は空です", one that cannot be
// read path + "は存在しません", and answers false.
bool CheckDroppedFileNotEmpty(const AnsiString& path);
// A design file by name and content; a file that cannot be read is none.
bool IsDroppedDesignFile(const AnsiString& path);
// The local files of a drop's URL list, in its order; other URLs are left out.
QStringList DroppedLocalFiles(const QMimeData& data);
