/*
 * Tests the calculator tool in two ways: the pure functions of CalcMath (number formatting, unit
 * conversion and the body figures) with data rows, and the TCalcForm window driven by simulated
 * keys and clicks on a fake host. Each window test builds a fresh Fixture, which shows the form
 * and makes it active so typed keys reach its fields. TMessageBoxAnswerer catches message boxes
 * and records their texts. The last test runs the whole program from a temporary folder to check
 * that the menu and toolbar commands reach the same form.
 */
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/tools/fakehost.h"
#include "tools/calcform.h"
#include "tools/calcmath.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QtTest>
#include <cmath>

using namespace CalcMath;

namespace {

// Builds the form as a child of the fake host's window, shows the host, then opens the form
// through its own menu handler, the same path the program takes.
struct Fixture {
    Fixture() : form(host, &host.window)
    {
        host.window.show();
        form.miCalcClick();
        // Activating the form and waiting for it must come before any key click, since QTest
        // delivers keys to the focused widget of the active window.
        QApplication::setActiveWindow(&form);
        QTest::qWaitForWindowActive(&form);
    }
    // Types text key by key into a field, as a person does.
    static void type(QLineEdit *field, const QString &text)
    {
        // Select all and one backspace empty the field whatever it held, so each character then
        // passes the field's own key filter as it is typed; setText would bypass that filter.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // host is declared before form, so it is already built when the form's constructor receives
    // it, and the form is destroyed first.
    TFakeHost host;
    TCalcForm form;
};

} // namespace

class TestCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void formatGeneral_data();
    void formatGeneral();
    void convertUnit_data();
    void convertUnit();
    void bodyFigures_data();
    void bodyFigures();
    void bodyPageThroughTheWindow();
    void outOfRangeInputs_data();
    void outOfRangeInputs();
    void missingInputsOneAtATime();
    void heightZeroStopsAfterTheIntake();
    void keyFilters();
    void conversionRows();
    void resultBoxesShowWholeValues_data();
    void resultBoxesShowWholeValues();
    void enterRunsThePagesButton();
    void menuCommandShowsTheWindow();
};

// The rows show up to fifteen significant digits with no trailing zeros, and pin where E notation
// starts: 0.00001 is still fixed but 1e-9 is not, and fifteen integer digits are fixed but sixteen
// are not. The exponent has no plus sign and no leading zeros.
void TestCalc::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 1920.0 << u"1920"_qs;
    // The sum 66 + 822 + 850 - 204 equals 1534, the basal figure the man row expects. Worked in
    // doubles, 13.7 and 6.8 are inexact, so the result may land a hair off 1534, and this row
    // checks that the noise is rounded away.
    QTest::newRow("rounding noise") << (66 + 13.7 * 60 + 5 * 170 - 6.8 * 30) << u"1534"_qs;
    // 0.1 + 0.2 is 0.30000000000000004 in doubles, and fifteen significant digits round it to 0.3.
    QTest::newRow("tenths") << 0.1 + 0.2 << u"0.3"_qs;
    QTest::newRow("fraction") << 1.5 << u"1.5"_qs;
    QTest::newRow("negative") << -2.5 << u"-2.5"_qs;
    QTest::newRow("zero") << 0.0 << u"0"_qs;
    QTest::newRow("smallest fixed") << 0.00001 << u"0.00001"_qs;
    QTest::newRow("small") << 1e-9 << u"1E-9"_qs;
    QTest::newRow("small with digits") << 2.5e-7 << u"2.5E-7"_qs;
    QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_qs;
    // Sixteen digits are one more than fifteen, so the value is rounded to fifteen significant
    // digits, with ...3456 becoming ...346, and shown as E15.
    QTest::newRow("sixteen digits") << 1234567890123456.0 << u"1.23456789012346E15"_qs;
    QTest::newRow("large") << 2.5e20 << u"2.5E20"_qs;
    QTest::newRow("fifteen significant") << 1.0 / 3 << u"0.333333333333333"_qs;
    // The literal is within 1e-16 of 10, finer than doubles near 10 can tell apart, so the value
    // is exactly 10 and must show without decimals.
    QTest::newRow("carry") << 9.9999999999999999 << u"10"_qs;
}

