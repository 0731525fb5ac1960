/*
 * Fetches one feed over http or https with a blocking wait and sorts how it ended into a
 * TFeedDownload: stopped by the user, an error message, or the body with its Content-Type charset.
 * The address is checked first, and the request goes through the caller's manager. A progress
 * handler aborts bodies past the size limit. WaitForReply serves events until the reply ends, the
 * deadline passes or the user stops it, and the reply's state is read only after that.
 */
#include "feeds/feedfetch.h"

#include "base/networkwait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// A feed is small; a body past this is no feed and would only fill memory.
constexpr qint64 MaxFeedBytes = 32 * 1024 * 1024;

} // namespace

QString CharsetOfContentType(const QString &contentType)
{
    // Captures the value after "charset=", with optional blanks and an optional opening quote, up
    // to a quote, ";" or blank; "text/xml; charset=\"EUC-JP\"" gives EUC-JP.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charset.match(contentType);
    return m.hasMatch() ? m.captured(1) : QString();
}

TFeedDownload DownloadFeed(QNetworkAccessManager &manager, const QString &url, int timeoutMs, int deadlineMs,
                           QAbstractButton *cancel)
{
    TFeedDownload result;
    // Typed by the user: a lone "%" stands for itself.
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    // Only an absolute address with a host and scheme http or https is requested; anything else
    // returns the error without network traffic.
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        result.error = QStringLiteral("http または https のアドレスではありません: ") + url;
        return result;
    }

    QNetworkRequest request(address);
    // A redirect from https to http stops the reply with an error, and so does an eleventh
    // redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("UmamiLedger/3.0"));
    request.setRawHeader("Accept", "application/rss+xml, application/rdf+xml, application/xml, text/xml, */*");

    QNetworkReply *reply = manager.get(request);
    bool tooLarge = false;
    // abort() ends the reply with an error code, so this flag is what later tells the size failure
    // from a network one; testing it first makes the abort run once.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&tooLarge, reply](qint64 received, qint64) {
        if (received > MaxFeedBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    const TWaitEnd end = WaitForReply(reply, deadlineMs, cancel);

    // The wait's outcome is tested first, then the size flag, because an aborted reply also
    // carries an error code.
    if (end == TWaitEnd::Cancelled || end == TWaitEnd::CloseRequested) {
        result.stopped = true;
    } else if (end == TWaitEnd::DeadlineReached) {
        result.error = QStringLiteral("応答に時間がかかりすぎるため %1 秒で打ち切りました: ")
                           .arg(QString::number(deadlineMs / 1000.0))
                       + url;
    } else if (tooLarge) {
        result.error = QStringLiteral("データが大きすぎます。");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        // The status is 0 when no HTTP answer came, such as a failed connection, and is then not
        // appended.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status)
            result.error += QStringLiteral(" (HTTP %1)").arg(status);
        // A transfer timeout ends the reply as cancelled, so that case replaces the whole message.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            result.error = QStringLiteral("応答がありません (タイムアウト): ") + url;
    } else {
        result.ok = true;
        result.body = reply->readAll();
        result.charset = CharsetOfContentType(reply->header(QNetworkRequest::ContentTypeHeader).toString());
    }
    // The lambda above holds a reference to this frame: no signal may reach it later.
    QObject::disconnect(reply, &QNetworkReply::downloadProgress, nullptr, nullptr);
    // The reply is freed later by the event loop; result already holds all it read from it.
    reply->deleteLater();
    return result;
}
