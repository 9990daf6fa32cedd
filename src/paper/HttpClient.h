#pragma once
// The HTTP client of the catalogue refresh: HEAD and GET on the main thread, each waiting in a
// local event loop, with the program's user agent, redirects that never go from https to
// http, a proxy where one is set and a time-out of 6000 ms without data.

#include "paper/WebLinkRules.h"
#include "platform/Exceptions.h"

#include <QNetworkProxy>
#include <QUrl>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// The request could not be carried out (no connection, time-out, a broken transfer): the
// message says why, for the user.
RM_DECLARE_EXCEPTION(EHttpException, Exception);

class THttpClient {
public:
    static constexpr int TimeoutMs = 6000;
    static constexpr const char* UserAgent = "PM3S_Application_Access_Agent";

    // proxy: QNetworkProxy::NoProxy, or the HTTP proxy to go through.
    explicit THttpClient(const QNetworkProxy& proxy);
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // The server's Last-Modified and Content-Length of a file, zero values for what it did not
    // tell. False, with both zero, when the server did not answer with status 200 or did not
    // answer at all (never raises).
    bool Head(const QUrl& url, TWebFileStamp& stamp);
    // Fetches the file into out. True only with status 200 and exactly the announced
    // Content-Length received, at most limit bytes; otherwise reason says why (what reached
    // out is then to be dropped). Raises EHttpException when no answer came at all.
    bool Get(const QUrl& url, QIODevice& out, int64_t limit, AnsiString& reason);

private:
    QNetworkReply* Send(const QUrl& url, bool head);
    void Wait(QNetworkReply& reply);

    std::unique_ptr<QNetworkAccessManager> m_manager;
};