void TestCalc::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatGeneral(value), text);
}

// The rows cover three families, lengths, masses and volumes, with one ｶｯﾌﾟ equal to 200 ml, so
// 100 ml is 0.5 and 1 l is 5. Unit names match regardless of case. A pair from two families or an
// unknown name returns the value unchanged, so 7 stays 7.
void TestCalc::convertUnit_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mm cm") << u"mm"_qs << u"cm"_qs << 15.0 << u"1.5"_qs;
    QTest::newRow("mm m") << u"mm"_qs << u"m"_qs << 1.0 << u"0.001"_qs;
    QTest::newRow("cm mm") << u"cm"_qs << u"mm"_qs << 2.0 << u"20"_qs;
    QTest::newRow("cm m") << u"cm"_qs << u"m"_qs << 170.0 << u"1.7"_qs;
    QTest::newRow("m mm") << u"m"_qs << u"mm"_qs << 1.0 << u"1000"_qs;
    QTest::newRow("m cm") << u"m"_qs << u"cm"_qs << 1.0 << u"100"_qs;
    QTest::newRow("μg mg") << u"μg"_qs << u"mg"_qs << 1.0 << u"0.001"_qs;
    // 1 μg is 1e-9 kg, which appears in the same E form as the small rows of formatGeneral.
    QTest::newRow("μg kg") << u"μg"_qs << u"kg"_qs << 1.0 << u"1E-9"_qs;
    QTest::newRow("mg g") << u"mg"_qs << u"g"_qs << 250.0 << u"0.25"_qs;
    QTest::newRow("mg kg") << u"mg"_qs << u"kg"_qs << 1.0 << u"1E-6"_qs;
    QTest::newRow("g μg") << u"g"_qs << u"μg"_qs << 1.0 << u"1000000"_qs;
    QTest::newRow("kg μg") << u"kg"_qs << u"μg"_qs << 1.0 << u"1000000000"_qs;
    QTest::newRow("kg g") << u"kg"_qs << u"g"_qs << 0.3 << u"300"_qs;
    QTest::newRow("ml dl") << u"ml"_qs << u"dl"_qs << 50.0 << u"0.5"_qs;
    QTest::newRow("ml cup") << u"ml"_qs << u"ｶｯﾌﾟ"_qs << 100.0 << u"0.5"_qs;
    QTest::newRow("dl ml") << u"dl"_qs << u"ml"_qs << 3.0 << u"300"_qs;
    QTest::newRow("dl l") << u"dl"_qs << u"l"_qs << 5.0 << u"0.5"_qs;
    QTest::newRow("dl cup") << u"dl"_qs << u"ｶｯﾌﾟ"_qs << 3.0 << u"1.5"_qs;
    QTest::newRow("l cup") << u"l"_qs << u"ｶｯﾌﾟ"_qs << 1.0 << u"5"_qs;
    QTest::newRow("l dl") << u"l"_qs << u"dl"_qs << 1.0 << u"10"_qs;
    QTest::newRow("cup ml") << u"ｶｯﾌﾟ"_qs << u"ml"_qs << 1.0 << u"200"_qs;
    QTest::newRow("cup dl") << u"ｶｯﾌﾟ"_qs << u"dl"_qs << 1.0 << u"2"_qs;
    QTest::newRow("cup l") << u"ｶｯﾌﾟ"_qs << u"l"_qs << 3.0 << u"0.6"_qs;
    QTest::newRow("same unit") << u"mm"_qs << u"mm"_qs << 5.0 << u"5"_qs;
    // ML and Dl match ml and dl, so 300 ml gives 3 dl.
    QTest::newRow("capitals") << u"ML"_qs << u"Dl"_qs << 300.0 << u"3"_qs;
    QTest::newRow("no rule between kinds") << u"g"_qs << u"ml"_qs << 7.0 << u"7"_qs;
    QTest::newRow("unknown unit") << u"oz"_qs << u"g"_qs << 7.0 << u"7"_qs;
}

