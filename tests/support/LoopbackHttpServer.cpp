/*
 * Serves registered replies over HTTP on the loopback address and records each request for the
 * test to inspect. A connection's bytes are gathered per socket until the header is complete, then
 * parsed, recorded and answered, and the connection is closed. The work is driven by Qt signals,
 * so an event loop has to run in the server's thread while a client waits.
 */
#include "support/LoopbackHttpServer.h"

#include <QLocale>
#include <QTcpSocket>

namespace {

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

QByteArray HttpDate(const QDateTime& moment)
{
    // The C locale keeps day and month names English on any system. GMT is quoted text, so the
    // moment must be turned to UTC first.
    return QLocale::c().toString(moment.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

TLoopbackHttpServer::TLoopbackHttpServer()
{
    // Port 0 lets the system choose a free port, which Url() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &TLoopbackHttpServer::Accept);
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    m_server.close();
}

QUrl TLoopbackHttpServer::Url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void TLoopbackHttpServer::Serve(const QByteArray& path, const TReply& reply)
{
    m_replies[path] = reply;
}

void TLoopbackHttpServer::ServeFile(const QByteArray& path, const QByteArray& body, const QDateTime& lastModified)
{
    TReply reply;
    reply.Body = body;
    reply.LastModified = lastModified;
    Serve(path, reply);
}

int TLoopbackHttpServer::CountOf(const QByteArray& method, const QByteArray& path) const
{
    int count = 0;
    for (const TRequest& request : Requests)
        count += request.Method == method && request.Path == path ? 1 : 0;
    return count;
}

bool TLoopbackHttpServer::Requested(const QByteArray& path) const
{
    return CountOf("HEAD", path) + CountOf("GET", path) > 0;
}

void TLoopbackHttpServer::Accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.erase(socket);
            socket->deleteLater();
        });
    }
}

void TLoopbackHttpServer::Read(QTcpSocket* socket)
{
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    // A header may arrive in pieces; an incomplete one stays in the buffer until the next
    // readyRead.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    TRequest request;
    // value() gives an empty array for a missing part, so a malformed request line is recorded
    // with empty fields.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.Method = start.value(0);
    request.Target = start.value(1);
    request.Path = request.Target.startsWith('/') ? request.Target
                                                  : QUrl::fromEncoded(request.Target).path(QUrl::FullyEncoded).toLatin1();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Names are stored in lower case, so tests look them up that way; a repeated header keeps
        // its last value.
        if (colon > 0)
            request.Headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    // Recorded before the answer, so a client that has its reply finds the request already listed.
    Requests.push_back(request);
    Answer(socket, request);
}

void TLoopbackHttpServer::Answer(QTcpSocket* socket, const TRequest& request)
{
    TReply reply;
    const auto found = m_replies.find(request.Path);
    if (found != m_replies.end()) {
        reply = found->second;
    } else {
        reply.Status = 404;
        reply.Body = "<html><body>Not Found</body></html>";
    }
    // HEAD is still answered normally; GET ends without a single byte of reply.
    if (reply.DropGet && request.Method == "GET") {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " " + ReasonPhrase(reply.Status) + "\r\n";
    if (reply.LastModified.isValid())
        head += "Last-Modified: " + HttpDate(reply.LastModified) + "\r\n";
    // -2 leaves the header out, other negative values announce the true body size, and the rest go
    // out as given: 1000 with a 10-byte body looks like a transfer cut short.
    if (reply.AnnouncedLength != -2)
        head += "Content-Length: " +
                QByteArray::number(reply.AnnouncedLength >= 0 ? reply.AnnouncedLength : reply.Body.size()) + "\r\n";
    for (const auto& [name, value] : reply.Headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (request.Method == "GET")
        socket->write(reply.Body);
    // Unlike abort(), this sends what is still waiting to be written before it closes.
    socket->disconnectFromHost();
}
