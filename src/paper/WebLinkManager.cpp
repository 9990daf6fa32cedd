/*
 * Asks a web server for file dates, decides by the rules in WebLinkRules which copies are out of
 * date, and downloads those into temporary files before anything local is touched. Each public
 * operation that reaches the network first makes a client with PrepareHttpClient and then places a
 * TClientScope on the stack, so the private helpers can use m_client without testing it. Control
 * runs from a Head request for the stamp, through a comparison or date check, to a Get with a byte
 * limit. The server address is read from the settings again on each use rather than cached.
 */
#include "paper/WebLinkManager.h"

#include "foundation/BinaryRecords.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/Environ.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperList.h"
#include "platform/DateTime.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The client lives for one operation.
class TClientScope {
public:
    // The destructor runs on early returns and when a request raises an exception, so m_client
    // never outlives the operation that made it.
    explicit TClientScope(TWebLinkManager& manager) : m_manager(manager) {}
    ~TClientScope() { m_manager.ReleaseHttpClient(); }
    TClientScope(const TClientScope&) = delete;
    TClientScope& operator=(const TClientScope&) = delete;

private:
    TWebLinkManager& m_manager;
};

QUrl ServerUrl()
{
    // Without an environment or its paper extension the result is an invalid URL, which callers
    // treat the same as an empty setting.
    const TEnvPaperExt* settings = AppEnviron ? AppEnviron->GetExtension<TEnvPaperExt>() : nullptr;
    return settings ? WebServerUrl(settings->WebServer) : QUrl();
}

// The lower-case name wins. A variable that is set but empty counts as unset, so http_proxy=""
// still lets HTTP_PROXY take effect.
QString Variable(const char* lower, const char* upper)
{
    const QString value = qEnvironmentVariable(lower);
    return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

AnsiString CatalogueName()
{
    return PaperFileBaseName + ".PPR";
}

bool HasSignature(const QString& path)
{
    QFile file(path);
    // A file shorter than the signature yields fewer bytes from read and so compares unequal; no
    // separate length test is needed.
    return file.open(QIODevice::ReadOnly) && file.read(PaperFileSignature.size()).toStdString() == PaperFileSignature;
}

} // namespace

bool ReadProxySettings(const QString& serverHost, TProxyAddress& proxy)
{
    proxy = ParseProxyVariable(Variable("http_proxy", "HTTP_PROXY"));
    if (proxy.Host.empty() || NoProxyFor(Variable("no_proxy", "NO_PROXY"), serverHost)) {
        // ParseProxyVariable may already have filled in a host that no_proxy then rules out.
        // Clearing it keeps the output empty whenever the result is false.
        proxy = {};
        return false;
    }
    return true;
}

TWebFileStamp LocalFileStamp(const AnsiString& path)
{
    const TFileFacts facts = FileFactsOf(path);
    if (facts.IsFile)
        return {QDateTime::fromMSecsSinceEpoch(facts.ModifiedMs), facts.Size};
    return {};
}

bool SetFileDates(const AnsiString& path, const QDateTime& date)
{
    AnsiString name = path;
    // The size test keeps the root "/" from becoming an empty name.
    if (name.size() > 1 && name.back() == PathDelim)
        name.pop_back();
    return date.isValid() && SetFileModified(name, date.toMSecsSinceEpoch());
}

std::unique_ptr<QTemporaryFile> MakeTempFile()
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/~XXXXXX"));
    if (!file->open())
        throw EFCreateError(Sjis("一時ファイルが作成できません"));
    return file;
}

