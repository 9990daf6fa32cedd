/*
 * Connects the document library's hooks to the numbering, arc text and table dialogs, an opener
 * for OLE documents and a file chooser, once per process.
 */
#include "document/ui/DocumentUiLibrary.h"

#include "document/DocumentLibrary.h"
#include "document/character/FanShapedCharCreator.h"
#include "document/frameline/FrameLineCreator.h"
#include "document/numbering/NumberingCreator.h"
#include "document/ole/OleCopyOpener.h"
#include "document/ui/CreateFrameLineDlg.h"
#include "document/ui/FanShapedCharDlg.h"
#include "document/ui/NumberDlg.h"
#include "platform/ModelPath.h"

#include <QApplication>
#include <QFileDialog>
#include <mutex>

void InstallDocumentUiLibrary()
{
    static std::once_flag once;
    // Callers arriving together wait until the first has finished, and an exception leaves the
    // flag unset so that a later call tries again.
    std::call_once(once, [] {
        // Runs first, so the hooks set below replace whatever it may have put there.
        InstallDocumentLibrary();
        DrawNumberingPlugins().EditSettings = [](TNumberingProperty& settings) { return ExecuteNumberDlg(settings); };
        DrawFanShapedCharPlugins().EditNew = [](TFanShapedCharProperty& arc, TStrListProperty& text) {
            return ExecuteFanShapedCharDlg(arc, text);
        };
        DrawFrameLinePlugins().ExecCreateFrameLineDlg = [](TFrameLineProperty& table, const TRectProperty& rect) {
            return ExecCreateFrameLineDlg(table, rect);
        };
        OleDocumentOpener() = OpenPackageCopy;
        OleInsertFileChooser() = [] {
            const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("OLE"));
            // A cancelled file dialog yields an empty path, which the caller receives as an empty
            // string.
            return path.isEmpty() ? AnsiString() : PathToModel(path);
        };
    });
}
