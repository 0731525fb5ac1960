/*
 * Tests the store files that hold the RSS site tree and the bookmark tree. A parsed store must
 * write back to the same bytes. Values must survive their coding in the file, missing parts read
 * as empty, and the stores' encodings must be detected. The file wrapper has three load and save
 * rules. A good file is copied to .tmp on Load. A damaged file is never written over. A missing
 * file gets the new store only when saved. The helpers write and read raw bytes so that each
 * comparison is byte for byte.
 */
#include "base/textcodec.h"
#include "feeds/feedstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray cp932(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// and does not abort the test.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper on failure; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A store as the program writes it: a folder inside the top folder holding
// two sites, coded texts, a folder name with a double quote.
const QString RssFixture = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n"
    "<Folder Name=\"RSS\"><Folder Name=\"和食 &quot;定番&quot;\">"
    "<Item><Title>A@#38;B</Title><URL>http://example.com/rss?q=50@#37;</URL>"
    "<LastUpdate>2017/04/01 9:05:03</LastUpdate><News>"
    "<Item><lastupdate>2017-04-01T09:05:03+09:00</lastupdate><title>肉じゃが～</title>"
    "<description>line1@#13;@#10;line2 @#60;br /@#62; @#91;x@#93;</description>"
    "<link>http://example.com/a?x=1@#38;y=2</link></Item>"
    "<Item><lastupdate></lastupdate><title>caf&#233; &#128512;</title><description></description><link></link></Item>"
    "</News></Item>"
    "<Item><Title>二つ目</Title><URL>https://example.org/feed</URL><LastUpdate></LastUpdate><News></News></Item>"
    "</Folder><Item><Title>top site</Title><URL>http://t/</URL><LastUpdate>2017/04/02</LastUpdate><News></News></Item>"
    "</Folder>\r\n</Document>\r\n");

const QString BookmarkFixture = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n"
    "<Folder Name=\"BOOKMARK\"><Folder Name=\"料理\"><Item><Title>A@#38;B</Title>"
    "<URL>http://example.com/@#37;E3</URL></Item></Folder><Folder Name=\"空\"></Folder>"
    "<Item><Title>検索</Title><URL>www.example.jp</URL></Item></Folder>\r\n</Document>\r\n");

} // namespace

class TestFeedStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rssStoreRoundTripsByteForByte();
    void bookmarkStoreRoundTripsByteForByte();
    void valuesSurviveTheFile_data();
    void valuesSurviveTheFile();
    void newStoreIsFiveLines();
    void missingPartsReadAsEmpty();
    void markedAndDeclaredEncodingsAreRead();
    void goodFileIsCopiedToTmp();
    void damagedFileIsNeverWrittenOver();
    void missingFileGetsTheNewStoreAtTheEnd();
};

// After the tree is checked, writing it must give the fixture again. That fixes the writer's
// element order, casing, codes, references and where CRLF appears.
void TestFeedStore::rssStoreRoundTripsByteForByte()
{
    TRSSNode top;
    bool hasTop = false;
    QString error;
    QVERIFY2(ParseRSSStore(cp932(RssFixture), &top, &hasTop, &error), qPrintable(error));
    QVERIFY(hasTop);
    QCOMPARE(top.data.Title, QStringLiteral("RSS"));
    QCOMPARE(top.Children.size(), size_t(2));
    const TRSSNode &folder = top.Children.at(0);
    QVERIFY(folder.Folder);
    QCOMPARE(folder.data.Title, QStringLiteral("和食 \"定番\""));
    QCOMPARE(folder.Children.size(), size_t(2));
    const TRSSData &site = folder.Children.at(0).data;
    QVERIFY(!folder.Children.at(0).Folder);
    QCOMPARE(site.Title, QStringLiteral("A&B"));
    QCOMPARE(site.URL, QStringLiteral("http://example.com/rss?q=50%"));
    QCOMPARE(site.LastUpDate, QStringLiteral("2017/04/01 9:05:03"));
    QCOMPARE(site.Items.size(), 2);
    QCOMPARE(site.Items.at(0).TimeStamp, QStringLiteral("2017-04-01T09:05:03+09:00"));
    QCOMPARE(site.Items.at(0).Title, QStringLiteral("肉じゃが～"));
    QCOMPARE(site.Items.at(0).Description, QStringLiteral("line1\r\nline2 <br /> [x]"));
    QCOMPARE(site.Items.at(0).Link, QStringLiteral("http://example.com/a?x=1&y=2"));
    QCOMPARE(site.Items.at(1).Title, QStringLiteral("café 😀"));
    QCOMPARE(folder.Children.at(1).data.Title, QStringLiteral("二つ目"));
    QVERIFY(!top.Children.at(1).Folder);

    QCOMPARE(cp932(RSSStoreText(top)), cp932(RssFixture));
}

