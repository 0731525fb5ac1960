/*
 * Tests how the program's settings file is read and written through TIniFile, the main window keys
 * and TOptions, checking both the values that come back and the exact bytes on disk. All tests of
 * the object share one temporary folder, and init removes the settings file before each test, so
 * every test starts without one. The first-run fixture is the reference: writing defaults must
 * reproduce it byte for byte, and reading it and then writing it back must leave it unchanged.
 * Data-driven tests cover how the window state is stored and how out-of-range memo sizes, window
 * positions and pane sizes are brought into range.
 */
#include "base/inifile.h"
#include "app/mainwindowkeys.h"
#include "base/options.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so to callers a missing file and an empty
// one look the same.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; a short write counts as a failure.
bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The expected first-run settings file, which the start-up tests also compare against;
// UL_TEST_DATA is a string macro joined to the file name at compile time.
const QString kFixture = QStringLiteral(UL_TEST_DATA "/first-run.ini");

// A list that was written and read back ends with one extra empty entry, as the round-trip tests
// show. This builds the expected list from the written one: {"鍋"} becomes {"鍋", ""}.
QStringList withEmptyLast(QStringList l)
{
    l.append(QString());
    return l;
}

// Every field away from its default, so that a key spelt differently on
// reading and on writing shows up.
TOptions changedOptions()
{
    TOptions o;
    o.ELEMENT_GROUPLIST = {u"朝食"_qs, u"昼食"_qs};
    o.ELEMENT_TYPELIST = {u"鍋"_qs};
    o.ELEMENT_QUANTITYLIST = {u"6人前"_qs, u"大皿"_qs};
    o.m_EMPHASISCOLOR = 0x00123456;
    o.m_USE_EMPHASIS = false;
    o.m_EMPHASISLIST = {u"ml"_qs};
    o.USE_LARGEIMAGE = false;
    o.USE_LISTGRIDLINE = true;
    o.m_USE_ICONSORT = true;
    o.m_PRINT_TYPE = 3;
    o.m_USE_NUMBERCOLOR = false;
    o.m_BACKGROUND = u"木目"_qs;
    o.m_USE_DIGITALCLOCK = true;
    o.m_PRINT_FONTSIZE = 12;
    o.m_PRINT_HEADERTYPE = 1;
    o.m_PRINT_FOOTERTYPE = 2;
    o.m_PRINT_L_HEADERTYPE = 3;
    o.m_PRINT_R_HEADERTYPE = 4;
    o.m_PRINT_L_FOOTERTYPE = 5;
    o.m_PRINT_R_FOOTERTYPE = 6;
    o.m_PRINT_LEFTMARGIN = 11;
    o.m_PRINT_RIGHTMARGIN = 12;
    o.m_PRINT_TOPMARGIN = 13;
    o.m_PRINT_BOTTOMMARGIN = 14;
    o.m_PRINT_COMMENT = true;
    o.m_PRINT_PICTURE = false;
    o.m_PRINT_PAPERSIZE = u"ハガキ"_qs;
    o.m_PRINT_CONTENTS_TYPE = 2;
    o.m_USE_SAMEWIDTH_FONT = true;
    o.m_USE_LINK_FUNCTION = false;
    o.m_USE_LINK_THUMBNAIL = false;
    o.m_TITLENAME = u"ABCのレシピ"_qs;
    o.m_DRAWMEMO_HEIGHT = 300;
    o.m_DRAWMEMO_WIDTH = 700;
    return o;
}

