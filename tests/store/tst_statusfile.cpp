/*
 * Tests TStatusFile, the reader and editor of key=value text: case-free lookups, integer parsing
 * with a default, edits that keep unrelated lines, and loading and saving in the file's own
 * encoding. Text enters through setText or load and is split into lines at CR LF, a lone CR or a
 * lone LF. A key is everything before a line's first '=', and the first matching line wins. toText
 * and save end every line with CR LF. The static lookUp, which scans raw text for several keys in
 * one pass, is held to the same cases.
 */
#include "store/statusfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using TextCodec::Encoding;

class TestStatusFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void intValue_data();
    void intValue();
    void edit_data();
    void edit();
    void writeBack_data();
    void writeBack();
    void loadFailureKeepsContent();
};

void TestStatusFile::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    QTest::newRow("key without case") << u"kind=主菜\r\n"_qs << u"Kind"_qs << true << u"主菜"_qs;
    QTest::newRow("first line wins") << u"Kind=A\r\nKIND=B\r\n"_qs << u"kind"_qs << true << u"A"_qs;
    QTest::newRow("= inside the value")
        << u"WorkTime=a=b=c\r\n"_qs << u"WorkTime"_qs << true << u"a=b=c"_qs;
    // A line without '=' holds no key, even when its whole text equals the key.
    QTest::newRow("line without = skipped")
        << u"Kind\r\nKind=x\r\n"_qs << u"Kind"_qs << true << u"x"_qs;
    // The key ends at the first '=', so a key containing '=' can never be found.
    QTest::newRow("key ends at the first =")
        << u"Ki=nd=x\r\n"_qs << u"Ki=nd"_qs << false << QString();
    QTest::newRow("key before the first =")
        << u"Ki=nd=x\r\n"_qs << u"Ki"_qs << true << u"nd=x"_qs;
    QTest::newRow("missing") << u"Kind=a\r\n"_qs << u"Salt"_qs << false << QString();
    // An empty value still counts for hasKey, while value returns the same empty string as for a
    // missing key; only hasKey tells the two apart.
    QTest::newRow("empty value is present") << u"Kind=\r\n"_qs << u"Kind"_qs << true << QString();
    // Nothing is trimmed: the key here is "Kind " with its blank.
    QTest::newRow("blank is part of the key")
        << u"Kind =x\r\n"_qs << u"Kind"_qs << false << QString();
    // CR and LF each end a line on their own, giving three lines here.
    QTest::newRow("lone CR ends a line")
        << u"Icon=3\rKind=a\nSalt=1"_qs << u"Kind"_qs << true << u"a"_qs;
    QTest::newRow("last line without break") << u"Icon=3\r\nSalt=1"_qs << u"salt"_qs << true << u"1"_qs;
    QTest::newRow("value keeps blanks") << u"Amount= 2人前 \r\n"_qs << u"Amount"_qs << true
                                        << u" 2人前 "_qs;
}

void TestStatusFile::lookup()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);

    TStatusFile status;
    status.setText(text);
    QCOMPARE(status.hasKey(key), present);
    QCOMPARE(status.value(key), value);

    // The one-pass reader of the catalogue must agree with the line list.
    const QString keys[] = {u"Other"_qs, key, key};
    QString values[3] = {u"stale"_qs, u"stale"_qs, u"stale"_qs};
    TStatusFile::lookUp(text, keys, values, 3);
    QCOMPARE(values[1], value);
    QCOMPARE(values[2], value);
    QCOMPARE(values[0], status.value(u"Other"_qs));
}

