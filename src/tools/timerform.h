#pragma once

#include "tools/kitchentimer.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TCommandHost;

// "タイマーセット画面": hours, minutes and seconds of a custom time. The
// values stay between uses.
class TTimerSetForm : public QDialog {
    Q_OBJECT
public:
    TTimerSetForm(TCommandHost &host, QWidget *parent = nullptr);

    // OK: only when some part of the time is not 0.
    void BitBtn1Click();

    QSpinBox *SpinEdit1 = nullptr;  // hours
    QSpinBox *SpinEdit2 = nullptr;  // minutes
    QSpinBox *SpinEdit3 = nullptr;  // seconds
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TCommandHost &m_host;
};

// The kitchen timer "キッチンタイマー": always on top, not modal. While idle
// it offers the presets and a custom time; while running it shrinks to the
// display and its two buttons. A countdown goes on while the window is
// closed and its alarm still comes; showing the window again cancels it.
class TTimerForm : public QDialog {
    Q_OBJECT
public:
    TTimerForm(TCommandHost &host, TKitchenTimer::Clock clock = {}, QWidget *parent = nullptr);

    // The menu command: shows the window; one already shown stays as it is.
    void miKitchenTimerClick();

    void FormShow();
    void FormClose();
    void SpeedButton1Click(int tag);
    void SpeedButton7Click();
    void BitBtnStartClick();
    void BitBtnStopClick();
    void Timer1Timer();
    void ShowRemaining(qint64 msecs);

    // What the six digit pictures show, as "HH:NN:SS".
    QString ShownTime() const { return m_shown; }
    const TKitchenTimer &kitchenTimer() const { return m_timer; }

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *SpeedButtons[7] = {};  // six presets and "カスタム..."
    QLabel *Images[8] = {};             // H H M M S S, then the two colons
    QPushButton *BitBtnStart = nullptr;
    QPushButton *BitBtnStop = nullptr;
    QTimer *Timer1 = nullptr;
    TTimerSetForm *TimerSetForm = nullptr;

    static constexpr int ClientWidth = 262;
    static constexpr int IdleHeight = 260;
    static constexpr int RunningHeight = 104;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setIdleLayout();

    TCommandHost &m_host;
    TKitchenTimer m_timer;
    QString m_shown;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The digit pictures of the display, 15x30: 0 to 9, and 10 for the colon.
QPixmap TimerDigitPicture(int index);
