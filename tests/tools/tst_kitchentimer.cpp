/*
 * Tests the kitchen timer in two layers: the helpers that format and parse h:mm:ss times and turn
 * them into digit pictures, and the timer form itself. The form runs on a fixture clock that the
 * test moves by hand. The fixture hands the form a lambda that reads its now field, so each call
 * to Timer1Timer measures the remaining time against that field rather than real time. Tests
 * advance now and then call the tick directly. Layout helpers check the two states the form
 * switches between. Later cases drive the custom-time dialog through whenModal, drag the window,
 * and go through the main window's menu commands.
 */
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"
#include "tests/tools/fakehost.h"
#include "tools/kitchentimer.h"
#include "tools/timerform.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// A timer window on a clock the test moves.
struct Fixture {
    // Members are built in declaration order, so now and host exist before form takes host and its
    // window as parent. The lambda reads now on every call, so later changes to f.now reach the
    // form.
    Fixture() : form(host, [this] { return now; }, &host.window)
    {
        host.window.show();
        // Opens the timer through its menu handler, so every test starts from the form's
        // just-opened state with no time set.
        form.miKitchenTimerClick();
    }
    bool presetsEnabled() const
    {
        // A single disabled preset button makes the idle check fail.
        for (QPushButton *b : form.SpeedButtons)
            if (!b->isEnabled())
                return false;
        return true;
    }
    bool idleLayout() const
    {
        // Idle state: full idle height, Panel1 pushed down to y 160, Panel2 and both labels
        // visible, and every preset enabled.
        return form.height() == TTimerForm::IdleHeight && form.Panel1->y() == 160 && !form.Panel2->isHidden()
               && !form.Label2->isHidden() && !form.Label3->isHidden() && presetsEnabled();
    }
    bool runningLayout() const
    {
        // Running state: Panel1 moves up to y 8, Panel2 and the labels are hidden, and the first
        // and last presets (indices 0 and 6) are disabled.
        return form.height() == TTimerForm::RunningHeight && form.Panel1->y() == 8 && form.Panel2->isHidden()
               && form.Label2->isHidden() && form.Label3->isHidden() && !form.SpeedButtons[0]->isEnabled()
               && !form.SpeedButtons[6]->isEnabled();
    }

    // Tests only ever add to this value, so results depend on the differences, not on the start.
    qint64 now = 1'000'000;
    TFakeHost host;
    TTimerForm form;
};

} // namespace

class TestKitchenTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void formatTime_data();
    void formatTime();
    void parseTime_data();
    void parseTime();
    void digitPictures();
    void presetCountdownAndAlarm();
    void lateTicksDoNotDrift();
    void stopDuringCountdown();
    void alarmComesWithTheWindowClosed();
    void reopeningCancelsTheCountdown();
    void customTime();
    void customTimeAllZeroIsRefused();
    void draggingTheBackgroundMovesTheWindow();
    void menuCommandShowsTheWindowOnce();
};

// Seconds are truncated, never rounded: 599,999 ms shows 00:09:59, anything under a second shows
// zero, and negative input also shows zero.
void TestKitchenTimer::formatTime_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"00:00:00"_qs;
    QTest::newRow("seconds truncated") << qint64(599'999) << u"00:09:59"_qs;
    QTest::newRow("under a second") << qint64(999) << u"00:00:00"_qs;
    QTest::newRow("an hour") << qint64(3'600'000) << u"01:00:00"_qs;
    QTest::newRow("last second of a day") << qint64(86'399'000) << u"23:59:59"_qs;
    QTest::newRow("negative") << qint64(-500) << u"00:00:00"_qs;
}

void TestKitchenTimer::formatTime()
{
    QFETCH(qint64, msecs);
    QFETCH(QString, text);
    QCOMPARE(KitchenTimer::FormatTime(msecs), text);
}

