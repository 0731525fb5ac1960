/*
 * Tests the feed text routines without a GUI. It covers cleaning article descriptions, reading
 * articles from RSS 0.91, 1.0 and 2.0 documents while refusing other documents, writing and
 * reading the last-update text, and showing article dates in local time. It also covers the
 * refetch age rule, the two address checks, shell error texts, and decoding feed bytes from a
 * byte-order mark, an XML declaration or an HTTP charset. initTestCase fixes the process time zone
 * to Japan's, since the date rows expect Japanese local time.
 */
#include "base/textcodec.h"
#include "feeds/feedfetch.h"
#include "feeds/feedparse.h"
#include "feeds/xmltext.h"

#include <QDomDocument>
#include <QtTest>

#include <ctime>

namespace {

// A parse error is only logged: ReadFeedArticles still runs on whatever the document holds, so bad
// XML shows up as wrong articles, not as a failure here.
TFeedArticles articlesOf(const QString &xml)
{
    QDomDocument doc;
    QString error;
    if (!ParseXmlText(xml, &doc, &error))
        qWarning() << error;
    return ReadFeedArticles(doc);
}

} // namespace

class TestFeedParse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Setting TZ and calling tzset makes local time Japan's for this process. articleDates and
        // the local QDateTime values in fetchAge rely on it.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
    }
    void descriptionCleanup_data();
    void descriptionCleanup();
    void cutRoutines();
    void rss10CarriesValuesOver();
    void rss091ReadsItsChannel();
    void rss20PrefersDcDate();
    void otherDocumentsAreNoFeed_data();
    void otherDocumentsAreNoFeed();
    void lastUpDateText();
    void articleDates_data();
    void articleDates();
    void fetchAge_data();
    void fetchAge();
    void containsUrl_data();
    void containsUrl();
    void webAddresses_data();
    void webAddresses();
    void shellMessages();
    void feedEncodings_data();
    void feedEncodings();
    void parseErrorNamesThePlace();
};

// The rows define the cleanup. When a <p> paragraph exists only its content is kept, whatever
// stands before or after it. Otherwise real tags and comments are dropped and the text is trimmed.
// Text that only looks like markup is kept: "<注目>", "a < b", or an unfinished "<img src=". Line
// breaks are kept in every spelling. Example: "<img src=x.jpg> 写真" loses the tag, then the leading
// space, giving "写真".
void TestFeedParse::descriptionCleanup_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("cleaned");

    QTest::newRow("paragraph") << QStringLiteral("<p>Hello</p>") << QStringLiteral("Hello");
    QTest::newRow("paragraph with attributes") << QStringLiteral("<p class=x>Hi</p> more") << QStringLiteral("Hi");
    QTest::newRow("text before the paragraph") << QStringLiteral("lead <p>本文</p> tail") << QStringLiteral("本文");
    QTest::newRow("japanese around") << QStringLiteral("前置き<p class=\"a\">日本語の本文</p>後") << QStringLiteral("日本語の本文");
    QTest::newRow("plain text is trimmed only") << QStringLiteral("  \t just text \r\n") << QStringLiteral("just text");
    // The cleanup used to cut the first character and everything up to a ">".
    QTest::newRow("end tag without start") << QStringLiteral("Hello</p>") << QStringLiteral("Hello");
    QTest::newRow("greater-than in text") << QStringLiteral("a > b") << QStringLiteral("a > b");
    QTest::newRow("greater-than inside the paragraph") << QStringLiteral("<p>a > b</p>") << QStringLiteral("a > b");
    QTest::newRow("leading tag") << QStringLiteral("<img src=x.jpg> 写真") << QStringLiteral("写真");
    QTest::newRow("empty paragraph") << QStringLiteral("<p></p>") << QString();
    // An end tag with no start before it keeps the text in front of it, so "x</p><p>y" gives "x".
    QTest::newRow("end before start") << QStringLiteral("x</p><p>y") << QStringLiteral("x");
    QTest::newRow("line breaks kept") << QStringLiteral("<p>line1<br />line2</p>") << QStringLiteral("line1<br />line2");
    QTest::newRow("empty") << QString() << QString();
    // Real tags go wherever they stand; text in angle quotes is text.
    QTest::newRow("angle quotes") << QStringLiteral("<注目> 新メニュー登場") << QStringLiteral("<注目> 新メニュー登場");
    QTest::newRow("double angle quotes") << QStringLiteral("<<特価>> 本日限り") << QStringLiteral("<<特価>> 本日限り");
    QTest::newRow("tags inside the text") << QStringLiteral("<b>根菜</b>たっぷり") << QStringLiteral("根菜たっぷり");
    QTest::newRow("tags inside the paragraph") << QStringLiteral("<p>旬の<a href=\"/x\">野菜</a>を</p>")
                                               << QStringLiteral("旬の野菜を");
    QTest::newRow("comparison") << QStringLiteral("a < b and c > d") << QStringLiteral("a < b and c > d");
    QTest::newRow("comment") << QStringLiteral("<!-- ad -->本文") << QStringLiteral("本文");
    QTest::newRow("tag without end") << QStringLiteral("本文 <img src=") << QStringLiteral("本文 <img src=");
    QTest::newRow("other line breaks kept") << QStringLiteral("a<br>b<BR/>c") << QStringLiteral("a<br>b<BR/>c");
}