void TestCalc::convertUnit()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // The check goes through FormatGeneral, so conversion results are compared as the window shows
    // them, not as raw doubles that may carry noise.
    QCOMPARE(FormatGeneral(ConvertUnit(from, to, value)), shown);
}

// The expected figures fit this arithmetic: BMI is the weight over the height in metres squared,
// 60 / 1.7² = 20.76, and the ideal weight is that square times 22, rounded, so 63.58 becomes 64.
// The test itself checks intake as ideal times 30.
void TestCalc::bodyFigures_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<bool>("male");
    QTest::addColumn<int>("ideal");
    QTest::addColumn<QString>("bmi");
    QTest::addColumn<QString>("bmiClass");
    QTest::addColumn<QString>("basal");
    QTest::newRow("man") << u"30"_qs << u"170"_qs << u"60"_qs << true << 64 << u"20.76"_qs << u"普通体重"_qs
                         << u"1534"_qs;
    QTest::newRow("woman") << u"30"_qs << u"170"_qs << u"60"_qs << false << 64 << u"20.76"_qs << u"普通体重"_qs
                           << u"1320"_qs;
    // The bmi 25 and bmi 18.5 rows sit exactly on class bounds. 25.00 already falls in 肥満度(1度) and
    // 18.50 in 普通体重, so each bound belongs to the class above it.
    QTest::newRow("bmi 25") << u"40"_qs << u"100"_qs << u"25"_qs << false << 22 << u"25.00"_qs
                            << u"肥満度(1度)"_qs << u"795"_qs;
    QTest::newRow("bmi 18.5") << u"40"_qs << u"100"_qs << u"18.5"_qs << false << 22 << u"18.50"_qs
                              << u"普通体重"_qs << u"732.6"_qs;
    QTest::newRow("underweight") << u"20"_qs << u"180"_qs << u"50"_qs << true << 71 << u"15.43"_qs
                                 << u"低体重"_qs << u"1515"_qs;
    QTest::newRow("class 2") << u"50"_qs << u"150"_qs << u"70"_qs << true << 50 << u"31.11"_qs
                             << u"肥満度(2度)"_qs << u"1435"_qs;
    QTest::newRow("class 3") << u"50"_qs << u"150"_qs << u"80"_qs << true << 50 << u"35.56"_qs
                             << u"肥満度(3度)"_qs << u"1572"_qs;
    QTest::newRow("class 4") << u"50"_qs << u"150"_qs << u"90"_qs << true << 50 << u"40.00"_qs
                             << u"肥満度(4度)"_qs << u"1709"_qs;
    // Height 50 cm gives 0.25 × 22 = 5.5 for the ideal weight, expected as 6, so halves round up.
    QTest::newRow("half") << u"1"_qs << u"50"_qs << u"10"_qs << true << 6 << u"40.00"_qs << u"肥満度(4度)"_qs
                          << u"446.2"_qs;
    // Height 10 cm with 150 kg gives a BMI of 150 / 0.01 = 15000, which FormatNumber2 is expected
    // to group with a comma. The ideal weight of 0.22 rounds to 0.
    QTest::newRow("thousands separator") << u"1"_qs << u"10"_qs << u"150"_qs << true << 0
                                         << u"15,000.00"_qs << u"肥満度(4度)"_qs << u"2164.2"_qs;
}

