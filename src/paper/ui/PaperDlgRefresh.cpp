// "用紙情報の更新" of the paper dialog's controller: the catalogue replaced by the server's newer
// one (the old one kept as a backup), then the other newer files of the paper folder.

#include "foundation/CanvasHelpers.h"
#include "foundation/FileUtils.h"
#include "foundation/StartupConstants.h"
#include "paper/WebLinkManager.h"
#include "paper/ui/PaperDlgControl.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"

namespace {

bool AskYesNo(const AnsiString& text, TMsgIcon icon)
{
    return MessageService().Show(text, icon, TMsgButtons::YesNo) == TMsgResult::Yes;
}

AnsiString NoUpdateMessage(int reason)
{
    switch (reason) {
    case 0: return Sjis("新しい用紙情報への更新はありません。現在お使いのものが最新です。");
    case 1: return Sjis("サーバーに接続できませんでした。");
    default: return Sjis("最新の用紙情報が取得できませんでした。");
    }
}

// Where the server is set: no dialog sets it (none is set at first).
AnsiString NoServerMessage()
{
    return Sjis("用紙情報の配布サーバーが設定されていない（または正しくない）ため、用紙情報を更新できません。\r"
                "配布サーバーは設定ファイル ") +
           PathToModel(TRegistry::FileName()) +
           Sjis(" の「Software\\VARNEK\\ペルマロ３\\1.0\\Settings」にある「WebServer」に、"
                "「https://ホスト名」の形で設定します。");
}

} // namespace

void TPaperDlgControl::RefreshCatalogue()
{
    if (!TWebLinkManager::PaperFolderUrl().isValid()) {
        ShowInformation(NoServerMessage());
        return;
    }
    if (!AskYesNo(Sjis("インターネットに接続して最新の用紙情報を取得します。よろしいですか？"), TMsgIcon::Information))
        return;
    const AnsiString suffix = CatalogueBackupSuffix(m_lastGroupName);
    TWebLinkManager manager;
    int reason = 0;
    if (!manager.CheckNewerCatalogue(m_file->FileName(), reason)) {
        ShowInformation(NoUpdateMessage(reason));
        return;
    }
    if (!AskYesNo(Sjis("サーバーに最新の用紙情報があります。更新しますか？"), TMsgIcon::Confirmation))
        return;
    AnsiString why;
    std::unique_ptr<QTemporaryFile> downloaded;
    {
        TWaitCursorGuard wait;
        downloaded = manager.DownloadCatalogue(why);
    }
    if (!downloaded) {
        ShowError(Sjis("用紙情報ファイルがダウンロードできませんでした。") + "\r" + why);
        return;
    }
    // The user's own changes go into the catalogue (and so into its backup) first.
    if (m_modified && !SaveCatalogue())
        return;
    {
        TWaitCursorGuard wait;
        ReplaceCatalogue(downloaded->fileName(), suffix);
        manager.SyncFolder(TWebLinkManager::PaperFolderUrl(), PaperDataFolder(), PaperFileBaseName + ".PPR",
                           QStringLiteral("*.*"));
    }
    ShowInformation(Sjis("用紙情報は最新のものに更新されました。"));
}

void TPaperDlgControl::ReplaceCatalogue(const QString& downloaded, const AnsiString& backupSuffix)
{
    const AnsiString catalogue = m_file->FileName();
    m_current = nullptr;
    m_view.Clear();
    m_file->Close();
    try {
        CopyFileBuffered(catalogue, catalogue + "." + backupSuffix, true);
        CopyFileBuffered(PathToModel(downloaded), catalogue, true);
    } catch (const Exception&) {
        // The catalogue stays as it was and is shown again before the failure is.
        ReopenCatalogue();
        throw;
    }
    ReopenCatalogue();
}