void TestFeedParse::descriptionCleanup()
{
    QFETCH(QString, description);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanDescription(description), cleaned);
    // Cleaning what is clean changes nothing (RSS 1.0 cleans a carried value again).
    QCOMPARE(CleanDescription(cleaned), cleaned);
}

// CutBetweenTags returns what follows the start mark up to the end mark, so the rest of the start
// tag stays: "<p>Hello</p>" gives ">Hello". CutAfterTag with ">" then yields "Hello". Each returns
// its input unchanged when its mark is missing.
void TestFeedParse::cutRoutines()
{
    QCOMPARE(CutBetweenTags(QStringLiteral("<p>Hello</p>"), QStringLiteral("<p"), QStringLiteral("</p>")),
             QStringLiteral(">Hello"));
    QCOMPARE(CutBetweenTags(QStringLiteral("no end"), QStringLiteral("<p"), QStringLiteral("</p>")),
             QStringLiteral("no end"));
    QCOMPARE(CutAfterTag(QStringLiteral(" class=x>Hi"), QStringLiteral(">")), QStringLiteral("Hi"));
    QCOMPARE(CutAfterTag(QStringLiteral("none"), QStringLiteral(">")), QStringLiteral("none"));
}

void TestFeedParse::rss10CarriesValuesOver()
{
    const TFeedArticles a = articlesOf(QStringLiteral(
        "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<channel><title>site</title><link>http://site/</link></channel>"
        "<item><title>one</title><link>http://site/1</link><description>&lt;p&gt;first&lt;/p&gt;</description>"
        "<dc:date>2017-04-01T09:05:03+09:00</dc:date></item>"
        "<item><title>two</title></item>"
        "<image><title>not an item</title></image>"
        "<item><link>http://site/3</link><description>third</description><dc:date>2017-04-03</dc:date></item>"
        "</rdf:RDF>"));
    QCOMPARE(a.dialect, TFeedDialect::Rss10);
    QCOMPARE(a.items.size(), 3);
    QCOMPARE(a.items.at(0).TimeStamp, QStringLiteral("2017-04-01T09:05:03+09:00"));
    QCOMPARE(a.items.at(0).Description, QStringLiteral("first"));
    QCOMPARE(a.items.at(1).Title, QStringLiteral("two"));
    QCOMPARE(a.items.at(1).Link, QStringLiteral("http://site/1"));
    QCOMPARE(a.items.at(1).Description, QStringLiteral("first"));
    QCOMPARE(a.items.at(1).TimeStamp, QStringLiteral("2017-04-01T09:05:03+09:00"));
    QCOMPARE(a.items.at(2).Title, QStringLiteral("two"));
    QCOMPARE(a.items.at(2).Link, QStringLiteral("http://site/3"));
    QCOMPARE(a.items.at(2).TimeStamp, QStringLiteral("2017-04-03"));
}

