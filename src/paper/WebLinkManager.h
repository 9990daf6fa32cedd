#pragma once
// Bringing the paper catalogue and the data folders up to date from the maker's web server
// (the paper settings' "WebServer"): a check whether the server's catalogue is newer, its
// download, and a folder synchronisation that fetches every file whose copy on the server is
// newer. Only plain names are written, only inside their folder, and only what arrived whole.

#include "paper/HttpClient.h"
#include "paper/WebLinkRules.h"
#include "platform/AnsiString.h"

#include <QTemporaryFile>
#include <QUrl>
#include <memory>

class TWebLinkManager {
public:
    static constexpr const char* PaperFolderPath = "/stationery/pelmaro/3/paper/";
    static constexpr const char* InfoFolderPath = "/stationery/pelmaro/3/vrinfo/";
    // Most bytes taken for the catalogue, another file and a folder list.
    static constexpr int64_t CatalogueLimit = int64_t(64) << 20;
    static constexpr int64_t FileLimit = int64_t(16) << 20;
    static constexpr int64_t ListLimit = int64_t(64) << 10;

    TWebLinkManager();
    ~TWebLinkManager();
    TWebLinkManager(const TWebLinkManager&) = delete;
    TWebLinkManager& operator=(const TWebLinkManager&) = delete;

    // The server's folders; invalid while no server is set.
    static QUrl PaperFolderUrl();
    static QUrl InfoFolderUrl();

    // Releases any client and makes a new one, through the proxy of the environment where one
    // is set. False (and no client) when no server is set.
    bool PrepareHttpClient();
    void ReleaseHttpClient();

    // True when the server's catalogue is newer than localCatalogue; otherwise reason is 0 (not
    // newer), 1 (no client: no server set) or 2 (a date or size could not be found out).
    bool CheckNewerCatalogue(const AnsiString& localCatalogue, int& reason);
    // The server's catalogue in a new temporary file (removed with it) dated as on the
    // server, once it has arrived whole and reads as a catalogue of this program with at least
    // one paper; otherwise none and reason says why. Raises EHttpException when the server
    // did not answer the download.
    std::unique_ptr<QTemporaryFile> DownloadCatalogue(AnsiString& reason);
    // Fetches every file of the folder and of its list "addedlst.txt" that is newer on the
    // server into localFolder, except excluded; the number of files updated. mask: the local
    // names to look at ("*.*" for all). Raises EHttpException when a download got no answer.
    int SyncFolder(const QUrl& folderUrl, const AnsiString& localFolder, const AnsiString& excluded,
                   const QString& mask);
    // Synchronises the information folder into localFolder and keeps the time in the settings
    // (WebLastAccess); true when a file was updated.
    bool UpdateInfoFolder(const AnsiString& localFolder);

private:
    TStrings LocalNames(const AnsiString& localFolder, const AnsiString& excluded, const QString& mask) const;
    void AddListedNames(const QUrl& folderUrl, const AnsiString& excluded, TStrings& names);
    bool SyncFile(const QUrl& folderUrl, const AnsiString& localFolder, const AnsiString& name);

    std::unique_ptr<THttpClient> m_client;
};

// The proxy the environment names for the server (http_proxy, else HTTP_PROXY), unless
// no_proxy (else NO_PROXY) names the server's host. False when there is none.
bool ReadProxySettings(const QString& serverHost, TProxyAddress& proxy);
// The modification time and size of a file; zero values when it cannot be read.
TWebFileStamp LocalFileStamp(const AnsiString& path);
// Sets the modification time of a file or folder (a trailing "/" is dropped); false when it
// could not be set. Linux keeps no creation time to set.
bool SetFileDates(const AnsiString& path, const QDateTime& date);
// A new empty file "~XXXXXX" in the system's temporary folder, removed when freed.
std::unique_ptr<QTemporaryFile> MakeTempFile();
// Why the file cannot stand for the catalogue: not read whole as a "VRK-PP" catalogue of a
// version up to this program's, or without a paper. Empty when it can.
AnsiString CheckDownloadedCatalogue(const QString& path);