void TestCalc::bodyFigures()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(bool, male);
    QFETCH(int, ideal);
    QFETCH(QString, bmi);
    QFETCH(QString, bmiClass);
    QFETCH(QString, basal);
    const TBodyFigures f = BodyFigures(age, height, weight, male);
    // The figures are dereferenced only after this check passes. A failed row stops here, before
    // any empty figure is read.
    QCOMPARE(f.failure, TBodyFigures::None);
    QCOMPARE(*f.idealWeight, qint64(ideal));
    QCOMPARE(*f.intake, qint64(ideal) * 30);
    QCOMPARE(FormatNumber2(*f.bmi), bmi);
    QCOMPARE(f.bmiClass, bmiClass);
    QCOMPARE(FormatGeneral(*f.basalMetabolism), basal);
}

// Drives the first page as a user would. The test checks the tab titles and the female default,
// types three inputs, picks male, presses the calculate button, then reads the five result boxes.
// 1920kcal is the ideal 64 times 30, and each box appends its unit to the figure.
void TestCalc::bodyPageThroughTheWindow()
{
    Fixture f;
    QCOMPARE(f.form.windowTitle(), u"計算"_qs);
    QCOMPARE(f.form.PageControl1->tabText(0), u"BMI・基礎代謝"_qs);
    QCOMPARE(f.form.PageControl1->tabText(1), u"単位変換"_qs);
    QVERIFY(f.form.rbFemale->isChecked());
    Fixture::type(f.form.Edit19, u"30"_qs);
    Fixture::type(f.form.Edit20, u"170"_qs);
    Fixture::type(f.form.Edit21, u"60"_qs);
    // Clicks near the left edge at mid height, where the indicator is drawn, rather than at the
    // widget's centre.
    QTest::mouseClick(f.form.rbMale, Qt::LeftButton, {}, QPoint(6, f.form.rbMale->height() / 2));
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QCOMPARE(f.form.Edit22->text(), u"64kg"_qs);
    QCOMPARE(f.form.Edit23->text(), u"1920kcal"_qs);
    QCOMPARE(f.form.Edit34->text(), u"20.76"_qs);
    QCOMPARE(f.form.Edit35->text(), u"普通体重"_qs);
    QCOMPARE(f.form.Edit36->text(), u"1534kcal"_qs);

    // Hidden and shown again, the window keeps what it held.
    QTest::mouseClick(f.form.BitBtn1, Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
    // Reopening goes through the same handler the menu uses, on the same form object.
    f.form.miCalcClick();
    QCOMPARE(f.form.Edit36->text(), u"1534kcal"_qs);
    QCOMPARE(f.form.Edit19->text(), u"30"_qs);
}

// Beyond what a person can be, a value is refused before any box changes
// (the ideal weight of a height of 99999999999 cm does not fit an integer).
void TestCalc::outOfRangeInputs_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    const QString badHeight = u"身長の値が正しくありません."_qs;
    QTest::newRow("huge height") << u"30"_qs << u"99999999999"_qs << u"60"_qs << int(TBodyFigures::BadHeight)
                                 << badHeight;
    QTest::newRow("height past 3 m") << u"30"_qs << u"300.5"_qs << u"60"_qs << int(TBodyFigures::BadHeight)
                                     << badHeight;
    QTest::newRow("huge weight") << u"30"_qs << u"170"_qs << u"99999999999"_qs << int(TBodyFigures::BadWeight)
                                 << u"体重の値が正しくありません."_qs;
    QTest::newRow("age past 150") << u"151"_qs << u"170"_qs << u"60"_qs << int(TBodyFigures::BadAge)
                                  << u"年齢の値が正しくありません."_qs;
}

