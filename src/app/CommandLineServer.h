#pragma once
// The running instance's end of the hand-over: a local socket that only this user can reach,
// taking one frame a connection. A frame from another user, a malformed or oversized one, or
// one that does not arrive within ConnectionTimeoutMs is dropped without an answer; a good one
// is answered with CommandLineAck once its names have been taken.

#include "app/CommandLineMessage.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// The process at the other end of the connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);

class TCommandLineServer : public QObject {
public:
    using THandler = std::function<void(const TCommandLineMessage&)>;
    static constexpr int ConnectionTimeoutMs = 2000;

    explicit TCommandLineServer(THandler handler, QObject* parent = nullptr);
    ~TCommandLineServer() override;

    // Listens at the path, replacing a socket file left by an instance that ended; the
    // caller holds the instance lock. False when it cannot listen.
    bool Listen(const QString& socketPath);
    QString ErrorString() const;
    // Frames dropped so far (for the log and for tests).
    int DroppedCount() const { return m_dropped; }

private:
    class TConnection;

    void Accept();
    void Read(QLocalSocket* socket, TConnection& connection);
    void Drop(QLocalSocket* socket, TConnection& connection);

    THandler m_handler;
    std::unique_ptr<QLocalServer> m_server;
    int m_dropped = 0;
};

// Hands the message to the instance listening at the path. The first instance may not listen
// yet: connecting is tried again until connectTimeoutMs has passed. True once the receiver has
// answered that it took the names.
bool SendCommandLine(const QString& socketPath, const TCommandLineMessage& message, int connectTimeoutMs = 2000,
                     int answerTimeoutMs = 5000);
