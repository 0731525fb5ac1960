#include "share/shareserver.h"

#include "share/shareprotocol.h"

#include <QTcpServer>
#include <QTcpSocket>

TShareServer::TShareServer(std::function<const TCookItems &()> catalogue, QString cookDir,
                           QObject *parent)
    : QObject(parent), m_catalogue(std::move(catalogue)), m_cookDir(std::move(cookDir)),
      m_server(new QTcpServer(this)), m_idleTimer(nullptr)
{
    connect(m_server, &QTcpServer::newConnection, this, &TShareServer::onNewConnection);
}

TShareServer::~TShareServer()
{
    stop();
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
    m_server->close();
    // Connections still open are closed with the server.
    const auto sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

void TShareServer::setLimits(const Limits &limits)
{
    m_limits = limits;
}

int TShareServer::connectionCount() const
{
    return int(m_server->findChildren<QTcpSocket *>().size());
}

qint64 TShareServer::bufferedBytes() const
{
    qint64 total = 0;
    for (const QTcpSocket *s : m_server->findChildren<QTcpSocket *>())
        total += s->bytesToWrite() + s->bytesAvailable();
    return total;
}

bool TShareServer::isListening() const
{
    return m_server->isListening();
}

quint16 TShareServer::port() const
{
    return m_server->serverPort();
}

void TShareServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        Q_EMIT clientConnected(peer);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
            Q_EMIT clientDisconnected(peer);
            socket->deleteLater();
        });
    }
}

void TShareServer::onReadyRead(QTcpSocket *socket)
{
    const QByteArray request = socket->readAll();
    const QByteArray reply = ShareProtocol::Answer(request, m_catalogue(), m_cookDir);
    if (!reply.isEmpty())
        socket->write(reply);
}
