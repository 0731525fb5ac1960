/*
 * Tests TIniFile against files in a fresh temporary folder: reading strings, integers and bools
 * with defaults, and writing single keys while keeping every other byte of the file. Text is
 * written as code page 932 via TextCodec, except that a file starting with a UTF-8 or UTF-16 mark
 * keeps that encoding. init removes the file before each test, so every test starts with nothing
 * at m_path. Data-driven tests write their input bytes first and only then construct TIniFile.
 */
#include "base/inifile.h"
#include "base/textcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray cp932(const QString &s)
{
    return TextCodec::encodeCp932(s);
}

bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Returns true only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void read_data();
    void read();
    void missingFileGivesDefaults();
    void longValueIsCut();
    void write_data();
    void write();
    void japaneseValueIsCp932();
    void utf16FileStaysUtf16();
    void writeFailureLeavesNothing();

private:
    // One folder serves the whole test object, and QTemporaryDir deletes it when the object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestIniFile::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(u"UmamiLedger.ini"_qs);
    // QtTest calls init before each test function and each data row, so every case begins with no
    // file.
    QFile::remove(m_path);
}

void TestIniFile::read_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QChar>("type"); // s string, i integer, b bool
    // def and expected are text for all three types; read converts them with toInt or compares
    // them with "1".
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"Sec"_qs << u"Plain"_qs << QChar(u's') << u"-"_qs << u"abc"_qs;
    // Section and key names match regardless of letter case.
    QTest::newRow("section and key without case")
        << u"sEC"_qs << u"pLAIN"_qs << QChar(u's') << u"-"_qs << u"abc"_qs;
    QTest::newRow("blanks around key and value dropped")
        << u"Sec"_qs << u"Spaced"_qs << QChar(u's') << u"-"_qs << u"two words"_qs;
    // A value wrapped in a pair of double quotes loses the quotes but keeps the blanks inside
    // them.
    QTest::newRow("quotes dropped, inner blanks kept")
        << u"Sec"_qs << u"Quoted"_qs << QChar(u's') << u"-"_qs << u"  inside  "_qs;
    QTest::newRow("one quote only is kept")
        << u"Sec"_qs << u"HalfQuote"_qs << QChar(u's') << u"-"_qs << u"\"abc"_qs;
    // A key with nothing after = reads as an empty string, not as def; as an integer the same key
    // gives def.
    QTest::newRow("empty value is not the default")
        << u"Sec"_qs << u"Empty"_qs << QChar(u's') << u"-"_qs << QString();
    // Only the first = separates the key from the value.
    QTest::newRow("first equals sign splits")
        << u"Sec"_qs << u"Url"_qs << QChar(u's') << u"-"_qs << u"a=b"_qs;
    QTest::newRow("Japanese") << u"Sec"_qs << u"Jp"_qs << QChar(u's') << u"-"_qs << u"肉料理"_qs;
    // OnlyOther exists only under [Other], so a lookup in Sec does not find it.
    QTest::newRow("other section's key not seen")
        << u"Sec"_qs << u"OnlyOther"_qs << QChar(u's') << u"def"_qs << u"def"_qs;
    QTest::newRow("missing section") << u"Nope"_qs << u"Plain"_qs << QChar(u's') << u"def"_qs
                                     << u"def"_qs;
    // A line starting with ; is a comment, so Hidden inside it is not a key.
    QTest::newRow("comment is no key")
        << u"Sec"_qs << u"Hidden"_qs << QChar(u's') << u"def"_qs << u"def"_qs;

    QTest::newRow("decimal") << u"Sec"_qs << u"Dec"_qs << QChar(u'i') << u"7"_qs << u"42"_qs;
    // $, 0x and 0X all introduce hex, and 1F is 31.
    QTest::newRow("dollar hex") << u"Sec"_qs << u"Hex1"_qs << QChar(u'i') << u"7"_qs << u"31"_qs;
    QTest::newRow("0x hex") << u"Sec"_qs << u"Hex2"_qs << QChar(u'i') << u"7"_qs << u"31"_qs;
    QTest::newRow("0X hex") << u"Sec"_qs << u"Hex3"_qs << QChar(u'i') << u"7"_qs << u"31"_qs;
    QTest::newRow("negative") << u"Sec"_qs << u"Neg"_qs << QChar(u'i') << u"7"_qs << u"-5"_qs;
    QTest::newRow("blanks around number")
        << u"Sec"_qs << u"NumSpaced"_qs << QChar(u'i') << u"7"_qs << u"12"_qs;
    QTest::newRow("quoted number") << u"Sec"_qs << u"NumQuoted"_qs << QChar(u'i') << u"7"_qs
                                   << u"13"_qs;
    QTest::newRow("letters give default")
        << u"Sec"_qs << u"Bad"_qs << QChar(u'i') << u"7"_qs << u"7"_qs;
    // The number must fill the whole value, so 12px gives def rather than 12.
    QTest::newRow("trailing junk gives default")
        << u"Sec"_qs << u"Junk"_qs << QChar(u'i') << u"7"_qs << u"7"_qs;
    QTest::newRow("empty gives default")
        << u"Sec"_qs << u"Empty"_qs << QChar(u'i') << u"7"_qs << u"7"_qs;
    // 99999999999 does not fit in 32 bits and gives def, while $FFFFFFFF is taken as the 32-bit
    // pattern, which is -1.
    QTest::newRow("too large gives default")
        << u"Sec"_qs << u"Huge"_qs << QChar(u'i') << u"7"_qs << u"7"_qs;
    QTest::newRow("full 32-bit hex wraps")
        << u"Sec"_qs << u"AllOnes"_qs << QChar(u'i') << u"7"_qs << u"-1"_qs;

    // Any non-zero integer reads as true, including 2 and -5; text that is not a number gives def.
    QTest::newRow("bool 2 is true") << u"Sec"_qs << u"Two"_qs << QChar(u'b') << u"0"_qs << u"1"_qs;
    QTest::newRow("bool 0 is false")
        << u"Sec"_qs << u"Zero"_qs << QChar(u'b') << u"1"_qs << u"0"_qs;
    QTest::newRow("bool x gives default true")
        << u"Sec"_qs << u"X"_qs << QChar(u'b') << u"1"_qs << u"1"_qs;
    QTest::newRow("bool x gives default false")
        << u"Sec"_qs << u"X"_qs << QChar(u'b') << u"0"_qs << u"0"_qs;
    QTest::newRow("bool negative is true")
        << u"Sec"_qs << u"Neg"_qs << QChar(u'b') << u"0"_qs << u"1"_qs;
}

