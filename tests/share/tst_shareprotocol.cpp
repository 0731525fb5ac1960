// The sharing protocol's texts: replies byte for byte, the client's reading
// of them, the access log line and "ServerList.dat".
#include "base/textcodec.h"
#include "share/shareprotocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ShareProtocol;

namespace {

// Creates the parent folders first; returns true only when the file opened and all the bytes were
// written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds catalogue entries that set only Caption, in the order given.
TCookItems catalogue(const QStringList &names)
{
    TCookItems items;
    for (const QString &n : names) {
        TCookItem item;
        item.Caption = n;
        items.append(item);
    }
    return items;
}

QByteArray sjis(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

} // namespace

class TestShareProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void answer_data();
    void answer();
    void photoIsBase64OfTheFileBytes();
    void unreadableFileAnswersError();
    void parse_data();
    void parse();
    void accessLogLine();
    void serverListRoundTrip();
    void serverListReading();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cookDir() const { return m_dir->path() + u"/Cook"_qs; }
};

// Runs before every test. 肉じゃが has CR LF lines, and 親子丼 has LF-only lines plus a comment that
// holds a quote and a comma. secret sits next to Cook, so "../secret" taken relative to Cook would
// reach it.
void TestShareProtocol::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString cook = cookDir();
    writeFile(cook + u"/肉じゃが/材料.txt"_qs, sjis(u"じゃがいも\r\n牛肉\r\n"_qs));
    writeFile(cook + u"/肉じゃが/方法.txt"_qs, sjis(u"煮る\r\n"_qs));
    // LF-only lines and a last line without a break.
    writeFile(cook + u"/親子丼/材料.txt"_qs, sjis(u"鶏肉\n卵"_qs));
    writeFile(cook + u"/親子丼/方法.txt"_qs, sjis(u"とじる\n"_qs));
    writeFile(cook + u"/親子丼/コメント.txt"_qs, sjis(u"\"甘め\",でも"_qs));
    // A name outside the catalogue that does exist on disk.
    writeFile(m_dir->path() + u"/secret/材料.txt"_qs, sjis(u"秘密\r\n"_qs));
}

// An item reply holds four quoted fields: ingredients, method, photo and comment, with an empty
// field for each file that is missing.
void TestShareProtocol::answer_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    const QStringList both{u"肉じゃが"_qs, u"親子丼"_qs};
    QTest::newRow("empty catalogue") << QStringList() << QByteArray("GET_COOK_LIST:")
                                     << QByteArray("LST:");
    QTest::newRow("list in catalogue order") << both << QByteArray("GET_COOK_LIST:")
                                             << sjis(u"LST:\"肉じゃが\",\"親子丼\","_qs);
    QTest::newRow("anything after the list command is ignored")
        << both << QByteArray("GET_COOK_LIST: extra") << sjis(u"LST:\"肉じゃが\",\"親子丼\","_qs);
    // Only the first command in the bytes is answered, and the rest is ignored.
    QTest::newRow("two requests in one read are one text")
        << both << QByteArray("GET_COOK_LIST:GET_COOK_ITEM:x")
        << sjis(u"LST:\"肉じゃが\",\"親子丼\","_qs);
    QTest::newRow("item without photo or comment")
        << both << sjis(u"GET_COOK_ITEM:肉じゃが"_qs)
        << sjis(u"ITM:\"じゃがいも\r\n牛肉\r\n\",\"煮る\r\n\",\"\",\"\""_qs);
    // Lines are sent with CR LF, and the comment's quote and comma go into the reply unchanged.
    QTest::newRow("LF lines and a last line without break are sent with CR LF")
        << both << sjis(u"GET_COOK_ITEM:親子丼"_qs)
        << sjis(u"ITM:\"鶏肉\r\n卵\r\n\",\"とじる\r\n\",\"\",\"\"甘め\",でも\r\n\""_qs);
    // A request that matches no caption gets four empty fields rather than an error.
    QTest::newRow("letter case must match") << QStringList{u"Curry"_qs}
                                            << QByteArray("GET_COOK_ITEM:curry")
                                            << QByteArray("ITM:\"\",\"\",\"\",\"\"");
    QTest::newRow("a name outside the catalogue reads no file")
        << both << QByteArray("GET_COOK_ITEM:../secret")
        << QByteArray("ITM:\"\",\"\",\"\",\"\"");
    QTest::newRow("catalogue entry with a separator is not followed outside")
        << QStringList{u"../secret"_qs} << QByteArray("GET_COOK_ITEM:../secret")
        << QByteArray("ITM:\"\",\"\",\"\",\"\"");
    // An unknown or empty request gets an empty reply, so nothing is sent back.
    QTest::newRow("unknown command: nothing") << both << QByteArray("HELLO") << QByteArray();
    QTest::newRow("empty request: nothing") << both << QByteArray() << QByteArray();
    // The length 18 is given explicitly because the bytes contain a zero; a command that does not
    // start the request is not answered.
    QTest::newRow("random bytes: nothing")
        << both << QByteArray("\x81\xff\x00\x82GET_COOK_LIST:", 18) << QByteArray();
}

