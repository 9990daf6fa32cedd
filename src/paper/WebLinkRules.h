#pragma once
// The rules of the catalogue refresh that need no network: the proxy text, which server file
// is newer than the local one, which names of a server's list may be written, and the
// suffix of the catalogue's backup.

#include "platform/AnsiString.h"

#include <QDateTime>
#include <QUrl>
#include <cstdint>
#include <string_view>

struct TProxyAddress {
    AnsiString Host;
    int Port = 0;

    friend bool operator==(const TProxyAddress&, const TProxyAddress&) = default;
};

// A proxy text "host:port", or per protocol "http=host:port;https=...", of which only the
// plain-HTTP entry is used. A port that is no decimal number gives 0.
TProxyAddress ParseProxyServer(const AnsiString& text);
// The proxy of an http_proxy value ("http://user@host:port/"): its host and port through
// ParseProxyServer; an empty host when the value names none.
TProxyAddress ParseProxyVariable(const QString& value);
// A no_proxy value (names separated by commas, "*" for every host) names host or a domain of it.
bool NoProxyFor(const QString& noProxy, const QString& host);

// What is known of a file, here or on the server; zero (an invalid date, size 0) for what
// could not be found out.
struct TWebFileStamp {
    QDateTime Date;
    int64_t Size = 0;
};
// The server's file is newer: all four values are known and not 0, its day ("YYYY/MM/DD" of
// the local time) is later than the local file's, and the sizes differ.
bool IsNewerFile(const TWebFileStamp& server, const TWebFileStamp& local);

// The list of a server folder that names files to fetch.
inline constexpr const char* FolderListName = "addedlst.txt";
// A name that may be written inside its folder: not empty, at most 255 bytes, no "/" or "\"
// (character by character), no "..", no leading ".", no control characters, and a Linux form.
bool IsPlainServerName(const AnsiString& name);
// The names of a folder list, one a line (LF or CR LF, blanks trimmed), that may be written:
// plain names other than excluded and the list itself, each once, in list order.
TStrings ServerListNames(std::string_view list, const AnsiString& excluded);

// The suffix of the catalogue's backup before a refresh: the last group's name up to its first
// "(", separators and control characters as "_", at most 64 bytes of whole characters.
AnsiString CatalogueBackupSuffix(const AnsiString& lastGroupName);

// The server of the settings as a base address: http or https with a host, an optional port
// and nothing else. Invalid for an empty or any other text.
QUrl WebServerUrl(const AnsiString& setting);
// The folder of the server for one of its folders ("/stationery/.../paper/") and a file
// there, its name (a model path: escapes stand for their characters) percent-encoded as UTF-8.
QUrl ServerFolderUrl(const QUrl& server, const char* folderPath);
QUrl ServerFileUrl(const QUrl& folder, const AnsiString& name);
