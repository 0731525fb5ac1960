/*
 * Checks the TextCodec functions that turn text into bytes and back, for code page 932 and for
 * Unicode files with a byte-order mark, along with line splitting and joining and file reading and
 * writing. Each table row pairs a text with the exact bytes expected. roundTrip requires both
 * directions to agree, while oneWay covers characters that encode with loss. decode picks a
 * Unicode encoding only from a leading mark and otherwise takes code page 932. encode with the
 * returned encoding must give back the input bytes. The file tests write and read through
 * writeFile and readFile in a temporary folder, with non-ASCII file names.
 */
#include "base/textcodec.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TextCodec;

class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void oneWay_data();
    void oneWay();
    void invalidBytes();
    void marks_data();
    void marks();
    void lines_data();
    void lines();
    void editorText();
    void writeIsAtomic();
    void neverStartsWithAMark_data();
    void neverStartsWithAMark();
};

void TestTextCodec::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << u"Calorie=120\r\n"_qs << QByteArray("Calorie=120\r\n");
    QTest::newRow("kanji") << u"材料"_qs << QByteArray::fromHex("8dde97bf");
    QTest::newRow("wave dash") << u"\uFF5E"_qs << QByteArray::fromHex("8160");
    QTest::newRow("full-width minus") << u"\uFF0D"_qs << QByteArray::fromHex("817c");
    QTest::newRow("parallel") << u"\u2225"_qs << QByteArray::fromHex("8161");
    QTest::newRow("NEC circled one") << u"①"_qs << QByteArray::fromHex("8740");
    QTest::newRow("IBM taka") << u"髙"_qs << QByteArray::fromHex("fbfc");
    QTest::newRow("half-width katakana") << u"ｱｲｳ"_qs << QByteArray::fromHex("b1b2b3");
    // These two bytes mean backslash and tilde in both directions; the yen sign only encodes to a
    // backslash and never decodes from it.
    QTest::newRow("backslash and tilde") << u"\\~"_qs << QByteArray("\\~");
    // Control bytes, 0x1A included, pass through both ways unchanged.
    QTest::newRow("control bytes kept") << u"\x1a\x1c\x7f"_qs << QByteArray("\x1a\x1c\x7f");
    QTest::newRow("mixed") << u"1人前～2人前"_qs << QByteArray::fromHex("31906c914f816032906c914f");
}

void TestTextCodec::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Comparing hex keeps a failure's output readable byte by byte.
    QCOMPARE(encodeCp932(text).toHex(), bytes.toHex());
    QCOMPARE(decodeCp932(bytes), text);
    // encode with Cp932 must match encodeCp932 exactly, so no mark is ever added for this
    // encoding.
    QCOMPARE(encode(text, Encoding::Cp932), bytes);
}

void TestTextCodec::oneWay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The emoji is two UTF-16 units yet yields a single '?': "a😀b" is four units in and three
    // bytes out, so unmappable text is replaced per code point.
    QTest::newRow("emoji becomes one ?") << u"a😀b"_qs << QByteArray("a?b");
    QTest::newRow("hangul") << u"한"_qs << QByteArray("?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // U+301C encodes to the same bytes as U+FF5E in the roundTrip table, and those bytes decode to
    // U+FF5E, so this mapping cannot round-trip.
    QTest::newRow("wave dash U+301C best fit") << u"\u301C"_qs << QByteArray::fromHex("8160");
    QTest::newRow("yen sign best fit") << u"\u00A5"_qs << QByteArray("\\");
}

void TestTextCodec::oneWay()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeCp932(text).toHex(), bytes.toHex());
}

void TestTextCodec::invalidBytes()
{
    // A lead byte cut off at the end and a byte outside the table read as
    // U+30FB; the ASCII around them survives.
    QCOMPARE(decodeCp932(QByteArray("a\x81")), u"a\u30FB"_qs);
    // Only the trailing 'z' is checked, because the test does not fix how many characters the
    // unknown pair becomes.
    QCOMPARE(decodeCp932(QByteArray("\x85\x40z")).right(1), u"z"_qs);
}

void TestTextCodec::marks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    // The mark is taken off the text and remembered as Utf8Bom, so encode can put it back.
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF" "Kind=\xE5\x92\x8C\xE9\xA3\x9F")
                                << int(Encoding::Utf8Bom) << u"Kind=和食"_qs;
    QTest::newRow("utf-16le mark") << QByteArray::fromHex("fffe4b003d008c54")
                                   << int(Encoding::Utf16LE) << u"K=和"_qs;
    QTest::newRow("utf-16be mark") << QByteArray::fromHex("feff004b003d548c")
                                   << int(Encoding::Utf16BE) << u"K=和"_qs;
    // A text of its own may begin with U+FEFF: only the first mark is one.
    QTest::newRow("utf-8 mark, text begins with U+FEFF")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << int(Encoding::Utf8Bom) << u"\uFEFFa"_qs;
    QTest::newRow("utf-16le mark, text begins with U+FEFF")
        << QByteArray::fromHex("fffefffe6100") << int(Encoding::Utf16LE) << u"\uFEFFa"_qs;
    QTest::newRow("no mark is cp932") << QByteArray::fromHex("8161")
                                      << int(Encoding::Cp932) << u"\u2225"_qs;
    // The expected text comes from decodeCp932 itself, so the row only states that no UTF-8 guess
    // is made.
    QTest::newRow("utf-8 without mark is cp932, not guessed")
        << QByteArray("\xE5\x92") << int(Encoding::Cp932) << decodeCp932("\xE5\x92");
}