// Hours must be 0–23 and minutes 0–59. A two-part text reads as hours and minutes, so 1:30 is 90
// minutes, or 5,400,000 ms. Failing rows carry 0, but parseTime does not compare it.
void TestKitchenTimer::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("msecs");
    QTest::newRow("preset") << u"00:10:00"_qs << true << qint64(600'000);
    QTest::newRow("custom without zeros") << u"0:5:30"_qs << true << qint64(330'000);
    QTest::newRow("largest") << u"23:59:59"_qs << true << qint64(86'399'000);
    QTest::newRow("hours and minutes") << u"1:30"_qs << true << qint64(5'400'000);
    QTest::newRow("hour 24") << u"24:0:0"_qs << false << qint64(0);
    QTest::newRow("minute 60") << u"0:60:0"_qs << false << qint64(0);
    QTest::newRow("not a time") << u"abc"_qs << false << qint64(0);
    QTest::newRow("negative") << u"0:-1:0"_qs << false << qint64(0);
}

void TestKitchenTimer::parseTime()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, msecs);
    qint64 parsed = 0;
    QString error;
    // On failure the parser must fill in an error text. The parsed value is checked only on
    // success.
    QCOMPARE(KitchenTimer::ParseTime(text, &parsed, &error), ok);
    if (ok)
        QCOMPARE(parsed, msecs);
    else
        QVERIFY(!error.isEmpty());
}

void TestKitchenTimer::digitPictures()
{
    // A non-digit reads as 0, and positions the text does not reach are 0, as the 1x:3 row shows.
    QCOMPARE(KitchenTimer::Digits(u"12:34:56"_qs), (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(KitchenTimer::Digits(u"1x:3"_qs), (std::array<int, 6>{1, 0, 3, 0, 0, 0}));
    QList<QImage> seen;
    // Pictures 0 to 10 must each be 15×30 and must all differ from one another.
    for (int i = 0; i <= 10; ++i) {
        const QImage image = TimerDigitPicture(i).toImage();
        QCOMPARE(image.size(), QSize(15, 30));
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(i)));
        seen.append(image);
    }
    // The display shows the pictures of its digits.
    Fixture f;
    // 3,723,000 ms is 3600 + 120 + 3 seconds, which gives 01:02:03. Images[0..5] hold the six
    // digits 0,1,0,2,0,3, so [1] is 1 and [5] is 3, while Images[6] carries picture 10.
    f.form.ShowRemaining(3'723'000);
    QCOMPARE(f.form.ShownTime(), u"01:02:03"_qs);
    QCOMPARE(f.form.Images[1]->pixmap().toImage(), TimerDigitPicture(1).toImage());
    QCOMPARE(f.form.Images[5]->pixmap().toImage(), TimerDigitPicture(3).toImage());
    QCOMPARE(f.form.Images[6]->pixmap().toImage(), TimerDigitPicture(10).toImage());
}