// Compares field by field so that a failure names the field whose key differs. When a field is
// added, it has to be added here and in changedOptions too.
void compareOptions(const TOptions &a, const TOptions &b)
{
    QCOMPARE(a.ELEMENT_GROUPLIST, b.ELEMENT_GROUPLIST);
    QCOMPARE(a.ELEMENT_TYPELIST, b.ELEMENT_TYPELIST);
    QCOMPARE(a.ELEMENT_QUANTITYLIST, b.ELEMENT_QUANTITYLIST);
    QCOMPARE(a.m_EMPHASISCOLOR, b.m_EMPHASISCOLOR);
    QCOMPARE(a.m_USE_EMPHASIS, b.m_USE_EMPHASIS);
    QCOMPARE(a.m_EMPHASISLIST, b.m_EMPHASISLIST);
    QCOMPARE(a.USE_LARGEIMAGE, b.USE_LARGEIMAGE);
    QCOMPARE(a.USE_LISTGRIDLINE, b.USE_LISTGRIDLINE);
    QCOMPARE(a.m_USE_ICONSORT, b.m_USE_ICONSORT);
    QCOMPARE(a.m_PRINT_TYPE, b.m_PRINT_TYPE);
    QCOMPARE(a.m_USE_NUMBERCOLOR, b.m_USE_NUMBERCOLOR);
    QCOMPARE(a.m_BACKGROUND, b.m_BACKGROUND);
    QCOMPARE(a.m_USE_DIGITALCLOCK, b.m_USE_DIGITALCLOCK);
    QCOMPARE(a.m_PRINT_FONTSIZE, b.m_PRINT_FONTSIZE);
    QCOMPARE(a.m_PRINT_HEADERTYPE, b.m_PRINT_HEADERTYPE);
    QCOMPARE(a.m_PRINT_FOOTERTYPE, b.m_PRINT_FOOTERTYPE);
    QCOMPARE(a.m_PRINT_L_HEADERTYPE, b.m_PRINT_L_HEADERTYPE);
    QCOMPARE(a.m_PRINT_R_HEADERTYPE, b.m_PRINT_R_HEADERTYPE);
    QCOMPARE(a.m_PRINT_L_FOOTERTYPE, b.m_PRINT_L_FOOTERTYPE);
    QCOMPARE(a.m_PRINT_R_FOOTERTYPE, b.m_PRINT_R_FOOTERTYPE);
    QCOMPARE(a.m_PRINT_LEFTMARGIN, b.m_PRINT_LEFTMARGIN);
    QCOMPARE(a.m_PRINT_RIGHTMARGIN, b.m_PRINT_RIGHTMARGIN);
    QCOMPARE(a.m_PRINT_TOPMARGIN, b.m_PRINT_TOPMARGIN);
    QCOMPARE(a.m_PRINT_BOTTOMMARGIN, b.m_PRINT_BOTTOMMARGIN);
    QCOMPARE(a.m_PRINT_COMMENT, b.m_PRINT_COMMENT);
    QCOMPARE(a.m_PRINT_PICTURE, b.m_PRINT_PICTURE);
    QCOMPARE(a.m_PRINT_PAPERSIZE, b.m_PRINT_PAPERSIZE);
    QCOMPARE(a.m_PRINT_CONTENTS_TYPE, b.m_PRINT_CONTENTS_TYPE);
    QCOMPARE(a.m_USE_SAMEWIDTH_FONT, b.m_USE_SAMEWIDTH_FONT);
    QCOMPARE(a.m_USE_LINK_FUNCTION, b.m_USE_LINK_FUNCTION);
    QCOMPARE(a.m_USE_LINK_THUMBNAIL, b.m_USE_LINK_THUMBNAIL);
    QCOMPARE(a.m_TITLENAME, b.m_TITLENAME);
    QCOMPARE(a.m_DRAWMEMO_HEIGHT, b.m_DRAWMEMO_HEIGHT);
    QCOMPARE(a.m_DRAWMEMO_WIDTH, b.m_DRAWMEMO_WIDTH);
}

} // namespace

class TestSettingsKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstRunWritesTheFixture();
    void readingTheFirstRunFile();
    void secondRunLeavesTheFileAlone();
    void missingFileGivesDefaults();
    void optionsRoundTrip();
    void unparsableValuesKeepDefaults();
    void windowState_data();
    void windowState();
    void memoSizeWithinTheOfferedRange_data();
    void memoSizeWithinTheOfferedRange();
    void windowKeptOnTheScreen_data();
    void windowKeptOnTheScreen();

private:
    // One folder lives as long as the test object, so every test reuses it. QTemporaryDir removes
    // it when the object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs before every test function. Removing the file gives each test a missing settings file to
// start from, which missingFileGivesDefaults and the new-file rows of windowState rely on.
void TestSettingsKeys::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"UmamiLedger.ini"_qs);
    QFile::remove(m_path);
}

// Writing the main window keys with the window maximised, then the default options, must give
// exactly the fixture. The order of the two writes sets the order of the sections in a new file.
void TestSettingsKeys::firstRunWritesTheFixture()
{
    TIniFile ini(m_path);
    TMainWindowKeys keys;
    keys.CookPanelWidth = 370; // the panel's minimum width lifts the designed 361
    QVERIFY(WriteMainWindowKeys(ini, keys, WindowShowState::Maximized));
    QVERIFY(WriteOptions(ini, TOptions()));
    const QByteArray expected = fileBytes(kFixture);
    // Without this check, a missing fixture and a file that failed to be written would both give
    // empty arrays and compare equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(fileBytes(m_path), expected);
}