void TestShareProtocol::answer()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    // Answer builds the reply bytes from the request, the catalogue and the recipe folder alone,
    // with no socket involved.
    QCOMPARE(Answer(request, catalogue(names), cookDir()), reply);
}

void TestShareProtocol::photoIsBase64OfTheFileBytes()
{
    QByteArray photo;
    // 1000 bytes from i * 7 cut to one byte each, so every byte value occurs; the reply must carry
    // their base64 as the whole third field, with the field separators on both sides.
    for (int i = 0; i < 1000; ++i)
        photo.append(char(i * 7));
    QVERIFY(writeFile(cookDir() + u"/肉じゃが/写真.jpg"_qs, photo));
    const QByteArray reply = Answer(sjis(u"GET_COOK_ITEM:肉じゃが"_qs),
                                    catalogue({u"肉じゃが"_qs}), cookDir());
    const QByteArray field = QByteArray("\",\"") + photo.toBase64() + QByteArray("\",\"");
    QVERIFY(reply.contains(field));
}

void TestShareProtocol::unreadableFileAnswersError()
{
    // A method file too large to read answers "ERR:"; a folder under a
    // fixed name is no file of the recipe, as for the scan.
    writeFile(cookDir() + u"/壊れた/材料.txt"_qs, "a\r\n");
    QFile huge(cookDir() + u"/壊れた/方法.txt"_qs);
    // resize makes the method file 17 << 20 = 17,825,792 bytes without writing its contents.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(17) << 20));
    huge.close();
    QCOMPARE(Answer(sjis(u"GET_COOK_ITEM:壊れた"_qs), catalogue({u"壊れた"_qs}), cookDir()),
             QByteArray("ERR:"));
    QVERIFY(QFile::remove(huge.fileName()));
    // A folder under the method file's name counts as no file, so the method field is empty and
    // the rest of the reply is still built.
    QVERIFY(QDir().mkpath(huge.fileName()));
    QCOMPARE(Answer(sjis(u"GET_COOK_ITEM:壊れた"_qs), catalogue({u"壊れた"_qs}), cookDir()),
             QByteArray("ITM:\"a\r\n\",\"\",\"\",\"\""));
}

