#pragma once
// A web server for the tests on 127.0.0.1 at a port of its own: it answers HEAD and GET from a
// script of replies by path and notes every request. It also serves as a proxy, as it matches
// an absolute request target by its path. Never reachable from outside the machine.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <map>
#include <vector>

class QTcpSocket;

class TLoopbackHttpServer : public QObject {
public:
    struct TReply {
        int Status = 200;
        QByteArray Body;
        QDateTime LastModified;  // none when invalid
        // The Content-Length sent: the body's size when -1, none when -2.
        qint64 AnnouncedLength = -1;
        QList<QPair<QByteArray, QByteArray>> Headers;
        // A GET is not answered: the connection closes at once.
        bool DropGet = false;
    };
    struct TRequest {
        QByteArray Method;
        QByteArray Target;  // as sent: a path, or an absolute address through a proxy
        QByteArray Path;    // the target's path, percent-encoded
        QMap<QByteArray, QByteArray> Headers;  // names in lower case
    };

    TLoopbackHttpServer();
    ~TLoopbackHttpServer() override;

    // "http://127.0.0.1:<port>"
    QUrl Url() const;
    quint16 Port() const { return m_server.serverPort(); }

    // What HEAD and GET of path (percent-encoded, from "/") answer; 404 for a path not served.
    void Serve(const QByteArray& path, const TReply& reply);
    // A file of that content and date, with status 200 and its length.
    void ServeFile(const QByteArray& path, const QByteArray& body, const QDateTime& lastModified);

    std::vector<TRequest> Requests;
    // The requests of that method for path.
    int CountOf(const QByteArray& method, const QByteArray& path) const;
    bool Requested(const QByteArray& path) const;

private:
    void Accept();
    void Read(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const TRequest& request);

    QTcpServer m_server;
    std::map<QByteArray, TReply> m_replies;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

// The date as an HTTP header gives it.
QByteArray HttpDate(const QDateTime& moment);