void TestCalc::outOfRangeInputs()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(int, failure);
    QFETCH(QString, message);
    // The pure function is checked first: the failure kind is set and every figure is left empty.
    const TBodyFigures figures = BodyFigures(age, height, weight, true);
    QCOMPARE(int(figures.failure), failure);
    QVERIFY(!figures.idealWeight && !figures.intake && !figures.bmi && !figures.basalMetabolism);

    Fixture f;
    TMessageBoxAnswerer answers;
    // Seeding old text shows that the window refuses the input before it writes any result box.
    for (QLineEdit *box : {f.form.Edit22, f.form.Edit23, f.form.Edit34, f.form.Edit36})
        box->setText(u"old"_qs);
    Fixture::type(f.form.Edit19, age);
    Fixture::type(f.form.Edit20, height);
    Fixture::type(f.form.Edit21, weight);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    // QTRY_COMPARE keeps running the event loop until the answerer has recorded exactly this one
    // message.
    QTRY_COMPARE(answers.texts, QStringList{message});
    for (QLineEdit *box : {f.form.Edit22, f.form.Edit23, f.form.Edit34, f.form.Edit36})
        QCOMPARE(box->text(), u"old"_qs);
}

// With all three inputs empty, each click reports only the first missing one, in the order age,
// height, weight. Each input is filled after its message, so the next click reaches the next
// check.
void TestCalc::missingInputsOneAtATime()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 1);
    Fixture::type(f.form.Edit19, u"30"_qs);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 2);
    Fixture::type(f.form.Edit20, u"170"_qs);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 3);
    QCOMPARE(answers.texts, (QStringList{u"年齢が入力されていません."_qs, u"身長が入力されていません."_qs,
                                         u"体重が入力されていません."_qs}));
    // No calculation ran while an input was missing, so the ideal weight box is still empty.
    QVERIFY(f.form.Edit22->text().isEmpty());

    // An age beyond a 32-bit number changes no box.
    f.form.Edit22->setText(u"old"_qs);
    // Weight is filled before the huge age so that all three fields hold text, and the refusal
    // comes from the age's size, not from a missing input.
    Fixture::type(f.form.Edit21, u"60"_qs);
    Fixture::type(f.form.Edit19, u"99999999999"_qs);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 4);
    QCOMPARE(f.form.Edit22->text(), u"old"_qs);
}

// Height 0 still yields an ideal weight of 0 and an intake of 0, written before the calculation
// stops with one message. The BMI and basal boxes keep their seeded text, which shows that nothing
// after the intake was written.
void TestCalc::heightZeroStopsAfterTheIntake()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.form.Edit34->setText(u"old"_qs);
    f.form.Edit36->setText(u"old"_qs);
    Fixture::type(f.form.Edit19, u"30"_qs);
    Fixture::type(f.form.Edit20, u"0"_qs);
    Fixture::type(f.form.Edit21, u"60"_qs);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 1);
    QCOMPARE(f.form.Edit22->text(), u"0kg"_qs);
    QCOMPARE(f.form.Edit23->text(), u"0kcal"_qs);
    QCOMPARE(f.form.Edit34->text(), u"old"_qs);
    QCOMPARE(f.form.Edit36->text(), u"old"_qs);
}

// Each field filters keys as they arrive. The age field takes digits only, so 3a.0 becomes 30. The
// height field takes a single dot, so 1.7.5x becomes 1.75. The weight field drops a dot typed
// first, so .5 becomes 5. Conversion values keep their decimals.
void TestCalc::keyFilters()
{
    Fixture f;
    Fixture::type(f.form.Edit19, u"3a.0"_qs);
    QCOMPARE(f.form.Edit19->text(), u"30"_qs);
    Fixture::type(f.form.Edit20, u"1.7.5x"_qs);
    QCOMPARE(f.form.Edit20->text(), u"1.75"_qs);
    Fixture::type(f.form.Edit21, u".5"_qs);
    QCOMPARE(f.form.Edit21->text(), u"5"_qs);
    Fixture::type(f.form.Rows[2].value, u"2.5"_qs);
    QCOMPARE(f.form.Rows[2].value->text(), u"2.5"_qs);
}

