// Column counting, full-width digits and lining lines up on a separator.
#include "editing/texttools.h"

#include <QtTest>

class TestTextTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnWidth_data();
    void columnWidth();
    void fullWidthDigits();
    void align_data();
    void align();
};

// Full-width characters count two columns, half-width ones one. "塩：大さじ" is five full-width
// characters, so 10; "A４ｱ" is 1 + 2 + 1 = 4; the emoji row counts 1.
void TestTextTools::columnWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::newRow("ascii") << u"salt:"_qs << 5;
    QTest::newRow("full-width") << u"塩：大さじ"_qs << 10;
    QTest::newRow("half-width katakana") << u"ｻﾑﾈｲﾙ"_qs << 5;
    QTest::newRow("mixed") << u"A４ｱ"_qs << 4;
    QTest::newRow("no Shift_JIS form") << u"😀"_qs << 1;
    QTest::newRow("empty") << QString() << 0;
}

void TestTextTools::columnWidth()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QCOMPARE(ColumnWidth(text), columns);
}

void TestTextTools::fullWidthDigits()
{
    // Only digits turn into ASCII; full-width letters such as ｍｌ and ｇ stay as they are, and so
    // does the blank before the last ９.
    QCOMPARE(FullWidthDigitsToAscii(u"水２００ｍｌ、砂糖１０ｇ ９"_qs), u"水200ｍｌ、砂糖10ｇ 9"_qs);
}

void TestTextTools::align_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("result");
    // Style 1 pads with blanks, style 2 replaces the separator with dots. "changed" lists the
    // indexes of lines whose text differs afterwards.
    QTest::addColumn<QList<int>>("changed");

    const QStringList salt = {u"salt:1"_qs, u"sugar:2"_qs};
    // "salt" is 4 columns and "sugar" 5, so salt gets one blank and sugar stays as it is.
    QTest::newRow("plain") << salt << u":"_qs << 1 << QStringList{u"salt :1"_qs, u"sugar:2"_qs} << QList<int>{0};
    // The dots fill the gap plus the separator's own columns: salt has 1 + 1 = 2, sugar 0 + 1 = 1.
    // Both lines change.
    QTest::newRow("leaders") << salt << u":"_qs << 2 << QStringList{u"salt .. 1"_qs, u"sugar . 2"_qs}
                             << QList<int>{0, 1};
    // Full-width text counts two columns a character.
    const QStringList japanese = {u"塩：少々"_qs, u"しょうゆ：大さじ1"_qs, u"水なし"_qs};
    // 塩 is 2 columns and しょうゆ 8, so 塩 gets six blanks. 水なし has no separator and is left out.
    QTest::newRow("full-width plain") << japanese << u"："_qs << 1
                                      << QStringList{u"塩      ：少々"_qs, u"しょうゆ：大さじ1"_qs, u"水なし"_qs}
                                      << QList<int>{0};
    // "：" is two columns wide, so 塩 gets 6 + 2 = 8 dots and しょうゆ gets 0 + 2 = 2.
    QTest::newRow("full-width leaders")
        << japanese << u"："_qs << 2
        << QStringList{u"塩 ........ 少々"_qs, u"しょうゆ .. 大さじ1"_qs, u"水なし"_qs} << QList<int>{0, 1};
    // The first occurrence counts; only it turns into dots.
    QTest::newRow("twice in a line") << QStringList{u"a:b:c"_qs, u"abc:d"_qs} << u":"_qs << 2
                                     << QStringList{u"a ... b:c"_qs, u"abc . d"_qs} << QList<int>{0, 1};
    // A blank separator: the blank of the line turns into a dot, not the one put before it.
    QTest::newRow("blank separator") << QStringList{u"ab 1"_qs, u"abcd 2"_qs} << u" "_qs << 2
                                     << QStringList{u"ab ... 1"_qs, u"abcd . 2"_qs} << QList<int>{0, 1};
    const QString far = QString(44, u'x') + u":1"_qs;
    QTest::newRow("column 40 caps plain")
        << QStringList{u"a:1"_qs, far} << u":"_qs << 1 << QStringList{QString(38, u' ').prepend(u'a') + u":1"_qs, far}
        << QList<int>{0};
    QTest::newRow("column 40 caps leaders")
        << QStringList{u"a:1"_qs, far} << u":"_qs << 2
        << QStringList{u"a "_qs + QString(38, u'.') + u". 1"_qs, QString(44, u'x') + u" . 1"_qs} << QList<int>{0, 1};
    // A separator that spans a line break matches no single line, so nothing changes.
    QTest::newRow("separator across lines finds nothing")
        << salt << u":1\u2029s"_qs << 1 << salt << QList<int>();
    // Only "aaxb" has a lowercase "x". A single line with the separator is already in line with
    // itself, so nothing changes.
    QTest::newRow("case matters") << QStringList{u"aXb"_qs, u"aaxb"_qs} << u"x"_qs << 1
                                  << QStringList{u"aXb"_qs, u"aaxb"_qs} << QList<int>();
}

void TestTextTools::align()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, separator);
    QFETCH(int, style);
    QFETCH(QStringList, result);
    QFETCH(QList<int>, changed);
    const TextAlign::Result r = TextAlign::Align(lines, separator, TextAlign::Style(style));
    QCOMPARE(r.lines, result);
    QCOMPARE(r.changed, changed);
}

QTEST_GUILESS_MAIN(TestTextTools)
#include "tst_texttools.moc"