// Same round trip for bookmarks; the empty folder must stay a folder with no children.
void TestFeedStore::bookmarkStoreRoundTripsByteForByte()
{
    TBookMarkNode top;
    bool hasTop = false;
    QString error;
    QVERIFY2(ParseBookmarkStore(cp932(BookmarkFixture), &top, &hasTop, &error), qPrintable(error));
    QCOMPARE(top.data.Title, QStringLiteral("BOOKMARK"));
    QCOMPARE(top.Children.size(), size_t(3));
    QCOMPARE(top.Children.at(0).Children.at(0).data.Title, QStringLiteral("A&B"));
    QCOMPARE(top.Children.at(0).Children.at(0).data.URL, QStringLiteral("http://example.com/%E3"));
    QVERIFY(top.Children.at(1).Folder);
    QVERIFY(top.Children.at(1).Children.empty());
    QCOMPARE(top.Children.at(2).data.URL, QStringLiteral("www.example.jp"));
    QCOMPARE(cp932(BookmarkStoreText(top)), cp932(BookmarkFixture));
}

// Each row pairs a title with how it must appear in the file. "&", "%", "<", ">", "*", tab, CR and
// LF become @#nn; codes, while a double quote stays plain. Characters outside Shift_JIS, and "¥"
// and "—" which the row marks as one-way, become decimal references so they read back unchanged.
// Text already holding "@#38;" is written as it is.
void TestFeedStore::valuesSurviveTheFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // how the title element or the folder attribute holds it

    QTest::newRow("ampersand") << QStringLiteral("A&B") << QStringLiteral("<Title>A@#38;B</Title>");
    QTest::newRow("percent") << QStringLiteral("100%") << QStringLiteral("<Title>100@#37;</Title>");
    QTest::newRow("markup") << QStringLiteral("<b>*</b>") << QStringLiteral("<Title>@#60;b@#62;@#42;@#60;/b@#62;</Title>");
    QTest::newRow("tab and line") << QStringLiteral("a\tb\r\nc") << QStringLiteral("<Title>a@#09;b@#13;@#10;c</Title>");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("<Title>say \"hi\"</Title>");
    QTest::newRow("not in Shift_JIS") << QStringLiteral("Crème ⅰ 😀") << QStringLiteral("<Title>Cr&#232;me ⅰ &#128512;</Title>");
    QTest::newRow("one-way in Shift_JIS") << QStringLiteral("¥—") << QStringLiteral("<Title>&#165;&#8212;</Title>");
    QTest::newRow("already coded text") << QStringLiteral("x@#38;y") << QStringLiteral("<Title>x@#38;y</Title>");
}

// Builds top, then a folder, then a site, with the folder and site both titled with the row's
// value. It checks the stored form in the written text and what reading it back gives.
void TestFeedStore::valuesSurviveTheFile()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    TRSSNode top;
    top.data.Title = QStringLiteral("RSS");
    TRSSNode folder;
    folder.data.Title = value;
    TRSSNode site;
    site.Folder = false;
    site.data.Title = value;
    folder.Children.push_back(site);
    top.Children.push_back(folder);

    const QByteArray bytes = cp932(RSSStoreText(top));
    QVERIFY(TextCodec::decodeCp932(bytes).contains(stored));
    TRSSNode back;
    bool hasTop = false;
    QString error;
    QVERIFY2(ParseRSSStore(bytes, &back, &hasTop, &error), qPrintable(error));
    // The written "@#38;" cannot be told from the writer's own code, so reading it back gives
    // "x&y".
    const QString expected = QTest::currentDataTag() == QByteArray("already coded text") ? QStringLiteral("x&y") : value;
    QCOMPARE(back.Children.at(0).Children.at(0).data.Title, expected);
    // Folder names are not coded; they pass through the attribute escaping.
    QCOMPARE(back.Children.at(0).data.Title, value);
}

// The new-store text is five CRLF lines with the folder lines tab-indented, as written for missing
// files and on first run.
void TestFeedStore::newStoreIsFiveLines()
{
    QCOMPARE(cp932(NewStoreText(QStringLiteral("RSS"))),
             QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n\t<Folder Name=\"RSS\">\r\n"
                        "\t</Folder>\r\n</Document>\r\n"));
}

