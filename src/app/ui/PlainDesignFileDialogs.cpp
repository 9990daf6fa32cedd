/*
 * Installs the open and save handlers of the shared DocumentDialogs() object as lambdas that run
 * Qt's own, non-native file dialogs. Both start in a folder chosen by StartFolder and use the
 * filter from DesignFilter. The open handler passes each chosen file to TheMainControl itself,
 * while the save handler only hands back a path for its caller to use. False means that nothing
 * was opened or no path was obtained.
 */
#include "app/ui/PlainDesignFileDialogs.h"

#include "app/MainControl.h"
#include "foundation/Environ.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

QString DesignFilter()
{
    const QString ext = SjisToQString(DesignFileExt);
    return QStringLiteral("デザインファイル (*.%1 *.%2)").arg(ext, ext.toLower());
}

// The folder of the sheet's file, else the user's design folder.
QString StartFolder(const AnsiString& fileName)
{
    // The open handler passes an empty name and so gets the settings folder; an empty result makes
    // Qt start in the current directory.
    if (!fileName.empty())
        return QFileInfo(SjisToQString(fileName)).absolutePath();
    if (!AppEnviron)
        return {};
    try {
        return SjisToQString(AppEnviron->PathSettings().GetPath(0));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

void InstallPlainDesignFileDialogs(QWidget* parent)
{
    // The handlers can outlive the parent; the QPointer then turns null and the dialogs simply
    // have no parent.
    QPointer<QWidget> owner(parent);
    TDocumentDialogs& dialogs = DocumentDialogs();
    dialogs.OpenDesignFile = [owner](bool templateMode) {
        if (templateMode || !TheMainControl)
            return false;
        QFileDialog dialog(owner, QStringLiteral("開く"), StartFolder({}), DesignFilter());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        bool any = false;
        for (const QString& file : dialog.selectedFiles()) {
            AnsiString path;
            // The call stands left of || so that every convertible file is opened, even after an
            // earlier one succeeded.
            if (ToModelPath(file, path))
                any = TheMainControl->OpenSheetFile(path) || any;
        }
        return any;
    };
    dialogs.SaveDesignFile = [owner](const TSheetObject& sheet, AnsiString& path) {
        QFileDialog dialog(owner, QStringLiteral("名前を付けて保存"), StartFolder(sheet.FileName), DesignFilter());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(SjisToQString(DesignFileExt));
        if (!sheet.FileName.empty())
            dialog.selectFile(SjisToQString(sheet.FileName));
        else
            dialog.selectFile(SjisToQString(sheet.GetTitle()));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        return ToModelPath(dialog.selectedFiles().constFirst(), path);
    };
}
