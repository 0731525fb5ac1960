/*
 * Builds the kitchen timer window, its custom-time dialog and the seven-segment pictures its
 * display is made of. The idle window offers six presets and a custom button; choosing one sets
 * the duration on m_timer, shows it and enables Start. Start shrinks the window to the display and
 * its two buttons and begins a 500 ms single-shot loop in Timer1Timer, which asks m_timer for the
 * remaining time until it reports the end, then raises a message and returns everything to idle
 * through BitBtnStopClick. A non-spontaneous show resets the countdown, while a hide only restores
 * the idle layout.
 */
#include "tools/timerform.h"

#include "base/backgroundbar.h"
#include "base/commandhost.h"
#include "base/messages.h"

#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

namespace {

// Seven segments: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
constexpr unsigned char SegmentsOf[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// A flat hexagon three pixels high with pointed ends; horizontal(2, 1, 11) gives (2,2), (3,1),
// (11,1), (12,2), (11,3), (3,3), so it spans x 2 to 12 and y 1 to 3.
QPolygon horizontal(int x, int y, int length)
{
    return QPolygon({QPoint(x, y + 1), QPoint(x + 1, y), QPoint(x + length - 2, y),
                     QPoint(x + length - 1, y + 1), QPoint(x + length - 2, y + 2), QPoint(x + 1, y + 2)});
}

// The same hexagon turned upright, three pixels wide; vertical(11, 3, 12) spans x 11 to 13 and y 3
// to 14.
QPolygon vertical(int x, int y, int length)
{
    return QPolygon({QPoint(x + 1, y), QPoint(x + 2, y + 1), QPoint(x + 2, y + length - 2),
                     QPoint(x + 1, y + length - 1), QPoint(x, y + length - 2), QPoint(x, y + 1)});
}

// The event is unused: the whole widget rectangle is tiled with the picture on every paint.
void tile(QWidget *w, QPaintEvent *, const QPixmap &picture)
{
    QPainter p(w);
    TileBackground(p, w->rect(), picture);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Off, so a button that takes the focus does not become the one Enter presses; only a button
    // given setDefault reacts to Enter.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    // Captions are never read as rich text, whatever they contain.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

QPixmap TimerDigitPicture(int index)
{
    // Each picture is drawn from scratch on a white 15x30 image, the size of one display cell.
    QImage image(15, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    const QColor on(24, 40, 24);
    const QColor off(232, 236, 232);
    // Index 10 is the colon: two 3x3 dots at y 9 and y 19, with no segments drawn.
    if (index == 10) {
        p.setBrush(on);
        p.drawRect(6, 9, 3, 3);
        p.drawRect(6, 19, 3, 3);
        return QPixmap::fromImage(image);
    }
    // Indexes outside 0 to 9 get no lit bits, so every segment is drawn in the unlit colour.
    const unsigned bits = index >= 0 && index <= 9 ? SegmentsOf[index] : 0;
    // Listed in the a to g order of SegmentsOf, so bit s of a table entry lights segments[s]. Top,
    // middle and bottom lie at y 1, 13 and 26, and the upright pairs at y 3 and 15.
    const QPolygon segments[7] = {
        horizontal(2, 1, 11),  vertical(11, 3, 12), vertical(11, 15, 12), horizontal(2, 26, 11),
        vertical(1, 15, 12),   vertical(1, 3, 12),  horizontal(2, 13, 11),
    };
    for (int s = 0; s < 7; ++s) {
        const bool lit = bits & (1u << s);
        // Unlit segments are still drawn, pale, so the whole figure shows faintly. The pen takes
        // the same colour as the brush so outlines do not darken the edges.
        p.setBrush(lit ? on : off);
        p.setPen(lit ? on : off);
        p.drawPolygon(segments[s]);
    }
    return QPixmap::fromImage(image);
}

TTimerSetForm::TTimerSetForm(TCommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("TimerSetForm"));
    setWindowTitle(QStringLiteral("タイマーセット画面"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(250, 118);

    auto *prompt = label(QStringLiteral("Label1"), QStringLiteral("タイマー時間を入力して下さい"), this);
    prompt->setGeometry(12, 10, 226, 18);
    const struct {
        const char16_t *name;
        const char16_t *unit;
        int max;
    } parts[] = {{u"SpinEdit1", u"時", 23}, {u"SpinEdit2", u"分", 59}, {u"SpinEdit3", u"秒", 59}};
    // Pointers to the three members, so the loop can store each new box into SpinEdit1, SpinEdit2
    // and SpinEdit3 in turn.
    QSpinBox **boxes[] = {&SpinEdit1, &SpinEdit2, &SpinEdit3};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QString::fromUtf16(parts[i].name));
        box->setRange(0, parts[i].max);
        box->setAccessibleName(QString::fromUtf16(parts[i].unit));
        // Columns are 78 pixels apart: a 50-pixel box, then its unit label 54 pixels to the right
        // of the box's left edge.
        box->setGeometry(12 + i * 78, 38, 50, 24);
        auto *unit = label(QString(), QString::fromUtf16(parts[i].unit), this);
        unit->setGeometry(66 + i * 78, 38, 20, 24);
        // Buddy links the unit label to its box, so activating the label moves the focus into the
        // box.
        unit->setBuddy(box);
        *boxes[i] = box;
    }
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("O K"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn1->setGeometry(52, 80, 90, 28);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("キャンセル"), this);
    BitBtn2->setGeometry(148, 80, 90, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TTimerSetForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TTimerSetForm::BitBtn1Click()
{
    // Commits text still being typed into each box, so value() below sees it even if the focus
    // never left the box.
    for (QSpinBox *box : {SpinEdit1, SpinEdit2, SpinEdit3})
        box->interpretText();
    // A time of zero in all three parts is refused with a warning and the dialog stays open; any
    // other time accepts.
    if (SpinEdit1->value() == 0 && SpinEdit2->value() == 0 && SpinEdit3->value() == 0) {
        Messages::Warning(this, QStringLiteral("時間が設定されていません"));
        return;
    }
    accept();
}

void TTimerSetForm::paintEvent(QPaintEvent *event)
{
    tile(this, event, m_host.backImage());
}

TTimerForm::TTimerForm(TCommandHost &host, TKitchenTimer::Clock clock, QWidget *parent)
    : QDialog(parent), m_host(host), m_timer(std::move(clock))
{
    setObjectName(QStringLiteral("TimerForm"));
    setWindowTitle(QStringLiteral("キッチンタイマー"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("1.時間を設定してください"), this);
    Label2->setGeometry(10, 8, 242, 16);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(8, 28, 246, 100);
    // Preset lengths in seconds; each caption shows the value divided by 60, so 180 reads as 3
    // minutes.
    const int tags[6] = {180, 300, 600, 1200, 1800, 3600};
    for (int i = 0; i < 6; ++i) {
        auto *b = button(QStringLiteral("SpeedButton%1").arg(i + 1),
                         QStringLiteral("%1分セット").arg(tags[i] / 60), Panel2);
        b->setProperty("Tag", tags[i]);
        // Three buttons per row: column i % 3 at 79-pixel steps, row i / 3 at 31-pixel steps.
        b->setGeometry(6 + (i % 3) * 79, 6 + (i / 3) * 31, 76, 28);
        const int tag = tags[i];
        // Each lambda keeps its own copy of the preset length, so every button passes its own
        // value to the shared handler.
        connect(b, &QPushButton::clicked, this, [this, tag] { SpeedButton1Click(tag); });
        SpeedButtons[i] = b;
    }
    // The custom button fills the third row across the panel's width.
    SpeedButtons[6] = button(QStringLiteral("SpeedButton7"), QStringLiteral("カスタム..."), Panel2);
    SpeedButtons[6]->setGeometry(6, 68, 234, 26);
    connect(SpeedButtons[6], &QPushButton::clicked, this, &TTimerForm::SpeedButton7Click);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("2.スタートボタンでタイマーを開始します"), this);
    Label3->setGeometry(10, 138, 242, 16);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 160, 246, 92);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("残り時間"), Panel1);
    Label1->setGeometry(10, 6, 120, 16);
    auto *display = new QFrame(Panel1);
    display->setObjectName(QStringLiteral("pnlDisplay"));
    display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display->setAutoFillBackground(true);
    QPalette white = display->palette();
    white.setColor(QPalette::Window, Qt::white);
    display->setPalette(white);
    display->setGeometry(8, 26, 134, 42);
    display->setAccessibleName(QStringLiteral("残り時間"));
    // H H : M M : S S
    const int xs[8] = {5, 20, 50, 65, 95, 110, 35, 80};
    // Slots 0 to 5 hold the six digits and slots 6 and 7 the two colons, matching the x positions
    // in xs.
    for (int i = 0; i < 8; ++i) {
        auto *image = new QLabel(display);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(xs[i], 6, 15, 30);
        Images[i] = image;
    }
    BitBtnStart = button(QStringLiteral("BitBtnStart"), QStringLiteral("スタート"), Panel1);
    BitBtnStart->setGeometry(152, 10, 86, 34);
    BitBtnStop = button(QStringLiteral("BitBtnStop"), QStringLiteral("ストップ"), Panel1);
    BitBtnStop->setGeometry(152, 50, 86, 34);
    connect(BitBtnStart, &QPushButton::clicked, this, &TTimerForm::BitBtnStartClick);
    connect(BitBtnStop, &QPushButton::clicked, this, &TTimerForm::BitBtnStopClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires twice a second; Timer1Timer restarts it itself, so ticks never overlap.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TTimerForm::Timer1Timer);

    // One settings dialog for the window's whole life, so its spin boxes keep their last values.
    TimerSetForm = new TTimerSetForm(host, this);
    // Starts in the idle layout with a zero display and neither Start nor Stop usable until a time
    // is chosen.
    setFixedSize(ClientWidth, IdleHeight);
    ShowRemaining(0);
    BitBtnStart->setEnabled(false);
    BitBtnStop->setEnabled(false);
}

void TTimerForm::miKitchenTimerClick()
{
    // A window already shown is only brought forward, so a running countdown is left alone.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // show() leads to a non-spontaneous show event, which calls FormShow and resets the timer.
    show();
}

void TTimerForm::showEvent(QShowEvent *event)
{
    // Spontaneous show and hide events come from the window system, such as restoring a minimized
    // window; those leave the countdown and layout untouched.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TTimerForm::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        FormClose();
    QDialog::hideEvent(event);
}

void TTimerForm::FormShow()
{
    ShowRemaining(0);
    Timer1->stop();
    // Any countdown left running while the window was hidden is cancelled here.
    m_timer.Reset();
    BitBtnStart->setEnabled(false);
    BitBtnStop->setEnabled(false);
    // The colons never change, so they are drawn only here; the digits are drawn by ShowRemaining.
    Images[6]->setPixmap(TimerDigitPicture(10));
    Images[7]->setPixmap(TimerDigitPicture(10));
}

void TTimerForm::setIdleLayout()
{
    for (QPushButton *b : SpeedButtons)
        b->setEnabled(true);
    Label2->show();
    Label3->show();
    Panel2->show();
    // Puts Panel1 back at y 160, below the preset panel and its instruction label.
    Panel1->move(Panel1->x(), 160);
    setFixedSize(ClientWidth, IdleHeight);
}

void TTimerForm::FormClose()
{
    // The countdown goes on; its alarm comes with the window closed.
    setIdleLayout();
}

void TTimerForm::ShowRemaining(qint64 msecs)
{
    // m_shown keeps the text for ShownTime; Digits gives the six digit values drawn below.
    m_shown = KitchenTimer::FormatTime(msecs);
    const auto digits = KitchenTimer::Digits(m_shown);
    for (int i = 0; i < 6; ++i)
        Images[i]->setPixmap(TimerDigitPicture(digits[i]));
    // The display frame describes the time as text for accessibility tools.
    Images[0]->parentWidget()->setAccessibleDescription(m_shown);
}

void TTimerForm::SpeedButton1Click(int tag)
{
    qint64 msecs = 0;
    // The preset is turned into time text and parsed like any other; if parsing fails nothing
    // changes and Start stays as it was.
    if (!KitchenTimer::ParseTime(KitchenTimer::PresetText(tag), &msecs, nullptr))
        return;
    m_timer.SetDuration(msecs);
    ShowRemaining(msecs);
    BitBtnStart->setEnabled(true);
}

void TTimerForm::SpeedButton7Click()
{
    // Cancel, or closing the dialog, leaves the current duration as it is.
    if (TimerSetForm->exec() != QDialog::Accepted)
        return;
    // Parts are joined without padding: 1 hour, 5 minutes and 0 seconds give "1:5:0".
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(TimerSetForm->SpinEdit1->value())
                             .arg(TimerSetForm->SpinEdit2->value())
                             .arg(TimerSetForm->SpinEdit3->value());
    qint64 msecs = 0;
    QString error;
    if (!KitchenTimer::ParseTime(text, &msecs, &error)) {
        Messages::Error(this, QStringLiteral("カスタム時間設定エラー msg=") + error);
        return;
    }
    m_timer.SetDuration(msecs);
    ShowRemaining(msecs);
    BitBtnStart->setEnabled(true);
}

void TTimerForm::BitBtnStartClick()
{
    // m_timer starts first, so the first tick 500 ms later already has a running countdown to
    // read.
    m_timer.Start();
    Timer1->start();
    BitBtnStart->setEnabled(false);
    BitBtnStop->setEnabled(true);
    for (QPushButton *b : SpeedButtons)
        b->setEnabled(false);
    Label2->hide();
    Label3->hide();
    Panel2->hide();
    // With the presets hidden, Panel1 moves up to y 8 and the window shrinks to 104 pixels: the
    // 92-pixel panel plus its margins.
    Panel1->move(Panel1->x(), 8);
    setFixedSize(ClientWidth, RunningHeight);
    // With the focus on Stop, Enter or Space stops the countdown at once.
    BitBtnStop->setFocus();
}

void TTimerForm::Timer1Timer()
{
    // The timer is stopped first and restarted only on the running path, so no further ticks
    // arrive once the countdown ends or was stopped.
    Timer1->stop();
    // A countdown stopped elsewhere just ends the tick loop.
    if (!m_timer.IsRunning())
        return;
    qint64 remaining = 0;
    if (m_timer.OnTick(&remaining) == TKitchenTimer::Tick::Running) {
        ShowRemaining(remaining);
        Timer1->start();
        return;
    }
    // The end is reported after the tick loop has been stopped; BitBtnStopClick then returns the
    // window to idle.
    Messages::Information(this, QStringLiteral("時間になりました"));
    BitBtnStopClick();
}

void TTimerForm::BitBtnStopClick()
{
    // Used both by the Stop button and at the end of a countdown: the display goes to zero and a
    // new time must be chosen before Start works again.
    ShowRemaining(0);
    Timer1->stop();
    m_timer.Stop();
    BitBtnStart->setEnabled(false);
    BitBtnStop->setEnabled(false);
    setIdleLayout();
}

void TTimerForm::paintEvent(QPaintEvent *event)
{
    tile(this, event, m_host.backImage());
}

void TTimerForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // Moving by the background, as by the title bar; without a window
    // manager that can do it, the window follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // Offset from the frame's top-left corner to the mouse; pressing at (500,300) with the frame
    // at (400,250) gives (100,50), so a move to (520,310) puts the frame at (420,260).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TTimerForm::mouseMoveEvent(QMouseEvent *event)
{
    // The window follows only while a drag began here and the left button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void TTimerForm::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends a fallback drag.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