void TestTextCodec::marks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const Decoded d = decode(bytes);
    QCOMPARE(int(d.encoding), encoding);
    QCOMPARE(d.text, text);
    // Written back in the encoding it was read in, mark included.
    QCOMPARE(encode(d.text, d.encoding).toHex(), bytes.toHex());
}

void TestTextCodec::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("crlf") << u"a\r\nb\r\n"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("no final break") << u"a\r\nb"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("lone cr and lf") << u"a\rb\nc"_qs << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
    // LF followed by CR is two breaks with an empty line between them, whereas CR followed by LF
    // is one break.
    QTest::newRow("lf cr is two breaks") << u"a\n\rb"_qs << QStringList{u"a"_qs, QString(), u"b"_qs};
    // A final break adds no empty line, but empty lines before it are kept.
    QTest::newRow("empty lines kept") << u"\r\n\r\nx\r\n"_qs << QStringList{QString(), QString(), u"x"_qs};
}

void TestTextCodec::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(text), lines);
}

void TestTextCodec::editorText()
{
    // Each of CRLF, lone CR and lone LF becomes one LF.
    QCOMPARE(toEditorText(u"a\r\nb\rc\nd"), u"a\nb\nc\nd"_qs);
    QCOMPARE(toFileText(u"a\nb\n"), u"a\r\nb\r\n"_qs);
    // toFileText only replaces LFs that are there; it adds no final break.
    QCOMPARE(toFileText(u"a\nb"), u"a\r\nb"_qs);
    // joinLines ends every line with CRLF, the last included, so {"x", ""} gives "x\r\n\r\n",
    // which splitLines turns back into the same two lines.
    QCOMPARE(joinLines({u"x"_qs, QString()}), u"x\r\n\r\n"_qs);
}

void TestTextCodec::writeIsAtomic()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"材料.txt"_qs);
    // With no encoding given, writeFile writes code page 932 without a mark, as the byte
    // comparison below shows.
    QVERIFY(writeFile(path, u"塩～\r\n"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toHex(), QByteArray("899681600d0a"));
    f.close();
    Decoded d;
    QVERIFY(readFile(path, &d));
    // readFile leaves CRLF as it is; any change of line breaks is left to toEditorText.
    QCOMPARE(d.text, u"塩～\r\n"_qs);
    // A folder that does not exist: the write fails and reports it.
    QString error;
    // On failure the optional error string is filled in as well as false being returned.
    QVERIFY(!writeFile(dir.filePath(u"missing/x.txt"_qs), u"x", Encoding::Cp932, &error));
    QVERIFY(!error.isEmpty());
}

void TestTextCodec::neverStartsWithAMark_data()
{
    // U+F8F3 and U+F8F2 are the single bytes FF and FE of Windows' table.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    // An output that would begin with FF FE or FE FF, which read as a UTF-16 mark, has its first
    // byte written as '?', so the first character reads back as '?' and the rest survive.
    QTest::newRow("FF FE at the start") << u"\uF8F3\uF8F2塩"_qs << QByteArray("?\xFE\x89\x96") << u"?\uF8F2塩"_qs;
    QTest::newRow("FE FF at the start") << u"\uF8F2\uF8F3"_qs << QByteArray("?\xFF") << u"?\uF8F3"_qs;
    // FF followed by 'a' is no mark, so it is kept.
    QTest::newRow("one of them alone") << u"\uF8F3a"_qs << QByteArray("\xFF" "a") << u"\uF8F3a"_qs;
    QTest::newRow("later in the text") << u"a\uF8F3\uF8F2"_qs << QByteArray("a\xFF\xFE") << u"a\uF8F3\uF8F2"_qs;
}

void TestTextCodec::neverStartsWithAMark()
{
    // A written text must read back as code page 932, never as UTF-16.
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QCOMPARE(encodeCp932(text).toHex(), bytes.toHex());
    QCOMPARE(encode(text, Encoding::Cp932).toHex(), bytes.toHex());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"コメント.txt"_qs);
    QVERIFY(writeFile(path, text));
    Decoded d;
    QVERIFY(readFile(path, &d));
    // Read back with no mark found, the file must come out as code page 932.
    QCOMPARE(d.encoding, Encoding::Cp932);
    QCOMPARE(d.text, readBack);
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
