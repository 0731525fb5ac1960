// Coding of free text in the data files, the name-field check and Base64.
#include "base/base64.h"
#include "base/datachars.h"

#include <QtTest>

class TestDataCoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replace_data();
    void replace();
    void existingCodeDoesNotRoundTrip();
    void problem_data();
    void problem();
    void encode_data();
    void encode();
    void partialRefused();
    void decode_data();
    void decode();
    void binaryRoundTrip();
};

void TestDataCoding::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coded");
    // Each coded character becomes @#, its decimal code with at least two digits, and a semicolon,
    // as tab becoming @#09; shows.
    QTest::newRow("ampersand") << u"a&b"_qs << u"a@#38;b"_qs;
    QTest::newRow("all nine in order")
        << u"<>[]%*\t\r\n"_qs << u"@#60;@#62;@#91;@#93;@#37;@#42;@#09;@#13;@#10;"_qs;
    // CR and LF are coded only as a CR LF pair; alone, each passes through unchanged.
    QTest::newRow("lone line feed and lone return stay") << u"a\nb\rc"_qs << u"a\nb\rc"_qs;
    QTest::newRow("ampersand before the others") << u"&<"_qs << u"@#38;@#60;"_qs;
    QTest::newRow("Japanese text untouched") << u"砂糖 大さじ1"_qs << u"砂糖 大さじ1"_qs;
    QTest::newRow("at and hash are never coded") << u"@#x"_qs << u"@#x"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestDataCoding::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, coded);
    QCOMPARE(ReplaceDataChars(text, true), coded);
    // Decoding the coded column must give back the original text for every row.
    QCOMPARE(ReplaceDataChars(coded, false), text);
}

void TestDataCoding::existingCodeDoesNotRoundTrip()
{
    // Decoding turns any @#NN; sequence into its character, including one the user typed. Such
    // text therefore changes on a round trip.
    const QString typed = u"x@#60;y"_qs;
    QCOMPARE(ReplaceDataChars(typed, true), typed);
    QCOMPARE(ReplaceDataChars(typed, false), u"x<y"_qs);
}

void TestDataCoding::problem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Only one character is reported, chosen by a fixed character order rather than by position in
    // the text: % comes before *, and < before ].
    QTest::newRow("percent before star") << u"a%b*c"_qs << u"「%」は使用できません."_qs;
    QTest::newRow("ampersand doubled in the message") << u"x&"_qs << u"「&&」は使用できません."_qs;
    QTest::newRow("order is by character, not position") << u"]<"_qs << u"「<」は使用できません."_qs;
    // Tab, CR and LF are coded by ReplaceDataChars but are not reported as problems.
    QTest::newRow("tab and line breaks pass") << u"a\tb\r\n"_qs << QString();
    QTest::newRow("empty passes") << QString() << QString();
}

void TestDataCoding::problem()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(DataCharsProblem(text), message);
}

void TestDataCoding::encode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("f") << QByteArray("f") << u"Zg=="_qs;
    QTest::newRow("fo") << QByteArray("fo") << u"Zm8="_qs;
    QTest::newRow("foo") << QByteArray("foo") << u"Zm9v"_qs;
    QTest::newRow("foob") << QByteArray("foob") << u"Zm9vYg=="_qs;
    QTest::newRow("fooba") << QByteArray("fooba") << u"Zm9vYmE="_qs;
    QTest::newRow("foobar") << QByteArray("foobar") << u"Zm9vYmFy"_qs;
    QTest::newRow("high bytes use + and /") << QByteArray("\xfb\xff\xbf", 3) << u"+/+/"_qs;
}

void TestDataCoding::encode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QString dest;
    qsizetype count = -1;
    // The fourth argument allows a final group shorter than three bytes. count receives the number
    // of characters written.
    QVERIFY(Base64Encode(bytes, bytes.size(), dest, true, count));
    QCOMPARE(dest, text);
    QCOMPARE(count, text.size());
}

void TestDataCoding::partialRefused()
{
    QString dest = u"kept"_qs;
    qsizetype count = 7;
    // With that flag false, two bytes (not a multiple of three) are refused, and neither dest nor
    // count is touched.
    QVERIFY(!Base64Encode(QByteArray("fo"), 2, dest, false, count));
    QCOMPARE(dest, u"kept"_qs);
    QCOMPARE(count, qsizetype(7));
    QVERIFY(Base64Encode(QByteArray("foo"), 3, dest, false, count));
    QCOMPARE(dest, u"Zm9v"_qs);
}

void TestDataCoding::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Zm8=") << u"Zm8="_qs << QByteArray("fo");
    QTest::newRow("Zg==") << u"Zg=="_qs << QByteArray("f");
    QTest::newRow("Zm9vYmFy") << u"Zm9vYmFy"_qs << QByteArray("foobar");
    // Padding counts only at the end of a group. "Zg=A" still yields three bytes, with the = read
    // as zero bits.
    QTest::newRow("pad in third place only counts as none")
        << u"Zg=A"_qs << QByteArray("f\x00\x00", 3);
    // A final group of two characters without padding is filled with zero bits to three bytes, so
    // "Zg" gives f and two zero bytes.
    QTest::newRow("short last group: zeros, no padding")
        << u"Zm9vZg"_qs << QByteArray("foof\x00\x00", 6);
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestDataCoding::decode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QByteArray dest;
    qsizetype count = -1;
    QVERIFY(Base64Decode(text, text.size(), dest, count));
    QCOMPARE(dest, bytes);
    QCOMPARE(count, bytes.size());
}

void TestDataCoding::binaryRoundTrip()
{
    QByteArray bytes;
    for (int i = 0; i < 70001; ++i)
        bytes.append(char((i * 131 + i / 7) & 0xff));
    const QString text = Base64Encode(bytes);
    // Each started 3-byte group becomes 4 characters: 70001 bytes make 23334 groups, which is
    // 93336 characters.
    QCOMPARE(text.size(), (bytes.size() + 2) / 3 * 4);
    // No line breaks are inserted, however long the output.
    QVERIFY(!text.contains(u'\n'));
    QCOMPARE(Base64Decode(text), bytes);
    // The output must equal Qt's standard Base64 for the same bytes.
    QCOMPARE(text, QString::fromLatin1(bytes.toBase64()));
}

QTEST_GUILESS_MAIN(TestDataCoding)
#include "tst_datacoding.moc"
