#include "base/networkwait.h"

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

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Installed on the application while the wait lasts.
class TWaitFilter : public QObject {
public:
    TWaitFilter(QAbstractButton *cancel, std::function<void(TWaitEnd)> end)
        : m_cancel(cancel), m_end(std::move(end))
    {
    }

    QList<QPointer<QWidget>> closeRequests;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Input reaches a widget through its window; what counts is where it
        // is delivered in the end.
        if (!object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) {
            // A person's request to close a window, not a tool tip or a
            // popup going away by itself.
            const Qt::WindowType kind = widget->windowType();
            if (!widget->isWindow() || !widget->isVisible() || (kind != Qt::Window && kind != Qt::Dialog))
                return false;
            closeRequests.append(widget);
            event->ignore();
            m_end(TWaitEnd::CloseRequested);
            return true;
        }
        if (type == QEvent::ShortcutOverride) {
            // Taken as a plain key press, so no menu shortcut runs and
            // Escape arrives below even where it is a shortcut.
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_end(TWaitEnd::Cancelled);
            return true;
        }
        if (!isUserInput(type))
            return false;
        const bool toCancel = m_cancel && (widget == m_cancel || m_cancel->isAncestorOf(widget));
        return !(toCancel && type != QEvent::KeyPress && type != QEvent::KeyRelease);
    }

private:
    QPointer<QAbstractButton> m_cancel;
    std::function<void(TWaitEnd)> m_end;
};

} // namespace

TWaitEnd WaitForReply(QNetworkReply *reply, int deadlineMs, QAbstractButton *cancel)
{
    if (reply->isFinished())
        return TWaitEnd::Finished;
    QEventLoop loop;
    std::optional<TWaitEnd> end;
    const auto finish = [&](TWaitEnd how) {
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
    TWaitFilter filter(cancel, finish);
    qApp->installEventFilter(&filter);
    // A reply that finished while the connections were made is not waited for.
    if (!reply->isFinished())
        loop.exec();
    qApp->removeEventFilter(&filter);
    QObject::disconnect(clicked);
    if (!end) {
        // The program is ending and every event loop was told to leave.
        finish(TWaitEnd::Cancelled);
    }
    for (const QPointer<QWidget> &window : std::as_const(filter.closeRequests)) {
        if (window)
            QTimer::singleShot(0, window, [window] {
                if (window)
                    window->close();
            });
    }
    return *end;
}
