/*
 * Pins how ReadCommaText splits comma text into entries and how StoreListText writes a list back.
 * Outside quotes, reading treats blanks and control characters as separators. It honours double
 * quotes with doubled-quote escapes and gives a trailing empty entry after a final comma. Storing
 * writes each non-empty entry raw, followed by a comma. The store test also reads its own output
 * back to check that the two functions agree.
 */
#include "base/commatext.h"

#include <QtTest>

class TestCommaText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void store_data();
    void store();
};

void TestCommaText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // A final comma gives one more entry, which is empty, so stored lists read back ending in it.
    QTest::newRow("stored default groups end in an empty entry")
        << u"1-1,1-2,1-3,2-1,2-2,2-3,"_qs
        << QStringList{u"1-1"_qs, u"1-2"_qs, u"1-3"_qs, u"2-1"_qs, u"2-2"_qs, u"2-3"_qs,
                       QString()};
    QTest::newRow("default text without final comma")
        << u"1人前,2人前"_qs << QStringList{u"1人前"_qs, u"2人前"_qs};
    // Outside quotes an ASCII blank ends an entry just as a comma does, so "a b," gives three
    // entries.
    QTest::newRow("a blank splits an entry") << u"a b,"_qs
                                             << QStringList{u"a"_qs, u"b"_qs, QString()};
    // Blanks right beside a comma do not add empty entries.
    QTest::newRow("blanks around the comma") << u"a , b"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("leading blanks and controls")
        << u" \t\x01\x1f a,b"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("control character ends an entry")
        << u"a\x01" "b"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("quoted entry keeps blanks and commas")
        << u"\"a b,c\",d"_qs << QStringList{u"a b,c"_qs, u"d"_qs};
    QTest::newRow("doubled quote inside quotes")
        << u"\"say \"\"hi\"\"\","_qs << QStringList{u"say \"hi\""_qs, QString()};
    QTest::newRow("text straight after a closing quote starts a new entry")
        << u"\"ab\"cd"_qs << QStringList{u"ab"_qs, u"cd"_qs};
    QTest::newRow("unterminated quote runs to the end")
        << u"x,\"abc"_qs << QStringList{u"x"_qs, u"abc"_qs};
    QTest::newRow("two commas make an empty entry")
        << u"a,,b"_qs << QStringList{u"a"_qs, QString(), u"b"_qs};
    // A comma followed only by blanks adds no empty entry, unlike a comma at the very end.
    QTest::newRow("comma not last: no empty entry") << u"a, "_qs << QStringList{u"a"_qs};
    // A lone comma gives two empty entries, one before it and one after it.
    QTest::newRow("only a comma") << u","_qs << QStringList{QString(), QString()};
    QTest::newRow("empty") << QString() << QStringList();
    // Empty or all-blank text gives an empty list, not a list with one empty entry.
    QTest::newRow("only blanks") << u"   "_qs << QStringList();
    QTest::newRow("Japanese entries")
        << u"グラム,大さじ,小さじ,"_qs
        << QStringList{u"グラム"_qs, u"大さじ"_qs, u"小さじ"_qs, QString()};
    // Only ASCII blanks and control characters separate entries; U+3000 stays inside the entry.
    QTest::newRow("ideographic space is no separator")
        << u"大さじ　1"_qs << QStringList{u"大さじ　1"_qs};
}

void TestCommaText::read()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(ReadCommaText(text), entries);
}

void TestCommaText::store_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");

    QTest::newRow("each entry followed by a comma")
        << QStringList{u"1-1"_qs, u"1-2"_qs} << u"1-1,1-2,"_qs;
    QTest::newRow("empty entries are dropped")
        << QStringList{QString(), u"a"_qs, QString(), u"b"_qs, QString()} << u"a,b,"_qs;
    QTest::newRow("nothing") << QStringList() << QString();
    QTest::newRow("only empty") << QStringList{QString()} << QString();
    // StoreListText never quotes, so entries with blanks or quotes would not read back unchanged.
    QTest::newRow("written raw, no quoting") << QStringList{u"a b"_qs, u"c\"d"_qs}
                                             << u"a b,c\"d,"_qs;
}

void TestCommaText::store()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QCOMPARE(StoreListText(entries), text);
    // What was stored reads back as the non-empty entries plus one empty
    // last entry (blank-free entries only).
    if (!text.contains(u' ') && !text.contains(u'"')) {
        QStringList expected = entries;
        expected.removeAll(QString());
        // An empty list stores as empty text, which reads back as no entries, so no trailing empty
        // entry is expected in that case.
        if (!expected.isEmpty())
            expected.append(QString());
        QCOMPARE(ReadCommaText(text), expected);
    }
}

QTEST_GUILESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
