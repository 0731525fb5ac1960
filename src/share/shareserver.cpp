#include "share/shareserver.h"

#include "share/shareprotocol.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <sys/socket.h>

TShareServer::TShareServer(std::function<const TCookItems &()> catalogue, QString cookDir,
                           QObject *parent)
    : QObject(parent), m_catalogue(std::move(catalogue)), m_cookDir(std::move(cookDir)),
      m_server(new QTcpServer(this)), m_idleTimer(new QTimer(this))
{
    m_clock.start();
    // Clients beyond the cap wait, first in the listener's own queue (taken
    // from the system's, so it holds open files: kept short), then in the
    // system's; they are not refused.
    m_server->setMaxPendingConnections(32);
    m_server->setListenBacklogSize(256);
    connect(m_server, &QTcpServer::newConnection, this, &TShareServer::admit);
    connect(m_idleTimer, &QTimer::timeout, this, &TShareServer::closeIdle);
}

TShareServer::~TShareServer()
{
    stop();
}

void TShareServer::setLimits(const Limits &limits)
{
    m_limits = limits;
}

bool TShareServer::start(quint16 port, const QHostAddress &address, QString *error)
{
    if (m_server->isListening())
        return true;
    if (m_server->listen(address, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

void TShareServer::stop()
{
    // Connections still open are closed with the server, and so are those
    // the listener took but the server had no room for yet.
    m_server->close();
    m_idleTimer->stop();
    const auto open = m_connections.keys();
    for (QTcpSocket *socket : open)
        closeConnection(socket);
    const auto waiting = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : waiting) {
        socket->abort();
        socket->deleteLater();
    }
}

bool TShareServer::isListening() const
{
    return m_server->isListening();
}

quint16 TShareServer::port() const
{
    return m_server->serverPort();
}

int TShareServer::connectionCount() const
{
    return int(m_connections.size());
}

qint64 TShareServer::bufferedBytes() const
{
    qint64 total = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        total += it.key()->bytesToWrite() + it.key()->bytesAvailable();
    return total;
}

qint64 TShareServer::unsentBytes() const
{
    qint64 total = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        total += it.key()->bytesToWrite();
    return total;
}

void TShareServer::admit()
{
    // Closing a connection to make room comes back here through its end.
    if (m_admitting || !m_server->isListening())
        return;
    m_admitting = true;
    while (m_server->hasPendingConnections()) {
        if (m_connections.size() >= m_limits.maxConnections && !closeOneForRoom())
            break; // the rest wait in the listener's queue
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        const QHostAddress peer = socket->peerAddress();
        // A large request is taken a read at a time, so the peer waits while
        // the server is busy with what it sent.
        socket->setReadBufferSize(m_limits.maxReadBytes);
        m_connections.insert(socket, {peer, m_clock.elapsed(), 0, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this, socket](qint64 bytes) { onBytesWritten(socket, bytes); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        Q_EMIT clientConnected(peer);
        // What a waiting peer sent arrived before anyone listened for it.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
    m_admitting = false;
    if (!m_connections.isEmpty() && !m_idleTimer->isActive())
        m_idleTimer->start(std::clamp(m_limits.idleTimeoutMs / 4, 20, 1000));
}

bool TShareServer::closeOneForRoom()
{
    // The connection quiet for longest, once it has had a moment to speak:
    // never one that is taking a reply or whose request waits for room.
    const qint64 now = m_clock.elapsed();
    const qint64 grace = std::min(m_limits.graceMs, m_limits.idleTimeoutMs);
    QTcpSocket *oldest = nullptr;
    qint64 oldestProgress = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it->waitingForRoom || it.key()->bytesToWrite() > 0 || now - it->lastProgress < grace)
            continue;
        if (!oldest || it->lastProgress < oldestProgress) {
            oldest = it.key();
            oldestProgress = it->lastProgress;
        }
    }
    if (!oldest)
        return false;
    closeConnection(oldest);
    return m_connections.size() < m_limits.maxConnections;
}

void TShareServer::closeConnection(QTcpSocket *socket)
{
    // Reset, not closed in order: the system would otherwise go on holding
    // the reply for a peer that does not read it.
    const linger reset{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket->abort();
    // abort() reports the end at once; this covers a socket that had none to report.
    onDisconnected(socket);
}

void TShareServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Nothing more is read from a peer that has not taken its last reply,
    // and nothing from anyone while the replies not taken fill the room:
    // the requests wait in the system's buffers, and the peers with them.
    if (socket->bytesToWrite() > 0)
        return;
    if (unsentBytes() >= m_limits.maxUnsentBytes) {
        it->waitingForRoom = true;
        return;
    }
    it->waitingForRoom = false;
    const QByteArray request = socket->read(m_limits.maxReadBytes);
    if (request.isEmpty())
        return;
    const QByteArray reply = ShareProtocol::Answer(request, m_catalogue(), m_cookDir);
    if (reply.isEmpty())
        return; // no request: the connection has still said nothing
    it->lastProgress = m_clock.elapsed();
    it->taken = 0;
    socket->write(reply);
    // Out at once, as far as the system takes it: a peer that ends its
    // side after the request makes the socket close at the next read
    // event, and what is still buffered here then goes with it.
    socket->flush();
}

void TShareServer::onBytesWritten(QTcpSocket *socket, qint64 bytes)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // The peer takes its reply: it is talking, unless it does so a few
    // bytes at a time.
    it->taken += bytes;
    if (it->taken >= m_limits.minTakenBytes || socket->bytesToWrite() == 0) {
        it->lastProgress = m_clock.elapsed();
        it->taken = 0;
    }
    if (socket->bytesToWrite() == 0) {
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
        serveWaiting();
    }
}

void TShareServer::onDisconnected(QTcpSocket *socket)
{
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.cend())
        return;
    const QHostAddress peer = it->peer;
    m_connections.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
    Q_EMIT clientDisconnected(peer);
    if (m_connections.isEmpty())
        m_idleTimer->stop();
    serveWaiting();
    admit();
}

void TShareServer::serveWaiting()
{
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        if (unsentBytes() >= m_limits.maxUnsentBytes)
            return;
        const auto it = m_connections.constFind(socket);
        if (it != m_connections.cend() && it->waitingForRoom)
            onReadyRead(socket);
    }
}

void TShareServer::closeIdle()
{
    const qint64 now = m_clock.elapsed();
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        const auto it = m_connections.constFind(socket);
        // A request kept waiting for room is the server's delay, not the peer's.
        if (it == m_connections.cend() || it->waitingForRoom)
            continue;
        if (now - it->lastProgress >= m_limits.idleTimeoutMs)
            closeConnection(socket);
    }
    // Waiting connections take the place of those that have had their time.
    admit();
}