void TestStatusFile::intValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("digits") << u"NiceValue=3"_qs << 3;
    QTest::newRow("zero is a value") << u"NiceValue=0"_qs << 0;
    // Every failing row gives the default -7 passed below: a word, an empty value, blanks, a
    // decimal point, hex, a full-width digit and a bare sign.
    QTest::newRow("word") << u"NiceValue=abc"_qs << -7;
    QTest::newRow("empty") << u"NiceValue="_qs << -7;
    QTest::newRow("missing") << u"Kind=3"_qs << -7;
    // A leading + is accepted.
    QTest::newRow("signs") << u"NiceValue=+5"_qs << 5;
    QTest::newRow("negative") << u"NiceValue=-2"_qs << -2;
    QTest::newRow("sign alone") << u"NiceValue=-"_qs << -7;
    QTest::newRow("leading blank") << u"NiceValue= 3"_qs << -7;
    QTest::newRow("trailing blank") << u"NiceValue=3 "_qs << -7;
    QTest::newRow("decimal point") << u"NiceValue=1.5"_qs << -7;
    QTest::newRow("hex") << u"NiceValue=0x10"_qs << -7;
    QTest::newRow("full-width digit") << u"NiceValue=３"_qs << -7;
    // The int limits themselves parse; one past the maximum and longer digit strings give the
    // default instead of wrapping.
    QTest::newRow("largest") << u"NiceValue=2147483647"_qs << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << u"NiceValue=-2147483648"_qs << std::numeric_limits<int>::min();
    QTest::newRow("too large") << u"NiceValue=2147483648"_qs << -7;
    QTest::newRow("far too large") << u"NiceValue=99999999999999999999"_qs << -7;
}

void TestStatusFile::intValue()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    TStatusFile status;
    status.setText(text);
    // The key is lower case to check the case-free lookup as well.
    QCOMPARE(status.intValue(u"nicevalue"_qs, -7), expected);
}

void TestStatusFile::edit_data()
{
    QTest::addColumn<QString>("before");
    // Pairs of key and value, applied in order.
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("after");

    // Only the value is replaced; the line keeps the key as spelled in the file (icon), not as
    // passed (Icon).
    QTest::newRow("changed in place, key spelling kept")
        << u"icon=1\r\nKind=a\r\n"_qs << QStringList{u"Icon"_qs, u"5"_qs}
        << u"icon=5\r\nKind=a\r\n"_qs;
    QTest::newRow("new key appended")
        << u"Kind=a\r\n"_qs << QStringList{u"Date"_qs, u"2024/01/02"_qs}
        << u"Kind=a\r\nDate=2024/01/02\r\n"_qs;
    // An empty value deletes only the first matching line, so kind=b becomes the line that later
    // lookups find.
    QTest::newRow("empty value removes the first line only")
        << u"Kind=a\r\nX\r\nkind=b\r\n"_qs << QStringList{u"Kind"_qs, QString()}
        << u"X\r\nkind=b\r\n"_qs;
    QTest::newRow("empty value of a missing key writes nothing")
        << u"Kind=a\r\n"_qs << QStringList{u"Salt"_qs, QString()} << u"Kind=a\r\n"_qs;
    // Lines without '=' and the trailing blank line survive an edit in place.
    QTest::newRow("lines without = kept")
        << u"memo\r\nKind=a\r\n\r\n"_qs << QStringList{u"Kind"_qs, u"b"_qs}
        << u"memo\r\nKind=b\r\n\r\n"_qs;
    QTest::newRow("= in a written value")
        << QString() << QStringList{u"WorkTime"_qs, u"a=b"_qs} << u"WorkTime=a=b\r\n"_qs;
    QTest::newRow("only the first of twin keys changes")
        << u"Kind=a\r\nKIND=b\r\n"_qs << QStringList{u"Kind"_qs, u"c"_qs}
        << u"Kind=c\r\nKIND=b\r\n"_qs;
    QTest::newRow("value with = replaced whole")
        << u"WorkTime=a=b\r\n"_qs << QStringList{u"WorkTime"_qs, u"c"_qs} << u"WorkTime=c\r\n"_qs;
    // Mixed line ends and the missing break after the last line all come out as CR LF, and a new
    // key goes after the last line.
    QTest::newRow("every line ends with CR LF")
        << u"Kind=a\rSalt=1\nIcon=2"_qs << QStringList{u"Price"_qs, u"300"_qs}
        << u"Kind=a\r\nSalt=1\r\nIcon=2\r\nPrice=300\r\n"_qs;
    // Kind with an empty value is never added, so three lines come out, in write order.
    QTest::newRow("keys in the order written")
        << QString()
        << QStringList{u"Icon"_qs, u"-1"_qs, u"Kind"_qs, QString(), u"Amount"_qs, u"2人前"_qs,
                       u"Date"_qs, u"2024/05/01"_qs}
        << u"Icon=-1\r\nAmount=2人前\r\nDate=2024/05/01\r\n"_qs;
    QTest::newRow("empty stays empty") << QString() << QStringList() << QString();
}

