#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

// Holds the user's input back while work on the user-interface thread lets
// events through (a download, a long export with a cancel button): painting
// and timers go on, a click on `cancel` (when given) still arrives, Escape
// in any window of the program and a request to close a window end the work
// through `end`. The windows asked to close meanwhile close once the hold
// is gone. Installed on the application for the object's lifetime.
class TInputHold : public QObject {
public:
    enum class End { Cancelled, CloseRequested };
    TInputHold(QAbstractButton *cancel, std::function<void(End)> end);
    ~TInputHold() override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QPointer<QAbstractButton> m_cancel;
    std::function<void(End)> m_end;
    QList<QPointer<QWidget>> m_closeRequests;
};
