/*
 * Lets the user name the PDF file that a job is written to. AskPrintFile builds a proposal from
 * the remembered folder and the title, then repeats the dialog until the user cancels or picks a
 * name that ConfirmReplacingFile lets through. The folder goes into the registry only after such a
 * choice. Registry exceptions are logged, and the choice goes on without the stored folder.
 */
#include "printing/ui/PrintFileChooser.h"

#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPrintFile, "permaro3.printfile", QtWarningMsg)

constexpr const char* FolderValue = "PrintFileFolder";

AnsiString SettingsKey()
{
    return LBLBaseKey() + "\\Settings";
}

// The last folder a file was chosen in, else the user's documents folder.
QString PrintFileFolder()
{
    try {
        TRegistry registry;
        if (registry.OpenKey(SettingsKey(), false) && registry.ValueExists(FolderValue)) {
            const QString folder = ModelPathToQString(registry.ReadString(FolderValue));
            // The folder may have been deleted or its drive removed since it was stored; then the
            // documents folder is used.
            if (QFileInfo(folder).isDir())
                return folder;
        }
    } catch (const std::exception& e) {
        qCWarning(lcPrintFile, "the print file folder cannot be read: %s", e.what());
    }
    const QString documents = ModelPathToQString(GetMyDocumentsFolder());
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetPrintFileFolder(const QString& folder)
{
    // A failure here costs just the remembered folder: the name already chosen is still returned.
    try {
        TRegistry registry;
        if (registry.OpenKey(SettingsKey(), true))
            registry.WriteString(FolderValue, PathToModel(folder));
    } catch (const std::exception& e) {
        qCWarning(lcPrintFile, "the print file folder cannot be kept: %s", e.what());
    }
}

// One dialog: the name the user chose, with the extension added; empty when cancelled.
QString ChooseOnce(QWidget* parent, const QString& proposed)
{
    QFileDialog dialog(parent, QStringLiteral("印刷結果を名前を付けて保存"), QFileInfo(proposed).absolutePath(),
                       OutputFileFilter("PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // AskPrintFile puts this question through ConfirmReplacingFile; without the option the user
    // would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QFileInfo(proposed).fileName());
    if (ExecuteModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString OutputFileFilter(const char* extension)
{
    const QString upper = QString::fromLatin1(extension);
    return QStringLiteral("%1ﾌｧｲﾙ (*.%1 *.%2);;すべてのﾌｧｲﾙ (*)").arg(upper, upper.toLower());
}

bool ConfirmReplacingFile(const QString& path)
{
    // A path that does not exist yet passes without a question, as the right side is then not
    // evaluated.
    return !QFileInfo::exists(path) ||
           AskConfirmation(Sjis("既存のﾌｧｲﾙに上書きしてよろしいですか?"), TMsgButtons::YesCancel) == TMsgResult::Yes;
}

QString AskPrintFile(QWidget* parent, const QString& title)
{
    QString proposed = QDir(PrintFileFolder()).filePath((title.isEmpty() ? QStringLiteral("印刷") : title) +
                                                        QStringLiteral(".pdf"));
    for (;;) {
        const QString chosen = ChooseOnce(parent, proposed);
        if (chosen.isEmpty())
            return {};
        if (ConfirmReplacingFile(chosen)) {
            SetPrintFileFolder(QFileInfo(chosen).absolutePath());
            return chosen;
        }
        // A refused overwrite brings the dialog back with the refused name and its folder, so the
        // user can alter it.
        proposed = chosen;
    }
}
