#include "app/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <unistd.h>

namespace {
// The request: one "open <percent-encoded path>" line per file, then this
// line. Anything else a peer sends ends the connection unanswered.
constexpr char kActivate[] = "activate\n";
constexpr char kOpen[] = "open ";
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

QByteArray TSingleInstance::request(const QStringList &files)
{
    QByteArray data;
    for (const QString &file : files.mid(0, MaxFiles))
        data += kOpen + QUrl::toPercentEncoding(file) + '\n';
    return data + kActivate;
}

bool TSingleInstance::parseRequest(const QByteArray &data, QStringList *files)
{
    files->clear();
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            return false;
        const QByteArray line = data.mid(start, end - start + 1);
        if (line == kActivate)
            return end + 1 == data.size();
        if (!line.startsWith(kOpen) || files->size() >= MaxFiles)
            return false;
        const QString path = QUrl::fromPercentEncoding(line.mid(qsizetype(sizeof kOpen) - 1).chopped(1));
        if (!path.isEmpty())
            files->append(path);
        start = end + 1;
    }
    return false;
}

bool TSingleInstance::activateRunningCopy(const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request(files));
    socket.waitForBytesWritten(timeoutMs);
    // With files, the running copy answers once it has them (a busy one
    // reads them later from the socket, so the end of the wait changes
    // nothing); this copy ends after that.
    if (!files.isEmpty())
        socket.waitForReadyRead(timeoutMs * 5);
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
            // The request so far waits in the socket's buffer until it is whole.
            const QByteArray data = socket->peek(MaxRequestBytes + 1);
            if (data.size() > MaxRequestBytes) {
                socket->abort();
                return;
            }
            if (data != kActivate && !data.endsWith(QByteArray(QByteArray("\n") + kActivate)))
                return;
            QStringList files;
            const bool whole = parseRequest(data, &files);
            socket->readAll();
            if (!whole) {
                socket->abort();
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT activationRequested(files);
        });
    }
}
