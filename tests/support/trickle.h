#pragma once

// A slow answer for the download tests: the head at once, then the body one
// byte per interval, so that the silence between bytes never grows long
// while the whole answer takes as long as the test wants. It stops by itself
// at the end of the body or when the peer goes.
#include <memory>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

inline void TrickleWrite(QTcpSocket *socket, const QByteArray &head, const QByteArray &body, int intervalMs)
{
    socket->write(head);
    auto *timer = new QTimer(socket);
    timer->setInterval(intervalMs);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (socket->state() != QAbstractSocket::ConnectedState || *sent >= body.size()) {
            timer->stop();
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start();
}