void TestSettingsKeys::readingTheFirstRunFile()
{
    QVERIFY(QFile::copy(kFixture, m_path));
    TIniFile ini(m_path);
    TOptions read;
    // Cleared so that matching the default title afterwards proves the title came from the file.
    read.m_TITLENAME.clear();
    ReadOptions(ini, read);

    TOptions expected;
    // Lists read from a file gain a trailing empty entry, so the expected defaults get one too.
    expected.ELEMENT_GROUPLIST = withEmptyLast(expected.ELEMENT_GROUPLIST);
    expected.ELEMENT_TYPELIST = withEmptyLast(expected.ELEMENT_TYPELIST);
    expected.ELEMENT_QUANTITYLIST = withEmptyLast(expected.ELEMENT_QUANTITYLIST);
    expected.m_EMPHASISLIST = withEmptyLast(expected.m_EMPHASISLIST);
    compareOptions(read, expected);
    // Seven with the trailing empty entry, so the default group list in the fixture holds six
    // names.
    QCOMPARE(read.ELEMENT_GROUPLIST.size(), 7);

    TMainWindowKeys keys;
    // Preset to a value the file does not hold, so reading 2 (the value written for a maximised
    // window) shows that the key was read.
    keys.WindowState = 0;
    ReadMainWindowKeys(ini, keys);
    QCOMPARE(keys.WindowState, 2);
    QCOMPARE(keys.CookPanelWidth, 370);
    QCOMPARE(keys.Width, 800);
    QCOMPARE(keys.Height, 600);
    QCOMPARE(keys.ViewStyle, 0);
}

void TestSettingsKeys::secondRunLeavesTheFileAlone()
{
    QVERIFY(QFile::copy(kFixture, m_path));
    // Makes the copy writable by its owner whatever the fixture's permissions are, so the
    // write-back below can succeed.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    TIniFile ini(m_path);
    TOptions options;
    ReadOptions(ini, options);
    TMainWindowKeys keys;
    ReadMainWindowKeys(ini, keys);
    QVERIFY(WriteMainWindowKeys(ini, keys, WindowShowState::Maximized));
    QVERIFY(WriteOptions(ini, options));
    // Reading and then writing unchanged values must leave every byte as it was, including the
    // order of keys and the format of values.
    QCOMPARE(fileBytes(m_path), fileBytes(kFixture));
}

void TestSettingsKeys::missingFileGivesDefaults()
{
    TIniFile ini(m_path);
    // Starting from values that all differ from the defaults shows that reading sets every field
    // even when its key is absent, instead of leaving the field untouched.
    TOptions read = changedOptions();
    ReadOptions(ini, read);
    compareOptions(read, TOptions());
    // No trailing empty entry here: a missing key gives the plain default list, with 12 types and
    // 7 emphasis words.
    QCOMPARE(read.ELEMENT_TYPELIST.size(), 12);
    QCOMPARE(read.m_EMPHASISLIST.size(), 7);

    TMainWindowKeys keys;
    keys.Width = 1;
    keys.OnlyView = true;
    ReadMainWindowKeys(ini, keys);
    QCOMPARE(keys.Width, 800);
    QCOMPARE(keys.OnlyView, false);
    QCOMPARE(keys.CookPanelWidth, 361);
    // Reading alone never creates the file.
    QVERIFY(!QFile::exists(m_path));
}

void TestSettingsKeys::optionsRoundTrip()
{
    TIniFile ini(m_path);
    const TOptions written = changedOptions();
    QVERIFY(WriteOptions(ini, written));
    TOptions read;
    ReadOptions(ini, read);

    TOptions expected = written;
    expected.ELEMENT_GROUPLIST = withEmptyLast(expected.ELEMENT_GROUPLIST);
    expected.ELEMENT_TYPELIST = withEmptyLast(expected.ELEMENT_TYPELIST);
    expected.ELEMENT_QUANTITYLIST = withEmptyLast(expected.ELEMENT_QUANTITYLIST);
    expected.m_EMPHASISLIST = withEmptyLast(expected.m_EMPHASISLIST);
    compareOptions(read, expected);

    const QByteArray bytes = fileBytes(m_path);
    // The colour is written as "$" and eight hex digits, so 0x00123456 gives "$00123456", between
    // CRLF line ends.
    QVERIFY(bytes.contains("\r\nCOLOR=$00123456\r\n"));
    // Checking the raw bytes pins down the encoding used for non-ASCII values in the file.
    QVERIFY(bytes.contains("\r\nPAPERSIZE=\x83\x6E\x83\x4B\x83\x4C\r\n")); // ハガキ
}

