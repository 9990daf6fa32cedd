/*
 * Sorts dropped files by where they landed and what they are. HandleDropFiles converts each Qt
 * path to a model path, then opens a design or hands the file to DropFileOnCardEditor, which opens
 * designs and folders and leaves other files to the virtual InsertDroppedFile. The steps after
 * HandleDropFiles rely on an attached owner.
 */
#include "app/AppMessage.h"

#include "app/MainControl.h"
#include "app/WindowProcedure.h"
#include "document/SheetObject.h"
#include "foundation/PathUtils.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QMimeData>
#include <QUrl>

namespace {

bool IsExistingFile(const AnsiString& path)
{
    return FileFactsOf(path).IsFile;
}

} // namespace

bool CheckDroppedFileNotEmpty(const AnsiString& path)
{
    int64_t size = 0;
    try {
        // Opening the file is itself the test, so a failure for whatever reason gives the same
        // message. The stream is a temporary and is gone before the size is judged.
        size = TFileStream(path, TFileMode::fmOpenRead).GetSize();
    } catch (const Exception&) {
        ShowError(path + Sjis("は存在しません"));
        return false;
    }
    if (size > 0)
        return true;
    ShowError(path + Sjis("は空です"));
    return false;
}

QStringList DroppedLocalFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool IsDroppedDesignFile(const AnsiString& path)
{
    try {
        return TSheetObject::IsDesignFile(path);
    } catch (const std::exception&) {
        return false;
    }
}

void TAppMessage::Attach(TMainControl* owner)
{
    // The base runs for a null owner too; only the drop registration needs one.
    TMainExtension::Attach(owner);
    if (owner)
        owner->AcceptFileDrops();
}

void TAppMessage::resetAppMessage()
{
    if (!Owner())
        throw Exception(AnsiString("resetAppMessage"));
    Owner()->AcceptFileDrops();
}

void TAppMessage::HandleDropFiles(const QStringList& files, TDropTarget target, const TPoint& point)
{
    TMainControl* owner = Owner();
    if (!owner)
        return;
    owner->BringMainWindowToFront();
    for (const QString& file : files) {
        if (target == TDropTarget::Other)
            continue;
        const AnsiString path = PathToModel(file);
        if (target == TDropTarget::CardEditor)
            DropFileOnCardEditor(path, point);
        else if (IsExistingFile(path) && IsDroppedDesignFile(path))
            owner->OpenSheetFile(path);
        else
            ShowError(Sjis("ここではデータファイル以外のドロップはできません"));
    }
}

void TAppMessage::DropFileOnCardEditor(const AnsiString& path, const TPoint& point)
{
    TMainControl* owner = Owner();
    if (IsExistingFile(path)) {
        // Shortcuts are symbolic links; the target is what was meant.
        const AnsiString target = ResolveShortcut(path);
        // Designs are tested before insertion so that they open instead of landing on the face.
        // When the check for an empty file answers false, it has already shown its message.
        if (IsDirectory(target) || IsDroppedDesignFile(target))
            owner->OpenSheetFile(target);
        else if (CheckDroppedFileNotEmpty(target))
            InsertDroppedFile(target, point);
    } else if (IsDirectory(path)) {
        owner->OpenSheetFile(path);
    } else {
        ShowError(path + Sjis("は存在しません"));
    }
}

void TAppMessage::InsertDroppedFile(const AnsiString&, const TPoint&)
{
    ShowError(Sjis("この機能はサポートされていません"));
}

void TV3AppMessage::InsertDroppedFile(const AnsiString& path, const TPoint& point)
{
    // An image first; any other file is embedded.
    for (const auto insert : {&TMainControl::InsertImageFile, &TMainControl::InsertOleFile}) {
        // The try stands inside the loop so that an exception from the image insertion still lets
        // the second kind run. An answer of false does the same, and the message appears only
        // after both have failed.
        try {
            if ((Owner()->*insert)(path, point))
                return;
        } catch (const std::exception&) {
            // the next kind is tried
        }
    }
    ShowError(path + Sjis("はイラストでもOLEでもありません"));
}
