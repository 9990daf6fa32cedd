/*
 * Makes blocking HTTP requests out of Qt's asynchronous network manager. Head and Get start a
 * request with Send, run a local event loop in Wait until it finishes, and then judge the reply.
 * Get writes the body to the caller's device while it arrives. It throws when no HTTP status was
 * received, and reports other failures by false and a reason.
 */
#include "paper/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <string>

namespace {

AnsiString TransportErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return Sjis("サーバーに接続を拒否されました");
    case QNetworkReply::HostNotFoundError:
        return Sjis("サーバーが見つかりません");
    case QNetworkReply::TimeoutError:
    // Qt reports an expired transfer timeout as a cancelled operation. Get's own aborts never
    // reach this text, since it returns for them earlier.
    case QNetworkReply::OperationCanceledError:
        return Sjis("サーバーから応答がありません");
    case QNetworkReply::RemoteHostClosedError:
        return Sjis("サーバーとの接続が切れました");
    case QNetworkReply::SslHandshakeFailedError:
        return Sjis("安全な接続ができません");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Sjis("プロキシサーバーに接続できません");
    default:
        return Sjis("通信エラーが発生しました(") + std::to_string(static_cast<int>(error)) + ")";
    }
}

// 0 stands for no HTTP response at all, which Get tells apart from a server's error status.
int StatusOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

} // namespace

THttpClient::THttpClient(const QNetworkProxy& proxy) : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxy(proxy);
}

THttpClient::~THttpClient() = default;

// The caller takes the reply and must delete it; Head and Get hold it in a unique_ptr.
QNetworkReply* THttpClient::Send(const QUrl& url, bool head)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(UserAgent));
    // Content-Length must count the bytes that arrive, so nothing comes compressed.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The limit is on time without any bytes moving, not on the whole transfer, so a slow but
    // steady download goes on.
    request.setTransferTimeout(TimeoutMs);
    return head ? m_manager->head(request) : m_manager->get(request);
}

void THttpClient::Wait(QNetworkReply& reply)
{
    // finished is not emitted a second time, so waiting for it on a finished reply would never
    // end.
    if (reply.isFinished())
        return;
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The user cannot start another command while the dialog waits for the server.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool THttpClient::Head(const QUrl& url, TWebFileStamp& stamp)
{
    std::unique_ptr<QNetworkReply> reply(Send(url, true));
    Wait(*reply);
    // Cleared before the checks, so a failed request leaves no old stamp. On success a missing
    // header gives an invalid date or a size of 0.
    stamp = {};
    if (reply->error() != QNetworkReply::NoError || StatusOf(*reply) != 200)
        return false;
    stamp.Date = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    stamp.Size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    return true;
}

// On false or an exception, out may already hold part of the body, so the caller must discard it.
// reason is set just when false is returned.
bool THttpClient::Get(const QUrl& url, QIODevice& out, int64_t limit, AnsiString& reason)
{
    std::unique_ptr<QNetworkReply> reply(Send(url, false));
    int64_t received = 0;
    bool tooLarge = false;
    bool unwritten = false;
    const auto take = [&] {
        // abort closes the reply, and the last take below may still run after that.
        if (!reply->isOpen())
            return;
        const QByteArray data = reply->readAll();
        // The data is read before the status is tested, so the body of an error page is drained
        // but not written.
        if (data.isEmpty() || StatusOf(*reply) != 200 || tooLarge || unwritten)
            return;
        received += data.size();
        // The limit itself is allowed: with 100, blocks of 60 and 40 pass, while 60 and 41 stop
        // the transfer before the second is written.
        if (received > limit) {
            // Set before abort, which can finish the reply at once; the flag later tells this stop
            // from a network failure.
            tooLarge = true;
            reply->abort();
        } else if (out.write(data) != data.size()) {
            unwritten = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, take);
    Wait(*reply);
    // Picks up bytes that no readyRead signal has delivered.
    take();
    const int status = StatusOf(*reply);
    // The transfer's own stops are tested first, because abort leaves an error on the reply that
    // would otherwise give the wrong reason.
    if (tooLarge) {
        reason = Sjis("ファイルが大きすぎます");
        return false;
    }
    if (unwritten) {
        reason = Sjis("一時ファイルに書き込めません");
        return false;
    }
    if (status == 0)
        throw EHttpException(Sjis("サーバーと通信できませんでした") + "\r" + TransportErrorText(reply->error()));
    if (status != 200) {
        reason = Sjis("サーバーの応答が異常です(") + std::to_string(status) + ")";
        return false;
    }
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // A reply without Content-Length is refused, since its end cannot be checked. With 1000 bytes
    // announced and 990 received, the file counts as incomplete.
    if (reply->error() != QNetworkReply::NoError || !announced.isValid() || announced.toLongLong() != received) {
        reason = Sjis("ファイルを最後まで受信できませんでした");
        return false;
    }
    return true;
}