void TestShareProtocol::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("list with trailing comma and line break")
        << sjis(u"LST:\"肉じゃが\",\"親子丼\",\r\n"_qs) << u"LST:"_qs
        << QStringList{u"肉じゃが"_qs, u"親子丼"_qs};
    QTest::newRow("list with trailing comma only")
        << sjis(u"LST:\"a\",\"b\","_qs) << u"LST:"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("empty list") << QByteArray("LST:") << u"LST:"_qs << QStringList();
    QTest::newRow("item, LF lines come back as CR LF")
        << QByteArray("ITM:\"a\nb\n\",\"c\n\",\"\",\"\"") << u"ITM:"_qs
        << QStringList{u"a\r\nb\r\n"_qs, u"c\r\n"_qs, QString(), QString()};
    // The unfinished last field "b" is still returned, with CR LF added as to a last line without
    // a break.
    QTest::newRow("a cut reply loses its last fields")
        << QByteArray("ITM:\"a\r\n\",\"b") << u"ITM:"_qs << QStringList{u"a\r\n"_qs, u"b\r\n"_qs};
    // "x\"y\"" splits at the inner quote: "x" becomes one field, and "y" plus the closing quote
    // becomes the next, giving five fields in place of four.
    QTest::newRow("a quote inside a text splits its field")
        << QByteArray("ITM:\"x\"y\",\"m\",\"\",\"c\"") << u"ITM:"_qs
        << QStringList{u"x"_qs, u"y\""_qs, u"m"_qs, QString(), u"c"_qs};
    QTest::newRow("error") << QByteArray("ERR:") << u"ERR:"_qs << QStringList();
    // A UTF-8 byte order mark switches the decoding to UTF-8 in place of CP932.
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("\xef\xbb\xbfLST:\"\xe5\x8d\xb5\",") << u"LST:"_qs
        << QStringList{u"卵"_qs};
}

void TestShareProtocol::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QStringList, fields);
    // kind is the reply's four-character prefix, and fields holds the quoted texts in order.
    const TReply reply = ParseReply(bytes);
    QCOMPARE(reply.kind, kind);
    QCOMPARE(reply.fields, fields);
}

void TestShareProtocol::accessLogLine()
{
    const QDateTime when(QDate(2026, 12, 3), QTime(9, 5, 7));
    // The hour has no leading zero, so the 18-character time gets 7 blanks to reach 25; the
    // address is padded from 12 to 15 characters and the host from 7 to 25.
    QCOMPARE(AccessLogLine(true, when, u"192.168.1.20"_qs, u"kitchen"_qs),
             u"接続 2026/12/03 9:05:07" + QString(25 - 18, u' ') + u"192.168.1.20   "
                 + u"kitchen" + QString(18, u' '));
    const QString longHost(30, u'h');
    // A host longer than its column is kept whole, not cut, and a disconnect line starts with "切断
    // ".
    QVERIFY(AccessLogLine(false, when, u"10.0.0.1"_qs, longHost).endsWith(longHost));
    QVERIFY(AccessLogLine(false, when, u"10.0.0.1"_qs, longHost).startsWith(u"切断 "_qs));
}

void TestShareProtocol::serverListRoundTrip()
{
    const QString path = m_dir->path() + u"/ServerList.dat"_qs;
    // A quote inside a name is doubled, so that the address after it is
    // read back as the address.
    const TServerList list{{u"台所"_qs, u"192.168.0.5"_qs},
                           {u"my pc, 2"_qs, u"host.local"_qs},
                           {u"Home \"srv\""_qs, u"127.0.0.1"_qs}};
    QVERIFY(WriteServerList(path, list));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each entry becomes one CR LF line of two quoted fields; a comma inside quotes stays part of
    // the name.
    QCOMPARE(f.readAll(), sjis(u"\"台所\",\"192.168.0.5\"\r\n\"my pc, 2\",\"host.local\"\r\n"
                               u"\"Home \"\"srv\"\"\",\"127.0.0.1\"\r\n"_qs));
    TServerList back;
    QVERIFY(ReadServerList(path, &back));
    QCOMPARE(back, list);
}

void TestShareProtocol::serverListReading()
{
    const QString path = m_dir->path() + u"/ServerList.dat"_qs;
    TServerList list;
    // A missing file counts as success and gives an empty list.
    QVERIFY(ReadServerList(path, &list)); // missing: empty
    QVERIFY(list.isEmpty());
    // Blanks separate fields outside quotes; a short line is skipped; a
    // UTF-8 file with a mark is read too.
    QVERIFY(writeFile(path, "\xef\xbb\xbf" "a 1.2.3.4\r\nonly\r\n\"b\"\"c\",\"h\"\r\n"));
    QVERIFY(ReadServerList(path, &list));
    QCOMPARE(list, (TServerList{{u"a"_qs, u"1.2.3.4"_qs}, {u"b\"c"_qs, u"h"_qs}}));
}

QTEST_GUILESS_MAIN(TestShareProtocol)
#include "tst_shareprotocol.moc"
