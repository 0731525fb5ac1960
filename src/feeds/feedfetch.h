#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

struct TFeedDownload {
    bool ok = false;
    QByteArray body;
    QString charset; // from the Content-Type header, may be empty
    QString error;   // the failure's own message when not ok
};

// Downloads an http or https address and waits for it, the way the fetch
// blocks the program: the events of the network and of painting are served
// meanwhile, user input is not. Redirects are followed (never from https
// down to http); a server that stays silent for timeoutMs ends the wait.
TFeedDownload DownloadFeed(QNetworkAccessManager &manager, const QString &url, int timeoutMs = 30000);

// The charset parameter of a Content-Type header value.
QString CharsetOfContentType(const QString &contentType);