void TestSettingsKeys::unparsableValuesKeepDefaults()
{
    // One bad value of each kind: a colour word, a boolean word, a quoted number, a non-numeric
    // size, an empty list and a space-separated list.
    QVERIFY(putFile(m_path, "[EMPHASIS]\r\nCOLOR=purple\r\nUSE=yes\r\n"
                            "[PRINT]\r\nTYPE=\"9\"\r\nFONTSIZE=big\r\n"
                            "[COOKELEMENT]\r\nGROUP=\r\nTYPE=a b\r\n"));
    TIniFile ini(m_path);
    TOptions o;
    ReadOptions(ini, o);
    // A value that does not parse leaves the default: "purple" keeps clBlue, "yes" keeps true and
    // "big" keeps font size 9.
    QCOMPARE(o.m_EMPHASISCOLOR, clBlue);
    QCOMPARE(o.m_USE_EMPHASIS, true);
    QCOMPARE(o.m_PRINT_TYPE, 9); // parses; range checks belong to the users of the field
    QCOMPARE(o.m_PRINT_FONTSIZE, 9);
    QCOMPARE(o.ELEMENT_GROUPLIST, QStringList()); // present but empty is an empty list
    // List values are split at spaces, so "a b" gives two entries; unlike a written list, no empty
    // entry follows.
    QCOMPARE(o.ELEMENT_TYPELIST, (QStringList{u"a"_qs, u"b"_qs}));
}

// Each row gives the file before writing, the window state passed in and the FORM section expected
// afterwards.
void TestSettingsKeys::windowState_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("form");

    // A file as left by an earlier run with a normal window (state 1) at 10, 20 sized 300 by 200.
    const QByteArray old = "[FORM]\r\nLEFT=10\r\nTOP=20\r\nWIDTH=300\r\nHEIGHT=200\r\nWINDOWSTATE=1\r\n";
    // A minimised window leaves the existing FORM section exactly as it was.
    QTest::newRow("minimised writes nothing under FORM")
        << old << int(WindowShowState::Minimized) << old;
    // A maximised window writes state 2 but keeps the old 10, 20, 300, 200 instead of the keys' 5,
    // 6, 700, 500.
    QTest::newRow("maximised keeps the old position")
        << old << int(WindowShowState::Maximized)
        << QByteArray("[FORM]\r\nLEFT=10\r\nTOP=20\r\nWIDTH=300\r\nHEIGHT=200\r\nWINDOWSTATE=2\r\n");
    QTest::newRow("normal writes the position")
        << old << int(WindowShowState::Normal)
        << QByteArray("[FORM]\r\nLEFT=5\r\nTOP=6\r\nWIDTH=700\r\nHEIGHT=500\r\nWINDOWSTATE=1\r\n");
    // In a new file WINDOWSTATE comes before the position keys, because that is the order they are
    // written in.
    QTest::newRow("normal into a new file: state first")
        << QByteArray() << int(WindowShowState::Normal)
        << QByteArray("[FORM]\r\nWINDOWSTATE=1\r\nLEFT=5\r\nTOP=6\r\nWIDTH=700\r\nHEIGHT=500\r\n");
    QTest::newRow("minimised into a new file: no FORM section")
        << QByteArray() << int(WindowShowState::Minimized) << QByteArray();
}

void TestSettingsKeys::windowState()
{
    QFETCH(QByteArray, before);
    QFETCH(int, state);
    QFETCH(QByteArray, form);

    // The new-file rows pass a null array, so no file exists before writing.
    if (!before.isNull())
        QVERIFY(putFile(m_path, before));
    TIniFile ini(m_path);
    TMainWindowKeys keys;
    keys.Left = 5;
    keys.Top = 6;
    keys.Width = 700;
    keys.Height = 500;
    keys.WordWrap = true;
    keys.FontSize = -2;
    QVERIFY(WriteMainWindowKeys(ini, keys, WindowShowState(state)));

    // The sections written besides FORM: word wrap and font size come from the keys set above, and
    // the rest are defaults (361, 225, 178, view style 0, reference mode off).
    const QByteArray rest = "[RECIPEINFORMATION]\r\nWORDWRAP=1\r\n"
                            "[COOKPANEL]\r\nWIDTH=361\r\n"
                            "[SUBPANEL]\r\nHEIGHT=225\r\n"
                            "[PICTUREPANEL]\r\nWIDTH=178\r\n"
                            "[LIST]\r\nVEIWSTYLE=0\r\n"
                            "[FONT]\r\nSIZE=-2\r\n"
                            "[MODE]\r\nONLYVIEW=0\r\n";
    // In a new file FORM lands after RECIPEINFORMATION, its place in the write order, so form is
    // spliced in before COOKPANEL. In an existing file FORM was already first and the other
    // sections are appended after it.
    if (before.isNull()) {
        // A new file holds the keys in the order they were written.
        const qsizetype cut = rest.indexOf("[COOKPANEL]");
        QCOMPARE(fileBytes(m_path), rest.left(cut) + form + rest.mid(cut));
    } else {
        QCOMPARE(fileBytes(m_path), form + rest);
    }
}

