#include "app/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
// The whole request; anything else a peer sends is ignored.
constexpr char kActivate[] = "activate\n";
}

TSingleInstance::TSingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::defaultName()
{
    return QStringLiteral("UmamiLedger-%1").arg(getuid());
}

bool TSingleInstance::activateRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user's own processes may ask us to come to the front.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A crashed copy leaves its socket file behind; nobody answered on it.
        if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(m_name);
            if (!m_server->listen(m_name))
                return false;
        } else {
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::onNewConnection);
    return true;
}

void TSingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kActivate)
                Q_EMIT activationRequested();
            socket->disconnectFromServer();
        });
    }
}