void TestIniFile::read()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QChar, type);
    QFETCH(QString, def);
    QFETCH(QString, expected);

    // Lines end in CR LF except X=x, which ends in a bare LF, and OnlyOther, which has no break at
    // all. Both must still be read.
    const QString text = u"Stray=before any section\r\n"
                         "[Sec]\r\n"
                         "Plain=abc\r\n"
                         "  Spaced \t=   two words \t\r\n"
                         "Quoted=\"  inside  \"\r\n"
                         "HalfQuote=\"abc\r\n"
                         "Empty=\r\n"
                         "Url=a=b\r\n"
                         "Jp=肉料理\r\n"
                         "; Hidden=comment\r\n"
                         "Dec=42\r\n"
                         "Hex1=$1F\r\n"
                         "Hex2=0x1F\r\n"
                         "Hex3=0X1f\r\n"
                         "Neg=-5\r\n"
                         "NumSpaced=  12  \r\n"
                         "NumQuoted=\"13\"\r\n"
                         "Bad=abc\r\n"
                         "Junk=12px\r\n"
                         "Huge=99999999999\r\n"
                         "AllOnes=$FFFFFFFF\r\n"
                         "Two=2\r\n"
                         "Zero=0\r\n"
                         "X=x\n"
                         "\r\n"
                         "[Other]\r\n"
                         "Plain=other\r\n"
                         "OnlyOther=1"_qs;
    // The text is stored as code page 932 bytes, so the Japanese value goes through the decoder on
    // reading.
    QVERIFY(putFile(m_path, cp932(text)));
    const TIniFile ini(m_path);

    switch (type.unicode()) {
    case u's':
        QCOMPARE(ini.ReadString(section, key, def), expected);
        break;
    case u'i':
        QCOMPARE(ini.ReadInteger(section, key, def.toInt()), expected.toInt());
        break;
    default:
        QCOMPARE(ini.ReadBool(section, key, def == u"1"_qs), expected == u"1"_qs);
        break;
    }
}