AnsiString CheckDownloadedCatalogue(const QString& path)
{
    // The signature is tested first so that a file of another kind, such as an HTML error page,
    // gets its own message instead of a parse error.
    if (!HasSignature(path))
        return Sjis("用紙情報ファイルではありません");
    try {
        TFileStream stream(PathToModel(path), TFileMode::fmOpenRead);
        TPaperList list;
        TPaperHeader header = DefaultPaperHeader();
        list.LoadFromStream(stream, header);
        // Bytes left over after a successful load mean that the contents and the file's length
        // disagree, so the file is refused although the list could be read.
        if (stream.Remaining() != 0)
            return BrokenFileStructureMessage();
        if (list.GetPaperCount() == 0)
            return Sjis("用紙情報ファイルに用紙がありません");
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// ---- the manager ----------------------------------------------------------------------

TWebLinkManager::TWebLinkManager() = default;
TWebLinkManager::~TWebLinkManager() = default;

QUrl TWebLinkManager::PaperFolderUrl()
{
    const QUrl server = ServerUrl();
    return server.isValid() ? ServerFolderUrl(server, PaperFolderPath) : QUrl();
}

QUrl TWebLinkManager::InfoFolderUrl()
{
    const QUrl server = ServerUrl();
    return server.isValid() ? ServerFolderUrl(server, InfoFolderPath) : QUrl();
}

bool TWebLinkManager::PrepareHttpClient()
{
    ReleaseHttpClient();
    const QUrl server = ServerUrl();
    if (!server.isValid())
        return false;
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    TProxyAddress address;
    // A port of 0, meaning absent or not numeric, becomes 80 here: "proxy" alone connects to port
    // 80, "proxy:3128" to 3128.
    if (ReadProxySettings(server.host(), address))
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, SjisToQString(address.Host),
                              static_cast<quint16>(address.Port > 0 ? address.Port : 80));
    m_client = std::make_unique<THttpClient>(proxy);
    return true;
}

void TWebLinkManager::ReleaseHttpClient()
{
    m_client.reset();
}

bool TWebLinkManager::CheckNewerCatalogue(const AnsiString& localCatalogue, int& reason)
{
    // Set before the first request so that an exception or an unknown stamp leaves 2 behind. It is
    // also still 2 when the result is true, so callers should read reason after false alone.
    reason = 2;
    if (!PrepareHttpClient()) {
        reason = 1;
        return false;
    }
    TClientScope scope(*this);
    TWebFileStamp server;
    // The result of Head can be ignored because a stamp that was not filled in fails the date and
    // size test below.
    m_client->Head(ServerFileUrl(PaperFolderUrl(), CatalogueName()), server);
    const TWebFileStamp local = LocalFileStamp(localCatalogue);
    if (!server.Date.isValid() || server.Size == 0 || !local.Date.isValid() || local.Size == 0)
        return false;
    if (IsNewerFile(server, local))
        return true;
    reason = 0;
    return false;
}

std::unique_ptr<QTemporaryFile> TWebLinkManager::DownloadCatalogue(AnsiString& reason)
{
    if (!PrepareHttpClient()) {
        reason = Sjis("サーバーが設定されていません");
        return nullptr;
    }
    TClientScope scope(*this);
    const QUrl url = ServerFileUrl(PaperFolderUrl(), CatalogueName());
    TWebFileStamp stamp;
    // The date is required before downloading, since the finished file is stamped with it.
    if (!m_client->Head(url, stamp) || !stamp.Date.isValid()) {
        reason = Sjis("サーバーの用紙情報ファイルの日付がわかりません");
        return nullptr;
    }
    std::unique_ptr<QTemporaryFile> file = MakeTempFile();
    // The flush matters: the check below opens the file a second time by name and would miss bytes
    // still held in this object's buffer.
    if (!m_client->Get(url, *file, CatalogueLimit, reason) || !file->flush())
        return nullptr;
    reason = CheckDownloadedCatalogue(file->fileName());
    if (!reason.empty())
        return nullptr;
    // Done after the last write, because a later write would move the modification time to the
    // present.
    file->setFileTime(stamp.Date, QFileDevice::FileModificationTime);
    return file;
}

TStrings TWebLinkManager::LocalNames(const AnsiString& localFolder, const AnsiString& excluded,
                                     const QString& mask) const
{
    TStrings names;
    // QDir::match takes "*.*" literally as a name containing a dot, so a file called README would
    // be skipped without this replacement.
    const QString filter = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    for (const TFolderEntry& entry : ListFolder(localFolder)) {
        const AnsiString& name = entry.Name;
        if (!entry.Target.IsFolder && QDir::match(filter, ModelPathToDisplay(name)) && IsPlainServerName(name) &&
            name != excluded && name != FolderListName)
            names.push_back(name);
    }
    return names;
}

void TWebLinkManager::AddListedNames(const QUrl& folderUrl, const AnsiString& excluded, TStrings& names)
{
    const QUrl url = ServerFileUrl(folderUrl, FolderListName);
    TWebFileStamp stamp;
    // A folder without a list is no error: names stays as it was and the local files are still
    // synchronised.
    if (!m_client->Head(url, stamp))
        return;
    QBuffer list;
    list.open(QIODevice::WriteOnly);
    AnsiString reason;
    if (!m_client->Get(url, list, ListLimit, reason))
        return;
    for (const AnsiString& name : ServerListNames(list.data().toStdString(), excluded))
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
}

bool TWebLinkManager::SyncFile(const QUrl& folderUrl, const AnsiString& localFolder, const AnsiString& name)
{
    const QUrl url = ServerFileUrl(folderUrl, name);
    TWebFileStamp server;
    m_client->Head(url, server);
    const AnsiString path = PathCombine(localFolder, name);
    TWebFileStamp local = LocalFileStamp(path);
    // A missing file gets a stamp that loses to any known server stamp. For a server file of
    // 2024/05/10 with 1200 bytes it becomes 2024/05/09 with size -1: an earlier day and a
    // different size. If the server date is invalid, addDays keeps it invalid and nothing is
    // fetched.
    if (!FileExists(path))
        local = {server.Date.addDays(-1), -1};
    if (!IsNewerFile(server, local))
        return false;
    std::unique_ptr<QTemporaryFile> file = MakeTempFile();
    AnsiString reason;
    // The download goes to a temporary file, so a transfer that breaks off leaves the existing
    // local file unchanged.
    if (!m_client->Get(url, *file, FileLimit, reason) || !file->flush())
        return false;
    try {
        CopyFileBuffered(PathToModel(file->fileName()), path, false);
    } catch (const Exception&) {
        // A failed copy just leaves this file out of the count, and SyncFolder goes on with the
        // next name.
        return false;
    }
    // With the server's own date on the copy, the next run compares equal days and does not fetch
    // the file again until the server has a later one.
    SetFileDates(path, server.Date);
    return true;
}

int TWebLinkManager::SyncFolder(const QUrl& folderUrl, const AnsiString& localFolder, const AnsiString& excluded,
                                const QString& mask)
{
    if (!PrepareHttpClient())
        return 0;
    // One client serves the whole folder. If a request raises an exception, the loop ends there
    // and files copied earlier stay updated.
    TClientScope scope(*this);
    TStrings names = LocalNames(localFolder, excluded, mask);
    AddListedNames(folderUrl, excluded, names);
    int updated = 0;
    for (const AnsiString& name : names)
        if (SyncFile(folderUrl, localFolder, name))
            ++updated;
    return updated;
}

bool TWebLinkManager::UpdateInfoFolder(const AnsiString& localFolder)
{
    TWaitCursorGuard wait;
    const int updated = SyncFolder(InfoFolderUrl(), localFolder, {}, QStringLiteral("*.*"));
    if (AppEnviron) {
        // The time is kept whatever the count, including 0, but not when SyncFolder raises an
        // exception, which leaves before this point.
        AppEnviron->EtcSetting().WebLastAccess = Now();
        AppEnviron->Save();
    }
    return updated > 0;
}