void TestKitchenTimer::presetCountdownAndAlarm()
{
    Fixture f;
    // Collects the text of each message box shown while it lives, so the alarm can be checked
    // without a real dialog.
    TMessageBoxAnswerer answers;
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QVERIFY(!f.form.BitBtnStop->isEnabled());
    QVERIFY(f.idleLayout());
    QVERIFY(f.form.windowFlags() & Qt::WindowStaysOnTopHint);

    QTest::mouseClick(f.form.SpeedButtons[2], Qt::LeftButton);  // 10分セット
    QCOMPARE(f.form.SpeedButtons[2]->text(), u"10分セット"_qs);
    QCOMPARE(f.form.ShownTime(), u"00:10:00"_qs);
    QVERIFY(f.form.BitBtnStart->isEnabled());

    QTest::mouseClick(f.form.BitBtnStart, Qt::LeftButton);
    QVERIFY(f.runningLayout());
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QVERIFY(f.form.BitBtnStop->isEnabled());
    QVERIFY(f.form.Timer1->isActive());
    // The form ticks every 500 ms, but the shown time comes from the clock, not from counting
    // ticks.
    QCOMPARE(f.form.Timer1->interval(), 500);

    f.now += 500;
    f.form.Timer1Timer();
    // 600,000 − 500 leaves 599,500 ms, which truncates to 09:59.
    QCOMPARE(f.form.ShownTime(), u"00:09:59"_qs);
    QVERIFY(f.form.Timer1->isActive());
    // 600,000 − 500 − 599,499 leaves 1 ms. The display already reads zero, yet no alarm fires
    // until the remainder itself reaches zero.
    f.now += 599'499;  // one millisecond before the end
    f.form.Timer1Timer();
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
    QVERIFY(answers.texts.isEmpty());

    f.now += 1;
    // Reaching zero shows the message once, stops Timer1 and returns to the idle layout with Start
    // disabled.
    f.form.Timer1Timer();
    QCOMPARE(answers.texts, QStringList{u"時間になりました"_qs});
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QVERIFY(!f.form.BitBtnStop->isEnabled());
    QVERIFY(f.idleLayout());
    // The old duration is kept, yet a new one must be chosen to start.
    QCOMPARE(f.form.kitchenTimer().SetTime(), qint64(600'000));
}

void TestKitchenTimer::lateTicksDoNotDrift()
{
    Fixture f;
    // 300 s sets 300,000 ms.
    f.form.SpeedButton1Click(300);
    f.form.BitBtnStartClick();
    // Ticks that come late or not at all change nothing but the moment
    // the display catches up.
    f.now += 123'456;
    f.form.Timer1Timer();
    // 300,000 − 123,456 leaves 176,544 ms, which is 02:56 after truncation.
    QCOMPARE(f.form.ShownTime(), u"00:02:56"_qs);
    f.now += 170'000;
    f.form.Timer1Timer();
    // A further 170,000 ms leaves 6,544 ms, which shows 00:00:06.
    QCOMPARE(f.form.ShownTime(), u"00:00:06"_qs);
}

void TestKitchenTimer::stopDuringCountdown()
{
    Fixture f;
    f.form.SpeedButton1Click(3600);
    QCOMPARE(f.form.ShownTime(), u"01:00:00"_qs);
    f.form.BitBtnStartClick();
    f.now += 60'000;
    f.form.Timer1Timer();
    QCOMPARE(f.form.ShownTime(), u"00:59:00"_qs);
    // Stopping mid-count clears the display to zero and returns the form to the idle layout.
    QTest::mouseClick(f.form.BitBtnStop, Qt::LeftButton);
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QVERIFY(!f.form.BitBtnStop->isEnabled());
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(f.idleLayout());
}

void TestKitchenTimer::alarmComesWithTheWindowClosed()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.form.SpeedButton1Click(180);
    f.form.BitBtnStartClick();
    // Closing only hides the form. Timer1 keeps running while the layout is already idle.
    f.form.close();
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.idleLayout());
    QVERIFY(f.form.Timer1->isActive());
    f.now += 180'000;
    // The window's own half-second tick brings the alarm.
    QTRY_COMPARE(answers.texts, QStringList{u"時間になりました"_qs});
    QVERIFY(!f.form.isVisible());
    QVERIFY(!f.form.Timer1->isActive());
}

void TestKitchenTimer::reopeningCancelsTheCountdown()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.form.SpeedButton1Click(180);
    f.form.BitBtnStartClick();
    f.now += 10'000;
    f.form.Timer1Timer();
    f.form.close();
    // Reopening a closed form resets it: the countdown is dropped even though 170,000 ms were
    // still left.
    f.form.miKitchenTimerClick();
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QVERIFY(!f.form.BitBtnStop->isEnabled());
    f.now += 200'000;
    // Waiting 700 ms spans more than one 500 ms interval. Because the clock is now past the old
    // end, a surviving timer would have raised the alarm.
    QTest::qWait(700);
    QVERIFY(answers.texts.isEmpty());
}

