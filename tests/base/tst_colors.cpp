/*
 * Checks the colour helpers: ColorToString and StringToColor in both directions, conversion
 * between TColor and QColor, and ReadableOn and TextColourOn, which adjust fixed colours against a
 * background. Each *_data function fills a table of rows. QtTest runs the test of the same name
 * once per row, and that test fetches the columns by name and type. System colours are compared
 * with the running application's palette rather than fixed values, so these tests hold under any
 * desktop theme.
 */
#include "base/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

class TestColors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void numbers_data();
    void numbers();
    void rejected_data();
    void rejected();
    void toQColor();
    void fromQColor();
    void fixedColoursOnDarkDesktops_data();
    void fixedColoursOnDarkDesktops();
};

void TestColors::names_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("name");
    // The low byte is red, the next green and the third blue, as the 0x00123456 to QColor(0x56,
    // 0x34, 0x12) check in toQColor shows, so 0x00FF0000 is pure blue.
    QTest::newRow("clBlue") << quint32(0x00FF0000) << u"clBlue"_qs;
    QTest::newRow("clRed") << quint32(0x000000FF) << u"clRed"_qs;
    QTest::newRow("clBlack") << quint32(0x00000000) << u"clBlack"_qs;
    QTest::newRow("clMoneyGreen") << quint32(0x00C0DCC0) << u"clMoneyGreen"_qs;
    QTest::newRow("clSkyBlue") << quint32(0x00F0CAA6) << u"clSkyBlue"_qs;
    QTest::newRow("clCream") << quint32(0x00F0FBFF) << u"clCream"_qs;
    QTest::newRow("clMedGray") << quint32(0x00A4A0A0) << u"clMedGray"_qs;
    // Values with 0xFF in the top byte have names of their own as well. toQColor maps several of
    // them to palette roles instead of fixed RGB.
    QTest::newRow("clScrollBar") << quint32(0xFF000000) << u"clScrollBar"_qs;
    QTest::newRow("clWindow") << quint32(0xFF000005) << u"clWindow"_qs;
    QTest::newRow("clBtnFace") << quint32(0xFF00000F) << u"clBtnFace"_qs;
    QTest::newRow("clInfoBk") << quint32(0xFF000018) << u"clInfoBk"_qs;
    QTest::newRow("clHotLight") << quint32(0xFF00001A) << u"clHotLight"_qs;
    QTest::newRow("clMenuBar") << quint32(0xFF00001E) << u"clMenuBar"_qs;
    // clNone and clDefault lie outside both the RGB range and the 0xFF range, yet they still
    // round-trip by name.
    QTest::newRow("clNone") << quint32(0x1FFFFFFF) << u"clNone"_qs;
    QTest::newRow("clDefault") << quint32(0x20000000) << u"clDefault"_qs;
}

void TestColors::names()
{
    QFETCH(quint32, color);
    QFETCH(QString, name);
    QCOMPARE(ColorToString(color), name);
    // The target is seeded with 12345 before each parse, so a StringToColor that returned true
    // without writing the colour would fail the compare.
    TColor c = 12345;
    QVERIFY(StringToColor(name, &c));
    QCOMPARE(c, color);
    c = 12345;
    // Names are accepted in any letter case: the name as given, in lower case and in upper case
    // must all parse to the same value.
    QVERIFY(StringToColor(name.toLower(), &c));
    QCOMPARE(c, color);
    c = 12345;
    QVERIFY(StringToColor(name.toUpper(), &c));
    QCOMPARE(c, color);
}

void TestColors::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("stored");
    // The stored column is what ColorToString writes back. A number comes out as $ plus eight
    // upper-case hex digits unless the value has a name.
    QTest::newRow("dollar hex") << u"$00123456"_qs << quint32(0x00123456) << u"$00123456"_qs;
    QTest::newRow("lower-case hex digits")
        << u"$00abcdef"_qs << quint32(0x00ABCDEF) << u"$00ABCDEF"_qs;
    QTest::newRow("0x hex") << u"0x00123456"_qs << quint32(0x00123456) << u"$00123456"_qs;
    QTest::newRow("decimal") << u"1193046"_qs << quint32(0x00123456) << u"$00123456"_qs;
    // $FF is 0x000000FF, which is red, so it is written back as clRed: a name takes precedence
    // over the number.
    QTest::newRow("short hex that names a colour")
        << u"$FF"_qs << quint32(0x000000FF) << u"clRed"_qs;
    // 0xFF000019 lies in the 0xFF range but ColorToString gives it no name, so it stays numeric.
    QTest::newRow("unnamed system index") << u"$FF000019"_qs << quint32(0xFF000019)
                                          << u"$FF000019"_qs;
    // -1 in decimal becomes all 32 bits set.
    QTest::newRow("negative decimal") << u"-1"_qs << quint32(0xFFFFFFFF) << u"$FFFFFFFF"_qs;
}

