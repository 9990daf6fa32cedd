/*
 * Holds both ends of the hand-over. In the server, newConnection leads to Accept, which checks the
 * peer, ties a frame reader to the socket and calls Read; Read then ends in an answer and the
 * handler, in Drop, or in waiting for more bytes. The Finished flag keeps late signals and the
 * time limit from acting on a connection already settled. SendCommandLine is the client and blocks
 * its caller until the answer byte comes or a deadline passes.
 */
#include "app/CommandLineServer.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

// What one connection has read so far; a child of its socket, gone with it.
class TCommandLineServer::TConnection : public QObject {
public:
    explicit TConnection(QLocalSocket* socket) : QObject(socket) {}
    TCommandLineFrameReader Reader;
    // Answered or dropped: nothing more happens to it.
    bool Finished = false;
};

bool PeerIsThisUser(qintptr socketDescriptor)
{
    // The kernel supplies these credentials for the connected socket, so they do not depend on
    // anything the peer writes.
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

TCommandLineServer::TCommandLineServer(THandler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(std::make_unique<QLocalServer>())
{
    // This has to come before listen, which applies the access rights when it creates the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &TCommandLineServer::Accept);
}

TCommandLineServer::~TCommandLineServer() = default;

bool TCommandLineServer::Listen(const QString& socketPath)
{
    // A socket file left behind would make listen fail because the address is in use.
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString TCommandLineServer::ErrorString() const
{
    return m_server->errorString();
}

void TCommandLineServer::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new TConnection(socket);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            Drop(socket, *connection);
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, connection, [this, socket, connection] { Read(socket, *connection); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The timer is not stopped after an answer; Drop then finds Finished set and returns. If
        // the socket is deleted earlier, the connection goes with it and the lambda is not called.
        QTimer::singleShot(ConnectionTimeoutMs, connection, [this, socket, connection] { Drop(socket, *connection); });
        // Bytes may have arrived before readyRead was connected. With none there, the reader is
        // fed zero bytes and answers NeedMore.
        Read(socket, *connection);
    }
}

void TCommandLineServer::Read(QLocalSocket* socket, TConnection& connection)
{
    if (connection.Finished)
        return;
    const QByteArray bytes = socket->readAll();
    switch (connection.Reader.Feed(bytes.constData(), static_cast<size_t>(bytes.size()))) {
    case TCommandLineFrameReader::TState::NeedMore:
        return;
    case TCommandLineFrameReader::TState::Malformed:
        Drop(socket, connection);
        return;
    case TCommandLineFrameReader::TState::Complete:
        break;
    }
    // The sender may go once the names are taken; opening them comes later.
    const TCommandLineMessage message = connection.Reader.Message();
    // Set before the socket calls, so that any signal they raise finds the connection settled.
    connection.Finished = true;
    socket->write(&CommandLineAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    // The handler gets the local copy, since the socket and its connection may be deleted if it
    // processes events.
    if (m_handler)
        m_handler(message);
}

void TCommandLineServer::Drop(QLocalSocket* socket, TConnection& connection)
{
    if (connection.Finished)
        return;
    connection.Finished = true;
    ++m_dropped;
    qWarning("command line hand-over: a connection was dropped");
    socket->abort();
    // Deletion is deferred because Drop can run inside one of the socket's own signals. It is
    // requested here because a peer refused in Accept has no disconnected handler yet.
    socket->deleteLater();
}
bool SendCommandLine(const QString& socketPath, const TCommandLineMessage& message, int connectTimeoutMs,
                     int answerTimeoutMs)
{
    QLocalSocket socket;
    const QDeadlineTimer connectDeadline(connectTimeoutMs);
    for (;;) {
        socket.connectToServer(socketPath);
        // The lower bound of 1 ms gives even an expired deadline one real attempt.
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, connectDeadline.remainingTime()))))
            break;
        if (connectDeadline.hasExpired())
            return false;
        QThread::msleep(20);  // the first instance is still starting
    }
    const std::string frame = EncodeCommandLineFrame(message);
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    // Started before the write is waited for, so time spent sending counts against the answer.
    const QDeadlineTimer answerDeadline(answerTimeoutMs);
    socket.waitForBytesWritten(answerTimeoutMs);
    while (socket.bytesAvailable() < 1 && !answerDeadline.hasExpired())
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, answerDeadline.remainingTime()))))
            break;
    return socket.bytesAvailable() >= 1 && socket.read(1).at(0) == CommandLineAck;
}
