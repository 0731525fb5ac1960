/*
 * Runs a local event loop until the first of four ends: the reply's finished signal, a single-shot
 * deadline timer, a click on the cancel button, or an Escape or close request seen by a
 * TInputHold. Each of them goes through one finish lambda, which records the reason, aborts an
 * unfinished reply and quits the loop.
 */
#include "base/networkwait.h"

#include "base/inputhold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

TWaitEnd WaitForReply(QNetworkReply *reply, int deadlineMs, QAbstractButton *cancel)
{
    if (reply->isFinished())
        return TWaitEnd::Finished;
    QEventLoop loop;
    std::optional<TWaitEnd> end;
    const auto finish = [&](TWaitEnd how) {
        // Only the first end counts; the finished signal that abort() emits comes back here and
        // leaves the recorded reason as it was.
        if (end)
            return;
        end = how;
        if (!reply->isFinished())
            reply->abort();
        loop.quit();
    };
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] { finish(TWaitEnd::Finished); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { finish(TWaitEnd::DeadlineReached); });
    deadline.start(deadlineMs);
    QMetaObject::Connection clicked;
    if (cancel)
        clicked = QObject::connect(cancel, &QAbstractButton::clicked, &loop, [&] { finish(TWaitEnd::Cancelled); });
    {
        TInputHold hold(cancel, [&](TInputHold::End how) {
            finish(how == TInputHold::End::Cancelled ? TWaitEnd::Cancelled : TWaitEnd::CloseRequested);
        });
        // A reply that finished while the connections were made is not waited for.
        if (!reply->isFinished())
            loop.exec();
    }
    QObject::disconnect(clicked);
    if (!end) {
        // The program is ending and every event loop was told to leave.
        finish(TWaitEnd::Cancelled);
    }
    return *end;
}
