#pragma once

#include "store/cookitem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The listening side of LAN sharing, on the UI thread: every read event on
// a connection is one request, answered on that connection. A connection
// that is talking is never closed by the server (the client closes it after
// the reply); one that stays silent, or stops reading its replies, is.
class TShareServer : public QObject {
    Q_OBJECT
public:
    // What one peer, or many, may hold of the server.
    struct Limits {
        // Connections served at once; more wait, unaccepted, until one ends.
        int maxConnections = 64;
        // A connection that in this time neither sent a request that got a
        // reply nor took its reply, or at least minTakenBytes of it, is
        // closed: a peer reading at a trickle counts as one that does not.
        int idleTimeoutMs = 10000;
        qint64 minTakenBytes = 16 * 1024;
        // While connections wait for room, one quiet for this long is closed
        // to make it.
        int graceMs = 1000;
        // Bytes taken from a connection at one read event.
        qint64 maxReadBytes = 64 * 1024;
        // While the replies not yet taken by their peers add up to this,
        // further requests wait.
        qint64 maxUnsentBytes = 32 * 1024 * 1024;
    };

    // The catalogue is read at each request, so the answer follows the list.
    TShareServer(std::function<const TCookItems &()> catalogue, QString cookDir,
                 QObject *parent = nullptr);
    ~TShareServer() override;

    // Counts from the next connection on.
    void setLimits(const Limits &limits);
    const Limits &limits() const { return m_limits; }

    // False, with the reason, when the port cannot be listened on.
    bool start(quint16 port, const QHostAddress &address = QHostAddress::Any,
               QString *error = nullptr);
    // Stops listening and closes the open connections.
    void stop();
    bool isListening() const;
    quint16 port() const;

    // Connections accepted and open.
    int connectionCount() const;
    // What the open connections hold in memory: replies not yet taken by
    // their peers and requests not yet read.
    qint64 bufferedBytes() const;

Q_SIGNALS:
    void clientConnected(const QHostAddress &peer);
    void clientDisconnected(const QHostAddress &peer);

private:
    struct TConnection {
        QHostAddress peer;
        qint64 lastProgress = 0; // m_clock time of the last request answered or reply taken
        qint64 taken = 0;        // reply bytes taken since then
        bool waitingForRoom = false;
    };

    void admit();
    bool closeOneForRoom();
    void closeConnection(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);
    void onBytesWritten(QTcpSocket *socket, qint64 bytes);
    void onDisconnected(QTcpSocket *socket);
    void serveWaiting();
    void closeIdle();
    qint64 unsentBytes() const;

    std::function<const TCookItems &()> m_catalogue;
    QString m_cookDir;
    QTcpServer *m_server;
    QTimer *m_idleTimer;
    Limits m_limits;
    QElapsedTimer m_clock;
    QHash<QTcpSocket *, TConnection> m_connections;
    bool m_admitting = false;
};
