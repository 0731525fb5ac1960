#include "base/inputhold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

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

} // namespace

TInputHold::TInputHold(QAbstractButton *cancel, std::function<void(End)> end)
    : m_cancel(cancel), m_end(std::move(end))
{
    qApp->installEventFilter(this);
}

TInputHold::~TInputHold()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget> &window : std::as_const(m_closeRequests)) {
        if (window)
            QTimer::singleShot(0, window, [window] {
                if (window)
                    window->close();
            });
    }
}

bool TInputHold::eventFilter(QObject *object, QEvent *event)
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
        m_closeRequests.append(widget);
        event->ignore();
        m_end(End::CloseRequested);
        return true;
    }
    if (type == QEvent::ShortcutOverride) {
        // Taken as a plain key press, so no menu shortcut runs and
        // Escape arrives below even where it is a shortcut.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_end(End::Cancelled);
        return true;
    }
    if (!isUserInput(type))
        return false;
    const bool toCancel = m_cancel && (widget == m_cancel || m_cancel->isAncestorOf(widget));
    return !(toCancel && type != QEvent::KeyPress && type != QEvent::KeyRelease);
}