// Version 0.91 ignores pubDate, so TimeStamp stays empty even when a date is given.
void TestFeedParse::rss091ReadsItsChannel()
{
    const TFeedArticles a = articlesOf(QStringLiteral(
        "<rss version=\"0.91\"><channel><title>c</title>"
        "<item><title>t1</title><link>http://x/1</link><description>d1</description><pubDate>Sat, 01 Apr 2017</pubDate></item>"
        "<item><title>t2</title></item></channel></rss>"));
    QCOMPARE(a.dialect, TFeedDialect::Rss091);
    QCOMPARE(a.items.size(), 2);
    QCOMPARE(a.items.at(0).TimeStamp, QString());
    QCOMPARE(a.items.at(0).Description, QStringLiteral("d1"));
    // Nothing carries over in this dialect.
    QCOMPARE(a.items.at(1).Link, QString());
    QCOMPARE(a.items.at(1).Description, QString());
}

// dc:date wins when both dates are present, pubDate is used alone otherwise, and an item with
// neither has an empty TimeStamp.
void TestFeedParse::rss20PrefersDcDate()
{
    const TFeedArticles a = articlesOf(QStringLiteral(
        "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>"
        "<item><title>both</title><pubDate>Sat, 01 Apr 2017 09:05:03 +0900</pubDate><dc:date>2017-04-01T09:05:03+09:00</dc:date></item>"
        "<item><title>pub</title><pubDate>Sun, 02 Apr 2017 10:00:00 +0900</pubDate></item>"
        "<item><title>none</title></item></channel></rss>"));
    QCOMPARE(a.dialect, TFeedDialect::Rss20);
    QCOMPARE(a.items.size(), 3);
    QCOMPARE(a.items.at(0).TimeStamp, QStringLiteral("2017-04-01T09:05:03+09:00"));
    QCOMPARE(a.items.at(1).TimeStamp, QStringLiteral("Sun, 02 Apr 2017 10:00:00 +0900"));
    QCOMPARE(a.items.at(2).TimeStamp, QString());
}

// Atom, RSS version 0.92, and a 1.0 namespace without its trailing slash all count as no feed.
void TestFeedParse::otherDocumentsAreNoFeed_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("atom") << QStringLiteral("<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry/></feed>");
    QTest::newRow("other version") << QStringLiteral("<rss version=\"0.92\"><channel><item/></channel></rss>");
    QTest::newRow("rss 1.0 namespace spelled otherwise") << QStringLiteral("<RDF xmlns=\"http://purl.org/rss/1.0\"><item/></RDF>");
}

void TestFeedParse::otherDocumentsAreNoFeed()
{
    QFETCH(QString, xml);
    const TFeedArticles a = articlesOf(xml);
    QCOMPARE(a.dialect, TFeedDialect::Unknown);
    QVERIFY(a.items.isEmpty());
}

// The format is yyyy/MM/dd with an unpadded hour, and the time is dropped at exact midnight.
// 00:00:00 therefore reads back as the date alone, which parses to midnight again. The parser
// accepts padded and unpadded parts. Text it cannot read gives an invalid QDateTime.
void TestFeedParse::lastUpDateText()
{
    QCOMPARE(FormatLastUpDate(QDateTime(QDate(2017, 4, 1), QTime(9, 5, 3))), QStringLiteral("2017/04/01 9:05:03"));
    QCOMPARE(FormatLastUpDate(QDateTime(QDate(2017, 12, 31), QTime(23, 59, 59))), QStringLiteral("2017/12/31 23:59:59"));
    QCOMPARE(FormatLastUpDate(QDateTime(QDate(2017, 4, 1), QTime(0, 0))), QStringLiteral("2017/04/01"));
    for (const QString &text : {QStringLiteral("2017/04/01 9:05:03"), QStringLiteral("2017/4/1 09:05:03")})
        QCOMPARE(ParseLastUpDate(text), QDateTime(QDate(2017, 4, 1), QTime(9, 5, 3)));
    QCOMPARE(ParseLastUpDate(QStringLiteral("2017/04/01")), QDateTime(QDate(2017, 4, 1), QTime(0, 0)));
    QVERIFY(!ParseLastUpDate(QStringLiteral("yesterday")).isValid());
}

