#pragma once

#include "store/cookitem.h"

#include <QHostAddress>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;

// The listening side of LAN sharing, on the UI thread: every read event on
// a connection is one request, answered on that connection. The server
// never closes a connection itself; the client does after the reply.
class TShareServer : public QObject {
    Q_OBJECT
public:
    // The catalogue is read at each request, so the answer follows the list.
    TShareServer(std::function<const TCookItems &()> catalogue, QString cookDir,
                 QObject *parent = nullptr);
    ~TShareServer() override;

    // False, with the reason, when the port cannot be listened on.
    bool start(quint16 port, const QHostAddress &address = QHostAddress::Any,
               QString *error = nullptr);
    // Stops listening and closes the open connections.
    void stop();
    bool isListening() const;
    quint16 port() const;

Q_SIGNALS:
    void clientConnected(const QHostAddress &peer);
    void clientDisconnected(const QHostAddress &peer);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    std::function<const TCookItems &()> m_catalogue;
    QString m_cookDir;
    QTcpServer *m_server;
};