void TestIniFile::missingFileGivesDefaults()
{
    const TIniFile ini(m_path);
    QCOMPARE(ini.ReadString(u"A"_qs, u"B"_qs, u"dflt"_qs), u"dflt"_qs);
    QCOMPARE(ini.ReadInteger(u"A"_qs, u"B"_qs, 361), 361);
    QCOMPARE(ini.ReadBool(u"A"_qs, u"B"_qs, true), true);
    // Reading never creates the file.
    QVERIFY(!QFile::exists(m_path));
}

void TestIniFile::longValueIsCut()
{
    // 2000 ASCII letters followed by 100 Japanese characters.
    const QString value = QString(2000, u'a') + QString(100, u'あ');
    QVERIFY(putFile(m_path, cp932(u"[S]\r\nK="_qs + value + u"\r\n"_qs)));
    const TIniFile ini(m_path);
    const QString got = ini.ReadString(u"S"_qs, u"K"_qs, QString());
    // The cut is counted in decoded characters: 2000 a's plus 47 あ make 2047.
    QCOMPARE(got.size(), 2047);
    QCOMPARE(got, value.left(2047));
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // With no file present, the first write creates one holding the section header and key, each
    // line ending in CR LF.
    QTest::newRow("first write creates the file")
        << QByteArray() << u"FORM"_qs << u"WINDOWSTATE"_qs << u"2"_qs
        << QByteArray("[FORM]\r\nWINDOWSTATE=2\r\n");
    QTest::newRow("empty file")
        << QByteArray("") << u"FORM"_qs << u"TOP"_qs << u"0"_qs << QByteArray("[FORM]\r\nTOP=0\r\n");

    // Everything but the one line survives byte for byte: a comment, an
    // unknown key, a bare-LF line, another section and a byte sequence
    // that is no valid code page 932.
    const QByteArray rich = "; kept comment\r\n"
                            "[Form]\r\n"
                            "Unknown = x \r\n"
                            "  width = 10\r\n"
                            "lf=1\n"
                            "\r\n"
                            "[Other]\r\n"
                            "Odd=\x85\x40\xFF\r\n";
    // The line is rewritten as key=value without blanks, keeping the spelling width found in the
    // file rather than the WIDTH passed in. [Form] matched FORM regardless of case.
    QTest::newRow("change in place keeps the rest and the key's spelling")
        << rich << u"FORM"_qs << u"WIDTH"_qs << u"370"_qs
        << QByteArray("; kept comment\r\n"
                      "[Form]\r\n"
                      "Unknown = x \r\n"
                      "width=370\r\n"
                      "lf=1\n"
                      "\r\n"
                      "[Other]\r\n"
                      "Odd=\x85\x40\xFF\r\n");
    // A new key goes after the section's last non-blank line and before the blank line that leads
    // to [Other]. The bare-LF line before it keeps its LF.
    QTest::newRow("new key at the end of a section that is not last")
        << rich << u"form"_qs << u"HEIGHT"_qs << u"600"_qs
        << QByteArray("; kept comment\r\n"
                      "[Form]\r\n"
                      "Unknown = x \r\n"
                      "  width = 10\r\n"
                      "lf=1\n"
                      "HEIGHT=600\r\n"
                      "\r\n"
                      "[Other]\r\n"
                      "Odd=\x85\x40\xFF\r\n");
    // A missing section is appended at the end with no blank line before it.
    QTest::newRow("new section at the end, no blank line before it")
        << rich << u"LIST"_qs << u"VEIWSTYLE"_qs << u"0"_qs
        << rich + QByteArray("[LIST]\r\nVEIWSTYLE=0\r\n");
    // Before anything is appended, a last line without a break gets CR LF.
    QTest::newRow("last line without a break gets one before a new section")
        << QByteArray("[A]\r\nx=1") << u"B"_qs << u"y"_qs << u"2"_qs
        << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    QTest::newRow("last line without a break gets one before a new key")
        << QByteArray("[A]\r\nx=1") << u"A"_qs << u"y"_qs << u"2"_qs
        << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    // The rewritten line ends in CR LF even though the original had no break.
    QTest::newRow("changed line without a break ends in CR LF")
        << QByteArray("[A]\r\nx=1") << u"A"_qs << u"X"_qs << u"2"_qs
        << QByteArray("[A]\r\nx=2\r\n");
    // In a section with no keys yet, the key goes right after the header, before the blank line.
    QTest::newRow("key in a section with no keys yet")
        << QByteArray("[A]\r\n\r\n[B]\r\n") << u"A"_qs << u"k"_qs << u"v"_qs
        << QByteArray("[A]\r\nk=v\r\n\r\n[B]\r\n");
    // Sections match regardless of case, and only the first matching one is changed.
    QTest::newRow("only the first of two equal sections changes")
        << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=1\r\n") << u"A"_qs << u"k"_qs << u"9"_qs
        << QByteArray("[A]\r\nk=9\r\n[a]\r\nk=1\r\n");
    // An empty string writes the key followed by = and nothing else, and it reads back as empty
    // rather than as the default.
    QTest::newRow("empty string writes the bare key")
        << QByteArray() << u"BACKGROUND"_qs << u"FILENAME"_qs << QString()
        << QByteArray("[BACKGROUND]\r\nFILENAME=\r\n");
    // A file starting with a UTF-8 mark stays UTF-8: the mark is kept and the new value is written
    // in UTF-8.
    QTest::newRow("UTF-8 mark kept")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=\xE9\xA3\x9F\r\n") << u"A"_qs << u"n"_qs
        << u"和"_qs << QByteArray("\xEF\xBB\xBF[A]\r\nk=\xE9\xA3\x9F\r\nn=\xE5\x92\x8C\r\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // A null before means no file at all; an empty but non-null one writes an empty file.
    if (!before.isNull())
        QVERIFY(putFile(m_path, before));
    TIniFile ini(m_path);
    QVERIFY(ini.WriteString(section, key, value));
    QCOMPARE(fileBytes(m_path), after);
    // The same object must read back the value it has just written.
    QCOMPARE(ini.ReadString(section, key, u"-"_qs), value);
}

void TestIniFile::japaneseValueIsCp932()
{
    TIniFile ini(m_path);
    // A new file has no mark, so the value is encoded as code page 932.
    QVERIFY(ini.WriteString(u"TITLE"_qs, u"NAME"_qs, u"母の味～"_qs));
    QCOMPARE(fileBytes(m_path).toHex(),
             QByteArray("[TITLE]\r\nNAME=\x95\xea\x82\xcc\x96\xa1\x81\x60\r\n").toHex());
    // The lower-case names still find TITLE and NAME.
    QCOMPARE(ini.ReadString(u"title"_qs, u"name"_qs, QString()), u"母の味～"_qs);
}

void TestIniFile::utf16FileStaysUtf16()
{
    const QString before = u"[EMPHASIS]\r\nTEXT=グラム,\r\n"_qs;
    // Encoding as Utf16LE gives bytes that start with the FF FE mark, which is checked at the end.
    QVERIFY(putFile(m_path, TextCodec::encode(before, TextCodec::Encoding::Utf16LE)));
    TIniFile ini(m_path);
    QCOMPARE(ini.ReadString(u"EMPHASIS"_qs, u"TEXT"_qs, QString()), u"グラム,"_qs);
    // WriteBool writes true as 1.
    QVERIFY(ini.WriteBool(u"EMPHASIS"_qs, u"USE"_qs, true));
    QVERIFY(ini.WriteString(u"TITLE"_qs, u"NAME"_qs, u"台所"_qs));

    // Both writes keep UTF-16: USE joins EMPHASIS, and TITLE is appended as a new section.
    const QString after = u"[EMPHASIS]\r\nTEXT=グラム,\r\nUSE=1\r\n[TITLE]\r\nNAME=台所\r\n"_qs;
    QCOMPARE(fileBytes(m_path), TextCodec::encode(after, TextCodec::Encoding::Utf16LE));
    QVERIFY(fileBytes(m_path).startsWith("\xFF\xFE"));
}

void TestIniFile::writeFailureLeavesNothing()
{
    // The folder does not exist, so the file cannot be created.
    const QString path = m_dir.filePath(u"no-such-folder/UmamiLedger.ini"_qs);
    TIniFile ini(path);
    // The write reports failure with false and creates nothing.
    QVERIFY(!ini.WriteInteger(u"FORM"_qs, u"LEFT"_qs, 1));
    QVERIFY(!QFile::exists(path));
    // After the failed write the object still gives the default, so no value was kept.
    QCOMPARE(ini.ReadInteger(u"FORM"_qs, u"LEFT"_qs, 5), 5);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