// Shown as yyyy/MM/dd HH:mm in local time with seconds cut, so "00:30:59 GMT" becomes "09:30" in
// Japan. A date alone is shown without a time, and text that is no date is shown as it is.
void TestFeedParse::articleDates_data()
{
    QTest::addColumn<QString>("timeStamp");
    QTest::addColumn<QString>("shown");
    // In the local time of the computer (here Japan's).
    QTest::newRow("pubDate") << QStringLiteral("Sun, 13 Dec 2026 09:30:00 +0900") << QStringLiteral("2026/12/13 09:30");
    QTest::newRow("pubDate in GMT") << QStringLiteral("Sun, 13 Dec 2026 00:30:59 GMT") << QStringLiteral("2026/12/13 09:30");
    QTest::newRow("dc:date") << QStringLiteral("2026-12-13T09:30:00+09:00") << QStringLiteral("2026/12/13 09:30");
    QTest::newRow("dc:date in UTC") << QStringLiteral("2026-12-13T00:30:00Z") << QStringLiteral("2026/12/13 09:30");
    QTest::newRow("date alone") << QStringLiteral("2026-12-13") << QStringLiteral("2026/12/13");
    QTest::newRow("no date") << QStringLiteral("昨日") << QStringLiteral("昨日");
    QTest::newRow("empty") << QString() << QString();
}

void TestFeedParse::articleDates()
{
    QFETCH(QString, timeStamp);
    QFETCH(QString, shown);
    QCOMPARE(ArticleDateText(timeStamp), shown);
}

// A fetch is due when the site was never fetched, when its date cannot be read, or when it is more
// than 300 seconds old. Exactly 300 seconds is not due, and a date in the future is never due.
// "2017/04/01" reads as midnight, twelve hours before noon, so it is due.
void TestFeedParse::fetchAge_data()
{
    QTest::addColumn<QString>("lastUpDate");
    QTest::addColumn<bool>("fetch");
    // Now is 2017/04/01 12:00:00.
    QTest::newRow("never fetched") << QString() << true;
    QTest::newRow("four minutes ago") << QStringLiteral("2017/04/01 11:56:00") << false;
    QTest::newRow("300 seconds ago") << QStringLiteral("2017/04/01 11:55:00") << false;
    QTest::newRow("301 seconds ago") << QStringLiteral("2017/04/01 11:54:59") << true;
    QTest::newRow("six minutes ago") << QStringLiteral("2017/04/01 11:54:00") << true;
    QTest::newRow("midnight, date only") << QStringLiteral("2017/04/01") << true;
    QTest::newRow("in the future") << QStringLiteral("2017/04/02 12:00:00") << false;
    QTest::newRow("unreadable") << QStringLiteral("01.04.2017 11:59") << true;
}

void TestFeedParse::fetchAge()
{
    QFETCH(QString, lastUpDate);
    QFETCH(bool, fetch);
    QCOMPARE(NeedsFetch(lastUpDate, QDateTime(QDate(2017, 4, 1), QTime(12, 0))), fetch);
}

void TestFeedParse::containsUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("url");
    QTest::newRow("http") << QStringLiteral("http://example.com/") << true;
    QTest::newRow("https") << QStringLiteral("https://example.com/") << true;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com/") << true;
    QTest::newRow("www after words") << QStringLiteral("see www.example.com") << true;
    QTest::newRow("capital HTTP") << QStringLiteral("HTTP://EXAMPLE.COM/") << false;
    QTest::newRow("mailto") << QStringLiteral("mailto:cook@example.com") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("bare host") << QStringLiteral("example.com") << false;
}

void TestFeedParse::containsUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, url);
    QCOMPARE(ContainsURL(text), url);
}

// Only http and https with a host pass, matching the scheme case-insensitively ("HTTPS" passes).
// File paths, javascript: and an empty host are refused.
void TestFeedParse::webAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << QStringLiteral("http://example.com/a?b=1") << true;
    QTest::newRow("https") << QStringLiteral("HTTPS://example.com/") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("program") << QStringLiteral("/usr/bin/xterm") << false;
    QTest::newRow("no host") << QStringLiteral("http:///x") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestFeedParse::webAddresses()
{
    QFETCH(QString, link);
    QFETCH(bool, web);
    QCOMPARE(IsWebAddress(link), web);
}

