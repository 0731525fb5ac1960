/*
 * A loopback HTTP server for tests, listening on a port the system chooses. Tests fill answers by
 * request path before any request is made and read requested afterwards to see which paths were
 * asked for. Each connection's bytes gather in a per-socket buffer until the blank line that ends
 * the headers. The request path then selects an Answer; an unknown path gets a 404. The reply is
 * written at once and the socket closed, or the connection is left without any reply, or the reply
 * is handed to TrickleWrite to be sent slowly.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web import tests: fixed
// answers by path, redirects, a path that never answers and slow ones.
#include "tests/support/trickle.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

class TTestHttpServer : public QObject {
public:
    // One reply, keyed in answers by the request target exactly as it appears in the request line.
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location; // for a redirect
        bool silent = false; // reads the request and never answers
        int trickleMs = 0;   // the body one byte per this many milliseconds
    };

    TTestHttpServer()
    {
        // All pending connections are drained in one signal, since several may be queued by the
        // time the slot runs; each socket is owned by the server from then on.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    // Port 0 lets the system pick a free port, which url() reads back; url() gives a usable
    // address only after start() has returned true.
    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QHash<QByteArray, Answer> answers;
    // Paths in arrival order, including unknown and silent ones.
    QList<QByteArray> requested;

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive over several readyRead signals, so the bytes are gathered per
        // socket until the headers are complete. Any request body is not waited for.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // Item 1 of the request line is the target; value() gives an empty path if the line has
        // fewer parts.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray path = requestLine.value(1);
        requested << path;
        m_buffers.remove(socket);
        const auto it = answers.constFind(path);
        // A silent answer leaves the connection open with no reply, so the client runs into its
        // own timeout.
        if (it != answers.constEnd() && it->silent)
            return;
        Answer a;
        if (it != answers.constEnd())
            a = *it;
        else
            a = {404, "text/plain", "not found", {}, false};
        // The reason phrase is "OK" below 400 and "Error" otherwise, so a 302 redirect goes out as
        // "HTTP/1.1 302 OK".
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status < 400 ? " OK" : " Error") + "\r\n";
        if (!a.contentType.isEmpty())
            reply += "Content-Type: " + a.contentType + "\r\n";
        if (!a.location.isEmpty())
            reply += "Location: " + a.location + "\r\n";
        reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (a.trickleMs > 0) {
            // Headers and body go to TrickleWrite separately; this method does not disconnect on
            // that path.
            TrickleWrite(socket, reply, a.body, a.trickleMs);
            return;
        }
        // disconnectFromHost waits until the pending bytes are written before it closes.
        socket->write(reply + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