// Each row starts with value 0, its family's unit list in order, and a default pair of units.
// Afterwards each row is converted once by choosing units by index.
void TestCalc::conversionRows()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.form.PageControl1->setCurrentIndex(1);
    const QStringList units[3] = {{u"mm"_qs, u"cm"_qs, u"m"_qs},
                                  {u"μg"_qs, u"mg"_qs, u"g"_qs, u"kg"_qs},
                                  {u"ml"_qs, u"dl"_qs, u"l"_qs, u"ｶｯﾌﾟ"_qs}};
    const QString from[3] = {u"mm"_qs, u"mg"_qs, u"ml"_qs};
    const QString to[3] = {u"cm"_qs, u"g"_qs, u"dl"_qs};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(f.form.Rows[r].value->text(), u"0"_qs);
        QStringList offered;
        for (int i = 0; i < f.form.Rows[r].from->count(); ++i)
            offered << f.form.Rows[r].from->itemText(i);
        QCOMPARE(offered, units[r]);
        QCOMPARE(f.form.Rows[r].from->currentText(), from[r]);
        QCOMPARE(f.form.Rows[r].to->currentText(), to[r]);
    }

    // Zero is refused and the result stays.
    QTest::mouseClick(f.form.Rows[0].button, Qt::LeftButton);
    QTRY_COMPARE(answers.texts, QStringList{u"入力された値が不正か、値が入力されていません."_qs});
    QVERIFY(f.form.Rows[0].result->text().isEmpty());

    Fixture::type(f.form.Rows[0].value, u"5"_qs);
    // Index 0 of the target list is mm, the same as the source, so 5 stays 5. The result is
    // FormatGeneral's text followed by the target unit.
    f.form.Rows[0].to->setCurrentIndex(0);
    QTest::mouseClick(f.form.Rows[0].button, Qt::LeftButton);
    QCOMPARE(f.form.Rows[0].result->text(), u"5mm"_qs);

    Fixture::type(f.form.Rows[1].value, u"1"_qs);
    // Index 0 to index 3 is μg to kg, so 1 becomes 1E-9.
    f.form.Rows[1].from->setCurrentIndex(0);
    f.form.Rows[1].to->setCurrentIndex(3);
    QTest::mouseClick(f.form.Rows[1].button, Qt::LeftButton);
    QCOMPARE(f.form.Rows[1].result->text(), u"1E-9kg"_qs);

    Fixture::type(f.form.Rows[2].value, u"1"_qs);
    // Index 2 to index 3 is l to ｶｯﾌﾟ: one litre holds five 200 ml cups.
    f.form.Rows[2].from->setCurrentIndex(2);
    f.form.Rows[2].to->setCurrentIndex(3);
    QTest::mouseClick(f.form.Rows[2].button, Qt::LeftButton);
    QCOMPARE(f.form.Rows[2].result->text(), u"5ｶｯﾌﾟ"_qs);
}

// Each row gives a long result. 1.23456789012345 mm is 0.00123456789012345 m, fifteen significant
// digits after two leading zeros. 1234.56789012345 g is 1234567890.12345 μg. The same amount in ml
// divided by 200 is 6.17283945061725 ｶｯﾌﾟ, the widest unit name.
void TestCalc::resultBoxesShowWholeValues_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("result");
    QTest::newRow("small fraction") << 0 << u"1.23456789012345"_qs << u"mm"_qs << u"m"_qs
                                    << u"0.00123456789012345m"_qs;
    QTest::newRow("fifteen digits") << 1 << u"1234.56789012345"_qs << u"g"_qs << u"μg"_qs
                                    << u"1234567890.12345μg"_qs;
    QTest::newRow("longest unit") << 2 << u"1234.56789012345"_qs << u"ml"_qs << u"ｶｯﾌﾟ"_qs
                                  << u"6.17283945061725ｶｯﾌﾟ"_qs;
}

