#pragma once

#include <QByteArray>
#include <QString>

class QAbstractButton;
class QNetworkAccessManager;

struct TFeedDownload {
    bool ok = false;
    bool stopped = false; // the user ended the wait (cancel, Escape, closing a window)
    QByteArray body;
    QString charset; // from the Content-Type header, may be empty
    QString error;   // the failure's own message when not ok and not stopped
};

// Downloads an http or https address and waits for it, the way the fetch
// blocks the program: the events of the network and of painting are served
// meanwhile, user input only as far as it ends the wait (WaitForReply).
// Redirects are followed (never from https down to http); a server that
// stays silent for timeoutMs, or a download that is not done after
// deadlineMs, is given up.
TFeedDownload DownloadFeed(QNetworkAccessManager &manager, const QString &url, int timeoutMs = 30000,
                           int deadlineMs = 30000, QAbstractButton *cancel = nullptr);

// The charset parameter of a Content-Type header value.
QString CharsetOfContentType(const QString &contentType);