void TestStatusFile::edit()
{
    QFETCH(QString, before);
    QFETCH(QStringList, writes);
    QFETCH(QString, after);
    TStatusFile status;
    status.setText(before);
    // writes holds key and value pairs; the i + 1 bound skips a trailing key without a value.
    for (qsizetype i = 0; i + 1 < writes.size(); i += 2)
        status.setValue(writes.at(i), writes.at(i + 1));
    QCOMPARE(status.toText(), after);
}

void TestStatusFile::writeBack_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("expected");

    // Three lines, one without '=', and only the Icon value differs between the two texts.
    const QString text = u"Kind=主菜\r\nメモ行\r\nIcon=3\r\n"_qs;
    const QString changed = u"Kind=主菜\r\nメモ行\r\nIcon=7\r\n"_qs;
    // Builds UTF-16 bytes by hand: the byte order mark, then each code unit low byte first for LE
    // or high byte first for BE.
    auto utf16 = [](const QString &s, bool le) {
        QByteArray b = le ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        for (QChar c : s) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            b.append(le ? lo : hi).append(le ? hi : lo);
        }
        return b;
    };
    // The encoding found on load is reported by encoding() and used again by save, mark included,
    // so only the changed digit differs.
    QTest::newRow("UTF-8 keeps its mark")
        << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << int(Encoding::Utf8Bom)
        << QByteArray("\xEF\xBB\xBF") + changed.toUtf8();
    QTest::newRow("UTF-16LE keeps its mark")
        << utf16(text, true) << int(Encoding::Utf16LE) << utf16(changed, true);
    QTest::newRow("UTF-16BE keeps its mark")
        << utf16(text, false) << int(Encoding::Utf16BE) << utf16(changed, false);
    // No mark: code page 932, and CR LF after the last line even when the
    // file had none.
    QTest::newRow("code page 932")
        << QByteArray::fromHex("4b696e643d8ee58dd80d0a8381838283730d0a49636f6e3d33")
        << int(Encoding::Cp932)
        << QByteArray::fromHex("4b696e643d8ee58dd80d0a8381838283730d0a49636f6e3d370d0a");
}

void TestStatusFile::writeBack()
{
    QFETCH(QByteArray, original);
    QFETCH(int, encoding);
    QFETCH(QByteArray, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = tmp.filePath(u"Status.txt"_qs);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    TStatusFile status;
    QString error;
    QVERIFY2(status.load(path, &error), qPrintable(error));
    QCOMPARE(int(status.encoding()), encoding);
    QCOMPARE(status.value(u"Kind"_qs), u"主菜"_qs);
    // lines() counts the line without '=' as well.
    QCOMPARE(status.lines().size(), 3);

    status.setValue(u"Icon"_qs, u"7"_qs);
    QVERIFY2(status.save(path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Hex strings make a mismatch print as readable bytes.
    QCOMPARE(f.readAll().toHex(), expected.toHex());
}

// A failed load must leave the earlier content in place and name the path in its error text.
void TestStatusFile::loadFailureKeepsContent()
{
    QTemporaryDir tmp;
    TStatusFile status;
    status.setText(u"Kind=a\r\n"_qs);
    QString error;
    // The temporary folder is empty, so the file does not exist.
    QVERIFY(!status.load(tmp.filePath(u"nothing.txt"_qs), &error));
    QVERIFY(error.contains(u"nothing.txt"_qs));
    QCOMPARE(status.value(u"Kind"_qs), u"a"_qs);
}

QTEST_GUILESS_MAIN(TestStatusFile)
#include "tst_statusfile.moc"