// Codes 0, 2, 3 and 11 each map to a Japanese message ending in the code in brackets. Any other
// code falls back to "Exec Error" and the number.
void TestFeedParse::shellMessages()
{
    QCOMPARE(ShellErrorMessage(0), QStringLiteral("メモリまたはリソースが不足しています。 (0)"));
    QCOMPARE(ShellErrorMessage(2), QStringLiteral("指定されたファイルが見つかりません。 (2)"));
    QCOMPARE(ShellErrorMessage(3), QStringLiteral("指定されたパスが見つかりません。 (3)"));
    QCOMPARE(ShellErrorMessage(11), QStringLiteral("指定されたExeファイルが無効です。 (11)"));
    QCOMPARE(ShellErrorMessage(31), QStringLiteral("Exec Error 31"));
}

// The rows set the order of charset sources. A byte-order mark beats the declaration, as in row
// "utf-8 mark", where Shift_JIS is declared but UTF-8 is decoded. A declaration beats the HTTP
// charset, as in row "declared sjis, server says latin1". The HTTP charset is used when there is
// no declaration, and UTF-8 when nothing is given. The Shift_JIS bytes come from encodeCp932, so
// the rows pass only when "Shift_JIS", "x-sjis" and "Windows-31J" decode with that same mapping.
void TestFeedParse::feedEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("httpCharset");
    const QString title = QStringLiteral("肉じゃが～①");
    const QByteArray sjis = TextCodec::encodeCp932(title);
    const QByteArray euc("\xc6\xf9\xa4\xb8\xa4\xe3\xa4\xac"); // 肉じゃが
    QTest::newRow("declared Shift_JIS") << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><t>" + sjis + "</t>") << QString();
    QTest::newRow("declared sjis, server says latin1") << QByteArray("<?xml version='1.0' encoding='x-sjis'?><t>" + sjis + "</t>") << QStringLiteral("ISO-8859-1");
    QTest::newRow("http charset only") << QByteArray("<t>" + sjis + "</t>") << QStringLiteral("Windows-31J");
    QTest::newRow("utf-8 default") << QByteArray("<t>" + title.toUtf8() + "</t>") << QString();
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><t>" + title.toUtf8() + "</t>") << QString();
    QTest::newRow("euc-jp") << QByteArray("<?xml version=\"1.0\" encoding=\"EUC-JP\"?><t>" + euc + "</t>") << QString();
}

void TestFeedParse::feedEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, httpCharset);
    QString text;
    QString error;
    QVERIFY2(DecodeXmlBytes(bytes, httpCharset, &text, &error), qPrintable(error));
    QDomDocument doc;
    QVERIFY2(ParseXmlText(text, &doc, &error), qPrintable(error));
    const QString value = doc.documentElement().text();
    // The EUC-JP bytes carry only 肉じゃが, so that row expects the shorter text.
    if (QByteArray(QTest::currentDataTag()) == "euc-jp")
        QCOMPARE(value, QStringLiteral("肉じゃが"));
    else
        QCOMPARE(value, QStringLiteral("肉じゃが～①"));

    // Quotes around the charset value are removed.
    QCOMPARE(CharsetOfContentType(QStringLiteral("text/xml; charset=\"EUC-JP\"")), QStringLiteral("EUC-JP"));
}

void TestFeedParse::parseErrorNamesThePlace()
{
    QString text;
    QString error;
    QVERIFY(!DecodeXmlBytes("<?xml version=\"1.0\" encoding=\"x-klingon\"?><t/>", QString(), &text, &error));
    QVERIFY(error.contains(QStringLiteral("x-klingon")));
    QDomDocument doc;
    QVERIFY(!ParseXmlText(QStringLiteral("<a>\n<b></a>"), &doc, &error));
    QVERIFY2(error.contains(QStringLiteral("(2行")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestFeedParse)
#include "tst_feedparse.moc"