void TestColors::numbers()
{
    QFETCH(QString, text);
    QFETCH(quint32, color);
    QFETCH(QString, stored);
    TColor c = 0;
    QVERIFY(StringToColor(text, &c));
    QCOMPARE(c, color);
    QCOMPARE(ColorToString(c), stored);
}

void TestColors::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain word") << u"blue"_qs;
    QTest::newRow("name with a blank") << u"clBlue "_qs;
    QTest::newRow("dollar alone") << u"$"_qs;
    QTest::newRow("bad hex digit") << u"$00GG0000"_qs;
    // Nine hex digits do not fit in 32 bits. They are refused rather than truncated.
    QTest::newRow("nine hex digits") << u"$100000000"_qs;
    QTest::newRow("number with junk") << u"12x"_qs;
}

void TestColors::rejected()
{
    QFETCH(QString, text);
    // A failed parse must leave the target untouched. The marker value shows that nothing was
    // written partway.
    TColor c = 0x00ABCDEF;
    QVERIFY(!StringToColor(text, &c));
    QCOMPARE(c, TColor(0x00ABCDEF));
}

void TestColors::toQColor()
{
    QCOMPARE(ToQColor(clRed), QColor(255, 0, 0));
    QCOMPARE(ToQColor(0x00123456), QColor(0x56, 0x34, 0x12));
    // Expectations for system colours are read from the live palette, not fixed.
    const QPalette pal = QGuiApplication::palette();
    QCOMPARE(ToQColor(clBtnFace), pal.color(QPalette::Button));
    // clWindow maps to the Base role, not to Window, and clWindowText maps to Text.
    QCOMPARE(ToQColor(clWindow), pal.color(QPalette::Base));
    QCOMPARE(ToQColor(clInfoBk), pal.color(QPalette::ToolTipBase));
    QCOMPARE(ToQColor(clHighlight), pal.color(QPalette::Highlight));
    QCOMPARE(ToQColor(clWindowText), pal.color(QPalette::Text));
    // clDefault becomes an invalid QColor and clNone a fully transparent one; fromQColor maps each
    // back to its name.
    QVERIFY(!ToQColor(clDefault).isValid());
    QCOMPARE(ToQColor(clNone).alpha(), 0);
}

void TestColors::fromQColor()
{
    QCOMPARE(FromQColor(QColor(0x56, 0x34, 0x12)), TColor(0x00123456));
    QCOMPARE(FromQColor(QColor(Qt::blue)), clBlue);
    QCOMPARE(FromQColor(ToQColor(clSkyBlue)), clSkyBlue);
    QCOMPARE(FromQColor(QColor()), clDefault);
    QCOMPARE(FromQColor(QColor(Qt::transparent)), clNone);
}

void TestColors::fixedColoursOnDarkDesktops_data()
{
    // colour, background, stays as it is
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue word on white: the Windows look") << QColor(Qt::blue) << QColor(Qt::white) << true;
    QTest::newRow("yellow word on white: still the Windows look") << QColor(Qt::yellow) << QColor(Qt::white) << true;
    QTest::newRow("navy word on dark grey") << QColor(0, 0, 128) << QColor(45, 45, 45) << false;
    QTest::newRow("grey prompt on dark grey") << QColor(160, 160, 160) << QColor(53, 53, 53) << true;
    QTest::newRow("dark grey caption on dark button") << QColor(30, 30, 30) << QColor(53, 53, 53) << false;
    QTest::newRow("red digits on dark grey") << QColor(Qt::red) << QColor(45, 45, 45) << true;
}

void TestColors::fixedColoursOnDarkDesktops()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    // ReadableOn returns either the colour unchanged or a replacement, so plain equality tells
    // which case occurred.
    const QColor shown = ReadableOn(colour, background);
    QCOMPARE(shown == colour, kept);
    if (!kept) {
        // A grey has no defined hue, so the hue check is made only for saturated input.
        QVERIFY(ContrastRatio(shown, background) >= 3.0);
        // The same colour, lighter: emphasis keeps its meaning.
        if (colour.hslSaturation() > 0)
            QVERIFY(qAbs(shown.toHsl().hslHue() - colour.toHsl().hslHue()) <= 2);
    }
    // Text on the program's own pale yellow and cream: the desktop's white
    // text gives way to black, its black text stays.
    for (const QColor &fixed : {QColor(255, 255, 225), QColor(255, 255, 200)}) {
        // TextColourOn takes the background first and the desktop's text colour second.
        QCOMPARE(TextColourOn(fixed, Qt::white), QColor(Qt::black));
        QCOMPARE(TextColourOn(fixed, QColor(20, 20, 20)), QColor(20, 20, 20));
    }
}

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