// The reader is lenient. Document children other than the first Folder are ignored, and that
// Folder becomes the top with an empty title when Name is missing. The Site element is read as a
// site whose URL and LastUpdate are empty. Each element under News becomes an article, so Odd
// gives an article with no title.
void TestFeedStore::missingPartsReadAsEmpty()
{
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<Document>\n  <Other/>\n  <Folder>\n    <Site><Title>t</Title>"
                             "<News><Item><title>a</title></Item><Odd/></News></Site>\n  </Folder>\n"
                             "  <Folder Name=\"second\"/>\n</Document>";
    TRSSNode top;
    bool hasTop = false;
    QString error;
    QVERIFY2(ParseRSSStore(bytes, &top, &hasTop, &error), qPrintable(error));
    QVERIFY(hasTop);
    QCOMPARE(top.data.Title, QString());
    QCOMPARE(top.Children.size(), size_t(1));
    const TRSSData &site = top.Children.at(0).data;
    QCOMPARE(site.Title, QStringLiteral("t"));
    QCOMPARE(site.URL, QString());
    QCOMPARE(site.LastUpDate, QString());
    QCOMPARE(site.Items.size(), 2);
    QCOMPARE(site.Items.at(0).Title, QStringLiteral("a"));
    QCOMPARE(site.Items.at(1).Title, QString());

    // A document with no Folder still parses, but hasTop reports false.
    QVERIFY(ParseRSSStore("<Document/>", &top, &hasTop, &error));
    QVERIFY(!hasTop);
}

// A UTF-8 mark, a UTF-8 or Shift_JIS declaration, and plain CP932 bytes with neither are all read
// to the same title. The last case shows an undeclared store is read with the CP932 mapping.
void TestFeedStore::markedAndDeclaredEncodingsAreRead()
{
    const QString xml = QStringLiteral("<Document><Folder Name=\"表～\"></Folder></Document>");
    const struct {
        QByteArray bytes;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + xml.toUtf8()},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml.toUtf8()},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + cp932(xml)},
        {cp932(xml)},
    };
    for (const auto &c : cases) {
        TBookMarkNode top;
        bool hasTop = false;
        QString error;
        QVERIFY2(ParseBookmarkStore(c.bytes, &top, &hasTop, &error), qPrintable(error));
        QCOMPARE(top.data.Title, QStringLiteral("表～"));
    }
}

// Load copies the file byte for byte over any older .tmp. Save with empty text leaves an existing
// file alone, while Save with text writes its CP932 bytes.
void TestFeedStore::goodFileIsCopiedToTmp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RSS.dat"));
    // Laid out by hand: the copy keeps every byte.
    const QByteArray bytes = cp932(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n"
                                                  "  <Folder Name=\"RSS\">\r\n  </Folder>\r\n</Document>\r\n"));
    writeBytes(path, bytes);
    writeBytes(path + QStringLiteral(".tmp"), "old backup");
    TRSSStoreFile file(path, RSSTopName());
    QString error;
    QVERIFY(file.Load(&error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readBytes(path + QStringLiteral(".tmp")), bytes);
    QVERIFY(file.hasTop());

    // An empty text leaves an existing file as it is.
    QVERIFY(file.Save(QString(), &error));
    QCOMPARE(readBytes(path), bytes);
    file.top.Children.push_back(TRSSNode());
    QVERIFY(file.Save(RSSStoreText(file.top), &error));
    QCOMPARE(readBytes(path), cp932(RSSStoreText(file.top)));
}

// A store cut short fails Load with an error starting with the file name. The wrapper marks it
// damaged and makes no .tmp copy. Later saves, even of a new store, leave the damaged bytes in
// place.
void TestFeedStore::damagedFileIsNeverWrittenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bookmark.dat"));
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n<Folder Name=\"BOOKMARK\">\r\n";
    writeBytes(path, damaged);
    TBookmarkStoreFile file(path, BookmarkTopName());
    QString error;
    QVERIFY(!file.Load(&error));
    QVERIFY(error.startsWith(QStringLiteral("Bookmark.dat: ")));
    QVERIFY(file.damaged());
    QVERIFY(!file.hasTop());
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
    QVERIFY(file.Save(NewStoreText(BookmarkTopName()), &error));
    QVERIFY(file.Save(QString(), &error));
    QCOMPARE(readBytes(path), damaged);
}

// Load of a missing file succeeds with an empty BOOKMARK top in memory but writes nothing. Save
// with empty text then writes the new store, unlike an existing good file, which empty text leaves
// as it is.
void TestFeedStore::missingFileGetsTheNewStoreAtTheEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bookmark.dat"));
    TBookmarkStoreFile file(path, BookmarkTopName());
    QString error;
    QVERIFY(file.Load(&error));
    QVERIFY(file.hasTop());
    QCOMPARE(file.top.data.Title, QStringLiteral("BOOKMARK"));
    QVERIFY(file.top.Children.empty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
    QVERIFY(file.Save(QString(), &error));
    QCOMPARE(readBytes(path), cp932(NewStoreText(BookmarkTopName())));
}

// QTEST_GUILESS_MAIN suffices here, since only text and files are handled.
QTEST_GUILESS_MAIN(TestFeedStore)
#include "tst_feedstore.moc"