void TestCalc::resultBoxesShowWholeValues()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, result);
    // The text is drawn whole, without scrolling, in the box's text area.
    const auto showsWhole = [](QLineEdit *e) {
        // Fills the style option the way QLineEdit paints itself, so subElementRect returns the
        // text rectangle the style really uses.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        // One pixel is added for the text cursor, and two pixels of inner margin on each side are
        // taken off. If the text is wider than what remains, the box scrolls and part of the value
        // is hidden.
        return e->fontMetrics().horizontalAdvance(e->text()) + 1 <= area.width() - 2 * 2;
    };
    Fixture f;
    f.form.PageControl1->setCurrentIndex(1);
    const TCalcForm::Row &r = f.form.Rows[row];
    Fixture::type(r.value, value);
    // These combo boxes hold fixed unit names, so setCurrentText selects the item with that text.
    r.from->setCurrentText(from);
    r.to->setCurrentText(to);
    QTest::mouseClick(r.button, Qt::LeftButton);
    QCOMPARE(r.result->text(), result);
    // On failure the box's width is printed, which shows how far the layout falls short.
    QVERIFY2(showsWhole(r.result), qPrintable(QString::number(r.result->width())));

    // The results of the first page have the same room.
    f.form.PageControl1->setCurrentIndex(0);
    Fixture::type(f.form.Edit19, u"30"_qs);
    // Five decimals on height and weight lengthen the BMI and basal results shown on the first
    // page.
    Fixture::type(f.form.Edit20, u"170.55555"_qs);
    Fixture::type(f.form.Edit21, u"60.55555"_qs);
    QTest::mouseClick(f.form.BitBtn6, Qt::LeftButton);
    for (QLineEdit *e : {f.form.Edit22, f.form.Edit34, f.form.Edit35, f.form.Edit36, f.form.Edit23}) {
        QVERIFY(!e->text().isEmpty());
        QVERIFY2(showsWhole(e), qPrintable(e->objectName()));
    }
    // All this room must still fit within 1024 pixels of width.
    QVERIFY(f.form.width() <= 1024);
}

void TestCalc::enterRunsThePagesButton()
{
    Fixture f;
    // Each page has its own default button. On the second page, no default is set until a row is
    // edited.
    QVERIFY(f.form.BitBtn6->isDefault());
    f.form.PageControl1->setCurrentIndex(1);
    QVERIFY(!f.form.BitBtn6->isDefault());

    // Changing a row makes its button the default one.
    Fixture::type(f.form.Rows[2].value, u"3"_qs);
    QVERIFY(f.form.Rows[2].button->isDefault());
    // Index 1 to index 0 is dl to ml, so 3 dl gives 300 ml.
    f.form.Rows[2].from->setCurrentIndex(1);
    f.form.Rows[2].to->setCurrentIndex(0);
    // Return in the value field presses the default button, which is now this row's own.
    QTest::keyClick(f.form.Rows[2].value, Qt::Key_Return);
    QCOMPARE(f.form.Rows[2].result->text(), u"300ml"_qs);

    // Editing row 0 moves the default to its button and takes it away from row 2. 15 mm then
    // becomes 1.5 cm with the row's default target.
    Fixture::type(f.form.Rows[0].value, u"15"_qs);
    QVERIFY(f.form.Rows[0].button->isDefault());
    QVERIFY(!f.form.Rows[2].button->isDefault());
    QTest::keyClick(f.form.Rows[0].value, Qt::Key_Return);
    QCOMPARE(f.form.Rows[0].result->text(), u"1.5cm"_qs);

    // Back on the first page Enter calculates there.
    f.form.PageControl1->setCurrentIndex(0);
    QVERIFY(f.form.BitBtn6->isDefault());
    QVERIFY(!f.form.Rows[0].button->isDefault());
}

// Runs the whole program. The form already exists as a hidden child of the main window, and both
// the toolbar action and the menu action show that one form without making it modal.
// closeAndFinish must report a clean shutdown.
void TestCalc::menuCommandShowsTheWindow()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    run.main()->show();
    auto *form = run.main()->findChild<TCalcForm *>();
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    run.main()->action(u"ToolButtonCalc"_qs)->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(!form->isModal());
    form->hide();
    run.main()->action(u"miCalc"_qs)->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestCalc)
#include "tst_calc.moc"
