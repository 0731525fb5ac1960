/*
 * Serves canned HTTP replies to feed tests from a loopback port chosen when the object is built.
 * Tests register a Reply per path with set() or feed() before the client asks, and can read back
 * with requests() how often each path was hit. Each accepted socket is parented to the server and
 * handled by serve() on every readyRead: it gathers bytes until the request head is complete,
 * looks up the path without its query, counts the hit, then answers at once, answers slowly, or
 * never answers.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for the feed tests: each path answers
// with a fixed status, type and body, a redirect, silence, or slowly.

#include "tests/support/trickle.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

class TFeedServer : public QObject {
public:
    // One canned answer; a path with no entry gets a 404 plain-text "not found".
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/xml";
        QByteArray body;
        QByteArray location; // a redirect target
        bool silent = false; // never answers
        int trickleMs = 0;   // the body one byte per this many milliseconds
    };

    TFeedServer()
    {
        // Port 0 lets the system choose a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Parenting each socket to the server deletes it with the server even if it never
                // disconnects, as with silent replies.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void set(const QString &path, const Reply &reply) { m_replies.insert(path, reply); }
    void feed(const QString &path, const QByteArray &body, const QByteArray &contentType = "application/xml")
    {
        Reply r;
        r.body = body;
        r.contentType = contentType;
        set(path, r);
    }
    int requests(const QString &path) const { return m_count.value(path); }

private:
    void serve(QTcpSocket *socket)
    {
        // Requests can arrive in pieces, so bytes are kept per socket until the blank line that
        // ends the head; any request body is not read.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The path is the second word of the request line, "GET /feed HTTP/1.1" giving "/feed".
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
        // When there is no '?', indexOf gives -1 and left(-1) keeps the whole string; "/a?x=1"
        // becomes "/a".
        path = path.left(path.indexOf(QLatin1Char('?')));
        // Hits are counted before the lookup, so silent and unknown paths are counted as well.
        ++m_count[path];
        const Reply reply = m_replies.value(path, Reply{404, "text/plain", "not found", {}, false});
        if (reply.silent)
            return;
        // The reason phrase is picked by range: 200 gives "OK", 302 "Found", 404 "Error".
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 300 ? " OK" : reply.status < 400 ? " Found" : " Error")
                          + "\r\nContent-Type: " + reply.contentType
                          + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                          + "\r\nConnection: close\r\n";
        if (!reply.location.isEmpty())
            head += "Location: " + reply.location + "\r\n";
        if (reply.trickleMs > 0) {
            TrickleWrite(socket, head + "\r\n", reply.body, reply.trickleMs);
            return;
        }
        socket->write(head + "\r\n" + reply.body);
        // The reply also says "Connection: close", so each socket carries a single request.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, int> m_count;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
