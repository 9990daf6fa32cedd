/*
 * Lets the user pick a picture file for an older design's import: the installer puts a function
 * into OldDesignHooks that runs a modal file dialog and hands the chosen path back in model form.
 */
#include "barcode/ui/OldDesignPictureChooser.h"

#include "barcode/OldDesignFormat.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/ModelPath.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// The picture kinds the image object reads, in either case (names on Linux keep their case).
QString PictureFilter()
{
    QStringList patterns;
    for (const char* ext : {"bmp", "jpg", "jpeg", "gif", "tif", "ico", "wmf", "emf"}) {
        // Each kind gives two patterns, so bmp adds *.bmp and *.BMP.
        const QString name = QString::fromLatin1(ext);
        patterns << QStringLiteral("*.") + name << QStringLiteral("*.") + name.toUpper();
    }
    return QStringLiteral("画像ファイル (%1);;すべてのファイル (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

bool ChooseOldDesignPicture(AnsiString& path, QWidget* parent)
{
    // An empty path gives an empty start folder, which leaves the choice to QFileDialog.
    const QString start = path.empty() ? QString() : QFileInfo(ModelPathToDisplay(path)).absolutePath();
    QFileDialog dialog(parent, QStringLiteral("開く"), start, PictureFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // On cancel path keeps its old value, since it is written only after this test.
    if (ExecuteModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = PathToModel(dialog.selectedFiles().constFirst());
    return true;
}

void InstallOldDesignPictureChooser()
{
    OldDesignHooks().ChoosePicture = [](AnsiString& path) { return ChooseOldDesignPicture(path); };
}
