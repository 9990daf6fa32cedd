// The maintenance button "ｲﾝﾎﾟｰﾄ(&I)" of the paper dialog's controller: groups from another
// catalogue file, the catalogue as CSV text, and guide pictures from metafiles.

#include "foundation/CanvasHelpers.h"
#include "foundation/FileHistory.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperImport.h"
#include "paper/PaperListCsv.h"
#include "paper/ui/ImportGroupsDlg.h"
#include "paper/ui/PaperDlgControl.h"
#include "paper/ui/PaperFinder.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"
#include "platform/ui/KeyStateTracker.h"

#include <QDialog>
#include <QFileDialog>

namespace {

// The other catalogue file the user picks, as the model names it; empty when cancelled.
AnsiString ChooseCatalogueFile(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("用紙情報ファイルを開く"), ModelPathToDisplay(ProgramFolder),
                       QStringLiteral("用紙ﾌｧｲﾙ(*.PPR *.ppr)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecuteModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return PathToModel(dialog.selectedFiles().constFirst());
}

// The other catalogue read with its pictures left in the file; the stream keeps the file
// locked for as long as it lives.
std::unique_ptr<TFileStream> ReadOtherCatalogue(const AnsiString& path, TPaperList& other)
{
    TWaitCursorGuard wait;
    std::unique_ptr<TFileStream> stream = OpenLockedCatalogue(ModelPathToNative(path));
    LoadCataloguePapers(*stream, other);
    return stream;
}

void ShowPlainMessage(const AnsiString& text)
{
    MessageService().Show(text, TMsgIcon::None, TMsgButtons::Ok);
}

bool ConfirmInUserDataFolder(const AnsiString& text)
{
    return MessageService().Show(text, TMsgIcon::Information, TMsgButtons::OkCancel) == TMsgResult::Ok;
}

} // namespace

void TPaperDlgControl::ImportPaperCatalogue()
{
    if (IsKeyDown(Qt::Key_T))
        ExportPaperListCsv();
    else if (IsKeyDown(Qt::Key_G))
        ImportGuidePictures();
    else
        ImportFromCatalogue();
}

void TPaperDlgControl::ImportFromCatalogue()
{
    const AnsiString path = ChooseCatalogueFile(m_controls.Dialog);
    if (path.empty())
        return;
    // Also through a link or another spelling of the path: the own file is held locked.
    if (IsSameFile(path, m_file->FileName())) {
        ShowInformation(Sjis("選択された用紙情報ファイルは、現在使用されている用紙情報ファイルです。"));
        return;
    }
    TPaperList other;
    std::unique_ptr<TFileStream> stream = ReadOtherCatalogue(path, other);
    const std::optional<std::vector<AnsiString>> names = SelectImportGroupsDialog(other);
    if (!names)
        return;
    TImportCounts counts;
    {
        TWaitCursorGuard wait;
        counts = ImportPaperGroups(m_catalogue, other, *stream, *names);
    }
    stream.reset();
    if (counts.Groups > 0) {
        SetModified();
        if (SaveCatalogue())
            ReopenCatalogue();
        else
            RebuildView();
    }
    ShowPlainMessage(Sjis("用紙情報をインポートしました。\r　インポートしたグループの数 : ") +
                     std::to_string(counts.Groups) + "\r" + Sjis("　　　インポートした用紙の数 : ") +
                     std::to_string(counts.Papers));
}

void TPaperDlgControl::ExportPaperListCsv()
{
    const AnsiString folder = UserDataRoot();
    if (!ConfirmInUserDataFolder(Sjis("全ての用紙情報をテキストファイルに出力します。\r") + folder +
                                 Sjis(" のファイル LABELP.CSV に出力されます") + "\r" + Sjis("実行しますか？")))
        return;
    MakeFolderPath(folder);
    TSafeFileStream file(PathCombine(folder, "LABELP.CSV"));
    WritePaperListCsv(m_catalogue, file);
    file.Commit();
    ShowPlainMessage(Sjis("テキストファイルへの出力が完了しました"));
}

void TPaperDlgControl::ImportGuidePictures()
{
    const AnsiString folder = PathCombine(UserDataRoot(), "GuideImage");
    if (!ConfirmInUserDataFolder(Sjis("ペルマロ２のガイドイメージをインポートします。\r") + folder +
                                 Sjis("にガイドイメージがある必要があります。") + "\r" + Sjis("実行しますか？")))
        return;
    int32_t changed = 0;
    {
        TWaitCursorGuard wait;
        changed = ::ImportGuidePictures(m_catalogue, folder);
    }
    // The pictures are kept when the dialog closes.
    if (changed > 0) {
        SetModified();
        UpdateControls();
    }
    ShowPlainMessage(Sjis("ガイドイメージのインポートが完了しました"));
}

void TPaperDlgControl::ReopenCatalogue()
{
    m_current = nullptr;
    m_view.Clear();
    m_file->Close();
    m_catalogue.Clear();
    try {
        TWaitCursorGuard wait;
        m_file->Open(m_catalogue);
    } catch (const Exception& e) {
        // Without its catalogue the dialog has nothing left to show.
        RebuildView();
        ShowError(e.Message());
        m_controls.Dialog->reject();
        return;
    }
    m_modified = false;
    m_finder.SetCategoryTable(m_catalogue.CategoryTable);
    RebuildView();
}