// Each row gives the value stored for both HEIGHT and WIDTH and the size expected after reading;
// the range goes from 50 to 1500.
void TestSettingsKeys::memoSizeWithinTheOfferedRange_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("size");
    QTest::newRow("a choice") << QByteArray("800") << 800;
    QTest::newRow("no choice but in range") << QByteArray("250") << 250;
    // 100000 is cut down to the top of the range, 1500.
    QTest::newRow("far too large") << QByteArray("100000") << 1500;
    // 3 and -500 are both raised to the bottom of the range, 50.
    QTest::newRow("too small") << QByteArray("3") << 50;
    QTest::newRow("negative") << QByteArray("-500") << 50;
}

void TestSettingsKeys::memoSizeWithinTheOfferedRange()
{
    // A memo canvas of this size is made at every opening of a recipe: a
    // value the options dialog cannot offer is brought into its range.
    QFETCH(QByteArray, value);
    QFETCH(int, size);
    // The same value goes into both keys, so one row checks both limits.
    QVERIFY(putFile(m_path, "[DRAWMEMO]\r\nHEIGHT=" + value + "\r\nWIDTH=" + value + "\r\n"));
    TIniFile ini(m_path);
    TOptions o;
    ReadOptions(ini, o);
    QCOMPARE(o.m_DRAWMEMO_HEIGHT, size);
    QCOMPARE(o.m_DRAWMEMO_WIDTH, size);
}

void TestSettingsKeys::windowKeptOnTheScreen_data()
{
    // Stored left, top, width, height and pane size, then what is used.
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<int>("paneShown");
    // A screen of 1280 by 1000 from (0, 24); the window is at least 800 by 600.
    QTest::newRow("fits") << QList<int>{10, 40, 900, 700, 361} << QRect(10, 40, 900, 700) << 361;
    // Positions far off the top-left are moved to the corner of the available area, (0, 24).
    QTest::newRow("far left and above") << QList<int>{-100000, -100000, 900, 700, 361} << QRect(0, 24, 900, 700)
                                        << 361;
    // The right edge 1000 + 900 = 1900 passes 1280, so left becomes 1280 - 900 = 380. The bottom
    // 500 + 700 = 1200 passes 24 + 1000 = 1024, so top becomes 1024 - 700 = 324.
    QTest::newRow("hanging off the right") << QList<int>{1000, 500, 900, 700, 361} << QRect(380, 324, 900, 700)
                                           << 361;
    // Every value is INT_MAX: the window is cut to the whole area and placed at its corner. The
    // sub panel is limited to the height, 1000, and the cook panel to the width, 1280.
    QTest::newRow("past what an int sum holds")
        << QList<int>{2147483647, 2147483647, 2147483647, 2147483647, 2147483647} << QRect(0, 24, 1280, 1000) << 1000;
    // Width 10 and height -4 rise to the 800 by 600 minimum, and a negative pane size becomes 0.
    QTest::newRow("smaller than the minimum") << QList<int>{5, 30, 10, -4, -7} << QRect(5, 30, 800, 600) << 0;
}

void TestSettingsKeys::windowKeptOnTheScreen()
{
    QFETCH(QList<int>, stored);
    QFETCH(QRect, shown);
    QFETCH(int, paneShown);
    TMainWindowKeys keys;
    keys.Left = stored[0];
    keys.Top = stored[1];
    keys.Width = stored[2];
    keys.Height = stored[3];
    // The one stored pane value seeds all three pane sizes.
    keys.CookPanelWidth = stored[4];
    keys.SubPanelHeight = stored[4];
    keys.PicturePanelWidth = stored[4];
    // The screen area and minimum size are the ones the row comment describes.
    FitOnScreen(keys, QRect(0, 24, 1280, 1000), QSize(800, 600));
    QCOMPARE(QRect(keys.Left, keys.Top, keys.Width, keys.Height), shown);
    // Pane sizes stay within the window.
    QCOMPARE(keys.SubPanelHeight, paneShown);
    // The cook panel width is limited to the range from 0 to the window width: INT_MAX gives 1280
    // and -7 gives 0.
    QCOMPARE(keys.CookPanelWidth, qMin(qMax(stored[4], 0), shown.width()));
    QCOMPARE(keys.PicturePanelWidth, keys.CookPanelWidth);
}

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