void TestKitchenTimer::customTime()
{
    Fixture f;
    TTimerSetForm *set = f.form.TimerSetForm;
    QCOMPARE(set->windowTitle(), u"タイマーセット画面"_qs);
    QCOMPARE(set->SpinEdit1->maximum(), 23);
    QCOMPARE(set->SpinEdit2->maximum(), 59);
    QCOMPARE(set->SpinEdit3->maximum(), 59);
    // whenModal runs this callback once the set dialog opens modally from preset index 6, and the
    // click on BitBtn1 ends the modal loop.
    whenModal([set](QWidget *w) {
        QCOMPARE(w, set);
        // Typed digits beyond the range do not get in.
        set->SpinEdit1->setFocus();
        set->SpinEdit1->selectAll();
        // The spin box maximum is 23, so typing 99 cannot leave a larger value in the field.
        QTest::keyClicks(set->SpinEdit1, u"99"_qs);
        QVERIFY(set->SpinEdit1->text().toInt() <= 23);
        set->SpinEdit1->setValue(23);
        set->SpinEdit2->setValue(59);
        set->SpinEdit3->setValue(59);
        QTest::mouseClick(set->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(f.form.SpeedButtons[6], Qt::LeftButton);
    QCOMPARE(f.form.ShownTime(), u"23:59:59"_qs);
    QVERIFY(f.form.BitBtnStart->isEnabled());
    // 23:59:59 is 86,399 s, or 86,399,000 ms.
    QCOMPARE(f.form.kitchenTimer().SetTime(), qint64(86'399'000));

    // The values stay for the next use; cancel changes nothing.
    f.form.SpeedButton1Click(300);
    // The dialog reopens with the hours chosen before. BitBtn2 cancels, so the 300 s preset
    // remains.
    whenModal([set](QWidget *) {
        QCOMPARE(set->SpinEdit1->value(), 23);
        QTest::mouseClick(set->BitBtn2, Qt::LeftButton);
    });
    f.form.SpeedButton7Click();
    QCOMPARE(f.form.ShownTime(), u"00:05:00"_qs);
}

void TestKitchenTimer::customTimeAllZeroIsRefused()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    TTimerSetForm *set = f.form.TimerSetForm;
    bool stayedOpen = false;
    // The dialog starts with all zeros, so BitBtn1 is refused with a message and the dialog must
    // still be open before BitBtn2 closes it.
    whenModal([&](QWidget *) {
        QTest::mouseClick(set->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(answers.texts, QStringList{u"時間が設定されていません"_qs});
        stayedOpen = set->isVisible();
        QTest::mouseClick(set->BitBtn2, Qt::LeftButton);
    });
    f.form.SpeedButton7Click();
    QVERIFY(stayedOpen);
    QVERIFY(!f.form.BitBtnStart->isEnabled());
    QCOMPARE(f.form.ShownTime(), u"00:00:00"_qs);
}

void TestKitchenTimer::draggingTheBackgroundMovesTheWindow()
{
    Fixture f;
    // Waits for the window to be on screen, so that pos() and mapToGlobal give real positions.
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    const QPoint before = f.form.pos();
    QTest::mousePress(&f.form, Qt::LeftButton, {}, QPoint(3, 3));
    // A hand-built move event carries LeftButton in its held buttons, so the form treats it as a
    // drag from (3,3).
    QMouseEvent move(QEvent::MouseMove, QPointF(43, 23), f.form.mapToGlobal(QPointF(43, 23)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.form, &move);
    QTest::mouseRelease(&f.form, Qt::LeftButton, {}, QPoint(43, 23));
    // The window moves by the pointer's travel: (43,23) − (3,3) = (40,20).
    QCOMPARE(f.form.pos(), before + QPoint(40, 20));
}

void TestKitchenTimer::menuCommandShowsTheWindowOnce()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    run.main()->show();
    // The timer form exists as a hidden child of the main window before any command shows it.
    auto *form = run.main()->findChild<TTimerForm *>();
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    run.main()->action(u"ToolButtonTimer"_qs)->trigger();
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), u"キッチンタイマー"_qs);
    form->SpeedButton1Click(600);
    form->BitBtnStartClick();
    // A window already shown is left as it is (Ctrl+T included).
    run.main()->action(u"miKitchenTimer"_qs)->trigger();
    QVERIFY(form->kitchenTimer().IsRunning());
    QCOMPARE(run.main()->action(u"miKitchenTimer"_qs)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The countdown is stopped and the window closed before the program is shut down.
    form->BitBtnStopClick();
    form->close();
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestKitchenTimer)
#include "tst_kitchentimer.moc"
