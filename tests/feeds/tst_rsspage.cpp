/*
 * Drives the RSS page widget end to end against a local feed server, with time and time zone
 * pinned so fetch staleness and shown dates are predictable. Each test writes a Shift_JIS store
 * through TPageFixture, loads it, then steers the page the way a user would: selecting tree nodes,
 * clicking buttons, answering scripted dialogs and message boxes. The tests then check the visible
 * widgets, the per-site data (LastUpDate, Items) and the bytes written back by SaveStore. A site
 * fetch starts when its node becomes current and runs to completion before setCurrentItem returns,
 * so most checks follow the selection directly.
 */
#include "base/progressform.h"
#include "base/textcodec.h"
#include "feeds/bookmarkdialogs.h"
#include "feeds/rsspage.h"
#include "tests/feeds/feedserver.h"
#include "tests/support/modalscript.h"
#include "tests/support/msgbox.h"
#include "tests/support/testfiles.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <ctime>

namespace {

// The store file's fixed opening, with CRLF line ends and a Shift_JIS declaration; store() and the
// expected save output both wrap their tree text between this and Footer before encoding to cp932.
const QString Header = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n");
const QString Footer = QStringLiteral("\r\n</Document>\r\n");

// Builds one site element of the store with the capitalised tag names the store uses for sites;
// omitted arguments leave empty elements, so an empty LastUpdate makes the site count as never
// fetched.
QString site(const QString &title, const QString &url, const QString &lastUpdate = QString(), const QString &news = QString())
{
    return QStringLiteral("<Item><Title>%1</Title><URL>%2</URL><LastUpdate>%3</LastUpdate><News>%4</News></Item>")
        .arg(title, url, lastUpdate, news);
}

// Builds one stored article with lower-case tags, a placeholder update value and a fixed
// description, so tests can tell kept stored articles from freshly fetched ones by title.
QString article(const QString &title, const QString &link = QStringLiteral("http://old/"))
{
    return QStringLiteral("<Item><lastupdate>d</lastupdate><title>%1</title><description>old text</description>"
                          "<link>%2</link></Item>").arg(title, link);
}

// Three dialects of the same two-item feed: the first item carries a title, a link and a date in
// the dialect's own date form, and the second carries only a title.
const QByteArray Rss10 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
    "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>c</title></channel>"
    "<item><title>first</title><link>http://site/1</link><description>&lt;p&gt;one&lt;/p&gt;</description>"
    "<dc:date>2017-04-01T09:05:03+09:00</dc:date></item><item><title>second</title></item></rdf:RDF>";
const QByteArray Rss091 =
    "<?xml version=\"1.0\"?><rss version=\"0.91\"><channel><item><title>first</title><link>http://site/1</link>"
    "<pubDate>Sat, 01 Apr 2017</pubDate></item><item><title>second</title></item></channel></rss>";
const QByteArray Rss20 =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>first</title><link>http://site/1</link>"
    "<pubDate>Sat, 01 Apr 2017 09:05:03 +0900</pubDate></item><item><title>second</title></item></channel></rss>";

// Stands in for the desktop's URL opener: QDesktopServices::setUrlHandler calls the slot named
// "open" by name, so it must stay a slot with this signature.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// A page on a scratch program folder, with its dialogs and progress window.
class TPageFixture {
public:
    // Members are constructed in declaration order, so dir, the two dialogs and the progress form
    // exist before page receives pointers to them, and page is destroyed first.
    TPageFixture()
        : page(dir.path() + QLatin1Char('/'), &folderForm, &itemForm)
    {
        // The fetch timeout is kept short so tests against silent or unreachable servers finish
        // quickly.
        page.SetProgress(&progress, &page);
        page.SetFetchTimeout(2000);
        // The page asks this lambda for the current time, so staleness checks and the "last
        // fetched" stamp use the fixture's fixed now rather than the clock.
        page.Now = [this] { return now; };
        page.resize(900, 600);
    }
    QString path() const { return dir.filePath(QStringLiteral("RSS.dat")); }
    // The tree text is wrapped in Header and Footer and written as cp932 bytes, the same form
    // SaveStore produces, so tests can compare saved output byte for byte.
    void store(const QString &tree) { put(path(), cp932(Header + tree + Footer)); }
    // Keeps the load error in lastError so a test can inspect it after a failed load.
    bool load()
    {
        QString error;
        const bool ok = page.LoadStore(&error);
        lastError = error;
        return ok;
    }
    // Returns the first match anywhere in the tree by exact text, or null; tests that rename nodes
    // to duplicate names must pick the node by position instead.
    QTreeWidgetItem *node(const QString &text) const
    {
        const auto found = page.RSSTree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The cast is unchecked; callers only pass names of site nodes.
    TRSSItem *siteNode(const QString &text) const { return static_cast<TRSSItem *>(node(text)); }
    // Encodes the enabled state of the five tree buttons as a string of 0 and 1 in the order
    // folder add, site add, edit, delete, update; for example "11000" means only the two add
    // buttons are enabled.
    QString buttons() const
    {
        QString s;
        for (QPushButton *b : {page.BitBtn1, page.BitBtn3, page.BitBtn2, page.BitBtn4, page.BitBtn5})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    QTemporaryDir dir;
    TBookMarkFolderForm folderForm;
    TBookMarkItemForm itemForm;
    TProgressForm progress;
    TRSSPage page;
    // Every stored LastUpdate in the tests is measured against this moment, 2017/04/01 12:00 local
    // time.
    QDateTime now = QDateTime(QDate(2017, 4, 1), QTime(12, 0));
    QString lastError;
};

class TestRSSPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Pins local time to Japan so a feed date of 09:05:03 +09:00 is shown as 09:05 on any
        // machine; tzset makes the C library pick up the changed variable.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
    }
    void firstStartHasOnlyTheTopFolder();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void fetchesEachDialect_data();
    void fetchesEachDialect();
    void shiftJisFeedAndRedirect();
    void failedFetch_data();
    void failedFetch();
    void unknownFormatKeepsTheArticles();
    void slowFeed_data();
    void slowFeed();
    void onlyStaleSitesAreFetched();
    void articleViewAndWebAccess();
    void webAccessWithoutABrowser();
    void treeEditsThroughTheDialogs();
    void dialogRefusalsKeepTheDialogOpen();
    void dragRules();
    void droppedNodeMoves();
    void damagedStoreIsKept();
};

void TestRSSPage::firstStartHasOnlyTheTopFolder()
{
    TPageFixture f;
    QVERIFY(f.load());
    QCOMPARE(f.page.RSSTree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = f.page.RSSTree->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("RSS"));
    QVERIFY(top->isExpanded());
    QCOMPARE(top->childCount(), 0);
    QCOMPARE(f.buttons(), QStringLiteral("00000"));
    // Loading without a file builds the default tree in memory but writes nothing until SaveStore
    // is called.
    QVERIFY(!QFile::exists(f.path()));
    QString error;
    QVERIFY(f.page.SaveStore(&error));
    QCOMPARE(readAll(f.path()), cp932(Header + QStringLiteral("<Folder Name=\"RSS\"></Folder>") + Footer));
    // The top folder stays open.
    top->setExpanded(false);
    QVERIFY(top->isExpanded());
}

void TestRSSPage::buttonsFollowTheSelection_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("buttons"); // folder add, site add, edit, delete, update
    QTest::newRow("top folder") << QStringLiteral("RSS") << QStringLiteral("11000");
    QTest::newRow("folder") << QStringLiteral("和食") << QStringLiteral("11110");
    QTest::newRow("site") << QStringLiteral("site") << QStringLiteral("00111");
    // A subfolder whose text is set to "RSS" is expected to get the top folder's buttons.
    QTest::newRow("folder named RSS") << QStringLiteral("sub") << QStringLiteral("11000");
}

void TestRSSPage::buttonsFollowTheSelection()
{
    QFETCH(QString, select);
    QFETCH(QString, buttons);
    TPageFixture f;
    // One minute before the fixture's now, so selecting the site does not try to fetch from the
    // unreachable port-1 address.
    const QString fresh = QStringLiteral("2017/04/01 11:59:00");
    f.store(QStringLiteral("<Folder Name=\"RSS\"><Folder Name=\"和食\">%1</Folder><Folder Name=\"sub\"></Folder></Folder>")
                .arg(site(QStringLiteral("site"), QStringLiteral("http://127.0.0.1:1/"), fresh)));
    QVERIFY(f.load());
    if (select == QStringLiteral("sub"))
        f.node(QStringLiteral("sub"))->setText(0, QStringLiteral("RSS"));
    // The renamed subfolder is picked by position because findItems on "RSS" would return the top
    // folder first.
    QTreeWidgetItem *item = select == QStringLiteral("RSS") ? f.page.RSSTree->topLevelItem(0)
                            : select == QStringLiteral("sub") ? f.page.RSSTree->topLevelItem(0)->child(1)
                                                              : f.node(select);
    f.page.RSSTree->setCurrentItem(item);
    QCOMPARE(f.buttons(), buttons);
}

void TestRSSPage::fetchesEachDialect_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("firstDate");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QString>("secondLink");
    // The date is kept as the feed gave it and shown in the local time
    // (here Japan's) in the program's own form.
    QTest::newRow("RSS 1.0") << Rss10 << QStringLiteral("2017-04-01T09:05:03+09:00") << QStringLiteral("2017/04/01 09:05")
                             << QStringLiteral("http://site/1");
    // For this dialect neither a stored nor a shown date is expected, even though the item has a
    // pubDate.
    QTest::newRow("RSS 0.91") << Rss091 << QString() << QString() << QString();
    QTest::newRow("RSS 2.0") << Rss20 << QStringLiteral("Sat, 01 Apr 2017 09:05:03 +0900")
                             << QStringLiteral("2017/04/01 09:05") << QString();
}

void TestRSSPage::fetchesEachDialect()
{
    QFETCH(QByteArray, feed);
    QFETCH(QString, firstDate);
    QFETCH(QString, shownDate);
    QFETCH(QString, secondLink);
    TFeedServer server;
    server.feed(QStringLiteral("/feed"), feed);
    TPageFixture f;
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>").arg(site(QStringLiteral("site"), server.url(QStringLiteral("/feed")))));
    QVERIFY(f.load());
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    // The site has no LastUpdate, so selecting it fetches exactly once.
    QCOMPARE(server.requests(QStringLiteral("/feed")), 1);
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(2)"));
    // The page shows the site's fetch time, which comes from the fixture's now, and stores the
    // same value in LastUpDate.
    QCOMPARE(f.page.lblArticleDate->text(), QStringLiteral("2017/04/01 12:00:00"));
    QCOMPARE(f.page.edtArticleTitle->text(), QStringLiteral("site"));
    QCOMPARE(f.page.edtArticleURL->text(), server.url(QStringLiteral("/feed")));
    QCOMPARE(f.page.RSSListView->topLevelItemCount(), 2);
    QTreeWidgetItem *first = f.page.RSSListView->topLevelItem(0);
    QCOMPARE(first->text(0), shownDate);
    QCOMPARE(f.siteNode(QStringLiteral("site"))->data.Items.first().TimeStamp, firstDate);
    QCOMPARE(first->text(1), QStringLiteral("first"));
    QCOMPARE(first->text(3), QStringLiteral("http://site/1"));
    QCOMPARE(f.page.RSSListView->topLevelItem(1)->text(3), secondLink);
    QCOMPARE(f.siteNode(QStringLiteral("site"))->data.LastUpDate, QStringLiteral("2017/04/01 12:00:00"));
}

void TestRSSPage::shiftJisFeedAndRedirect()
{
    TFeedServer server;
    const QByteArray sjis = TextCodec::encodeCp932(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss version=\"2.0\"><channel>"
                       "<item><title>肉じゃが～①</title><description>&lt;p&gt;煮込む&lt;/p&gt;</description>"
                       "<link>http://site/nikujaga</link></item></channel></rss>"));
    // The HTTP header claims Latin-1 while the bytes are cp932; the expected titles below pass
    // only if the XML declaration decides the decoding.
    server.feed(QStringLiteral("/sjis"), sjis, "text/xml; charset=ISO-8859-1");
    TFeedServer::Reply moved;
    moved.status = 302;
    // /old answers with a 302 to /sjis, so the single request counted on /sjis shows the redirect
    // was followed.
    moved.location = server.url(QStringLiteral("/sjis")).toLatin1();
    server.set(QStringLiteral("/old"), moved);
    TPageFixture f;
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>").arg(site(QStringLiteral("和風"), server.url(QStringLiteral("/old")))));
    QVERIFY(f.load());
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("和風")));
    QCOMPARE(server.requests(QStringLiteral("/sjis")), 1);
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(1)"));
    QCOMPARE(f.page.RSSListView->topLevelItem(0)->text(1), QStringLiteral("肉じゃが～①"));
    // The description arrives as escaped HTML, and only its text is expected in the list.
    QCOMPARE(f.page.RSSListView->topLevelItem(0)->text(2), QStringLiteral("煮込む"));

    // The articles reach the file coded and in Shift_JIS.
    QString error;
    QVERIFY(f.page.SaveStore(&error));
    QVERIFY(readAll(f.path()).contains(cp932(QStringLiteral("<title>肉じゃが～①</title><description>煮込む</description>"))));
}

void TestRSSPage::failedFetch_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("server error") << QStringLiteral("/broken") << QStringLiteral("(HTTP 500)");
    QTest::newRow("not XML") << QStringLiteral("/html") << QStringLiteral("行");
    QTest::newRow("silent server") << QStringLiteral("/silent") << QStringLiteral("タイムアウト");
    QTest::newRow("not a web address") << QStringLiteral("file") << QStringLiteral("http または https");
}

void TestRSSPage::failedFetch()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    TFeedServer server;
    TFeedServer::Reply broken;
    broken.status = 500;
    broken.body = "oops";
    server.set(QStringLiteral("/broken"), broken);
    server.feed(QStringLiteral("/html"), "<html><body><p>not a feed<br></body></html>", "text/html");
    TFeedServer::Reply silent;
    silent.silent = true;
    server.set(QStringLiteral("/silent"), silent);
    const QString url = path == QStringLiteral("file") ? QStringLiteral("file:///etc/hostname") : server.url(path);

    TPageFixture f;
    // Lowered so the silent server row times out well inside the test's wait.
    f.page.SetFetchTimeout(300);
    // A month older than now, so selecting the site always fetches.
    const QString old = QStringLiteral("2017/03/01 8:00:00");
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>")
                .arg(site(QStringLiteral("site"), url, old, article(QStringLiteral("kept?")))));
    QVERIFY(f.load());
    // Created before the selection so the error box raised during the fetch is recorded in
    // answers.texts; QTRY_COMPARE then polls until it appears.
    TMessageBoxAnswerer answers;
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    QTRY_COMPARE(answers.texts.size(), 1);
    const QString text = answers.texts.first();
    QVERIFY2(text.startsWith(QStringLiteral("正常に読み込めませんでした。\n-----------------------\n")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // A failed fetch empties the site's articles but leaves its LastUpDate as it was, and the
    // progress window is hidden again afterwards.
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(0)"));
    QCOMPARE(f.siteNode(QStringLiteral("site"))->data.LastUpDate, old);
    QVERIFY(f.siteNode(QStringLiteral("site"))->data.Items.isEmpty());
    QVERIFY(!f.progress.isVisible());
}

void TestRSSPage::unknownFormatKeepsTheArticles()
{
    TFeedServer server;
    // A well-formed Atom document: it parses as XML but is neither RSS dialect.
    server.feed(QStringLiteral("/atom"), "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><entry/></feed>");
    TPageFixture f;
    const QString old = QStringLiteral("2017/03/01 8:00:00");
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>")
                .arg(site(QStringLiteral("site"), server.url(QStringLiteral("/atom")), old,
                          article(QStringLiteral("one")) + article(QStringLiteral("two")))));
    QVERIFY(f.load());
    TMessageBoxAnswerer answers;
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().startsWith(QStringLiteral("正常に読み込めませんでした。")));
    // Unlike a failed download, an unrecognised format keeps both stored articles and keeps
    // showing the old fetch date.
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(2)"));
    QCOMPARE(f.page.lblArticleDate->text(), old);
    QCOMPARE(f.siteNode(QStringLiteral("site"))->data.Items.size(), 2);
}

// A server that keeps sending a byte now and then never falls silent long
// enough for the time-out between bytes: the whole download has a deadline,
// and the wait can be cancelled with the mouse, with Escape or by closing
// the window. A cancelled fetch keeps what the site had and says nothing.
void TestRSSPage::slowFeed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("deadline") << u"deadline"_qs;
    QTest::newRow("cancel button") << u"button"_qs;
    QTest::newRow("Escape") << u"escape"_qs;
    QTest::newRow("window closed") << u"close"_qs;
}

void TestRSSPage::slowFeed()
{
    QFETCH(QString, how);
    TFeedServer server;
    TFeedServer::Reply slow;
    slow.body = Rss20;
    // With a 25 ms gap between bytes the inter-byte timeout of 2000 ms never fires; only the
    // overall deadline or a user action ends the fetch early.
    slow.trickleMs = 25; // about six seconds for the whole feed
    server.set(QStringLiteral("/slow"), slow);
    TPageFixture f;
    // The deadline row stops at 400 ms; the other rows allow 20 s, so only their action at 300 ms
    // can end the wait.
    f.page.SetFetchDeadline(how == u"deadline" ? 400 : 20000);
    const QString old = QStringLiteral("2017/03/01 8:00:00");
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>")
                .arg(site(QStringLiteral("site"), server.url(QStringLiteral("/slow")), old, article(QStringLiteral("kept")))));
    QVERIFY(f.load());
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));

    bool acted = false;
    // Fires inside the event loop that setCurrentItem runs while fetching; the page is the context
    // object, so the lambda is dropped if the page goes away first. In the deadline row it only
    // sets acted.
    QTimer::singleShot(300, &f.page, [&] {
        acted = true;
        if (how == u"button") {
            auto *cancel = f.progress.findChild<QPushButton *>(QStringLiteral("btnCancel"));
            QVERIFY(cancel && cancel->isVisible());
            QCOMPARE(cancel->text(), u"キャンセル"_qs);
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (how == u"escape") {
            QTest::keyClick(f.page.RSSTree, Qt::Key_Escape);
        } else if (how == u"close") {
            f.page.close();
        }
    });
    TMessageBoxAnswerer answers;
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    // Reached only after the fetch has ended by deadline or cancellation, so the progress window
    // must already be hidden.
    QVERIFY(!f.progress.isVisible());
    TRSSItem *node = f.siteNode(QStringLiteral("site"));
    QCOMPARE(node->data.LastUpDate, old);
    if (how == u"deadline") {
        QTRY_COMPARE(answers.texts.size(), 1);
        QVERIFY2(answers.texts.first().contains(u"打ち切りました"_qs), qPrintable(answers.texts.first()));
        QVERIFY(node->data.Items.isEmpty());
        return;
    }
    // Proves the fetch was still running at 300 ms, when the action was performed.
    QVERIFY(acted);
    QCOMPARE(node->data.Items.size(), 1);
    QCOMPARE(node->data.Items.first().Title, u"kept"_qs);
    QCOMPARE(f.page.lblArticleCount->text(), u"(1)"_qs);
    if (how == u"close")
        QTRY_VERIFY(!f.page.isVisible());
    else
        QVERIFY(f.page.isVisible());
    // Gives any late message box time to appear before checking that a cancel stays silent.
    QTest::qWait(50);
    QVERIFY(answers.texts.isEmpty());
}

void TestRSSPage::onlyStaleSitesAreFetched()
{
    TFeedServer server;
    server.feed(QStringLiteral("/feed"), Rss20);
    TPageFixture f;
    // "recent" is four minutes old and "older" six minutes old against now, so these checks place
    // the refetch threshold between four and six minutes.
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1%2</Folder>")
                .arg(site(QStringLiteral("recent"), server.url(QStringLiteral("/feed")), QStringLiteral("2017/04/01 11:56:00"),
                          article(QStringLiteral("stored"))),
                     site(QStringLiteral("older"), server.url(QStringLiteral("/feed")), QStringLiteral("2017/04/01 11:54:00"),
                          article(QStringLiteral("stored")))));
    QVERIFY(f.load());
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("recent")));
    QCOMPARE(server.requests(QStringLiteral("/feed")), 0);
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(1)"));
    QCOMPARE(f.page.RSSListView->topLevelItem(0)->text(1), QStringLiteral("stored"));
    QCOMPARE(f.page.lblArticleDate->text(), QStringLiteral("2017/04/01 11:56:00"));

    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("older")));
    QCOMPARE(server.requests(QStringLiteral("/feed")), 1);
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(2)"));

    // "更新" fetches whatever the age.
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("recent")));
    QCOMPARE(server.requests(QStringLiteral("/feed")), 1);
    // BitBtn5 is the update button; it fetches the current site even though its stored date is
    // recent.
    QTest::mouseClick(f.page.BitBtn5, Qt::LeftButton);
    QCOMPARE(server.requests(QStringLiteral("/feed")), 2);
    QCOMPARE(f.page.lblArticleCount->text(), QStringLiteral("(2)"));
}

void TestRSSPage::articleViewAndWebAccess()
{
    TPageFixture f;
    // The store keeps markup inside text as @#..; escapes; the escaped br tags, in either case,
    // are expected to become line breaks, and @#38; in the link to become a plain ampersand.
    const QString news = QStringLiteral("<Item><lastupdate>d1</lastupdate><title>記事</title>"
                                        "<description>line1@#60;BR /@#62;line2@#60;br /@#62;line3</description>"
                                        "<link>https://example.com/a?b=1@#38;c=2</link></Item>")
                         + article(QStringLiteral("bad"), QStringLiteral("javascript:alert(1)"));
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>")
                .arg(site(QStringLiteral("site"), QStringLiteral("http://unused/"), QStringLiteral("2017/04/01 11:59:00"), news)));
    QVERIFY(f.load());
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    // With a site chosen but no article, the web button and its label are hidden and the title
    // panel shows a dash placeholder.
    QVERIFY(!f.page.sbGoWebPage->isVisible());
    QVERIFY(!f.page.Label6->isVisible());
    QCOMPARE(f.page.PanelTitle->text(), QStringLiteral("------"));

    f.page.RSSListView->setCurrentItem(f.page.RSSListView->topLevelItem(0));
    QVERIFY(f.page.sbGoWebPage->isVisible());
    QVERIFY(f.page.Label6->isVisible());
    QCOMPARE(f.page.PanelTitle->text(), QStringLiteral("記事"));
    QCOMPARE(f.page.reArticleContents->toPlainText(), QStringLiteral("line1\nline2\nline3"));

    TUrlCatcher catcher;
    // A javascript handler is installed as well, so if the refused link were opened it would show
    // up as a second entry in catcher.opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &catcher, "open");
    QTest::mouseClick(f.page.sbGoWebPage, Qt::LeftButton);
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a?b=1&c=2"))});

    // A link of another kind is refused with a message and not opened.
    f.page.RSSListView->setCurrentItem(f.page.RSSListView->topLevelItem(1));
    TMessageBoxAnswerer answers;
    QTest::mouseClick(f.page.sbGoWebPage, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().contains(QStringLiteral("javascript:alert(1)")));
    QCOMPARE(catcher.opened.size(), 1);

    f.page.RSSListView->clearSelection();
    QVERIFY(!f.page.sbGoWebPage->isVisible());
    QCOMPARE(f.page.PanelTitle->text(), QStringLiteral("------"));
    QCOMPARE(f.page.reArticleContents->toPlainText(), QString());
    // URL handlers are process-wide, so they are removed before later tests run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
}

// Offscreen there is no way to open a page, as on a desktop without a
// browser: the button says so instead of doing nothing.
void TestRSSPage::webAccessWithoutABrowser()
{
    TPageFixture f;
    f.store(QStringLiteral("<Folder Name=\"RSS\">%1</Folder>")
                .arg(site(QStringLiteral("site"), QStringLiteral("http://unused/"), QStringLiteral("2017/04/01 11:59:00"),
                          article(QStringLiteral("記事"), QStringLiteral("https://example.com/a")))));
    QVERIFY(f.load());
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("site")));
    f.page.RSSListView->setCurrentItem(f.page.RSSListView->topLevelItem(0));
    TMessageBoxAnswerer answers;
    QTest::mouseClick(f.page.sbGoWebPage, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains(QStringLiteral("ブラウザ")), qPrintable(answers.texts.first()));
    QVERIFY(answers.texts.first().contains(QStringLiteral("https://example.com/a")));
}

void TestRSSPage::treeEditsThroughTheDialogs()
{
    // New sites are fetched when selected.
    TFeedServer server;
    server.feed(QStringLiteral("/x"), Rss20);
    server.feed(QStringLiteral("/y"), Rss20);
    // The "%" in this address checks that it is escaped as @#37; in the saved store.
    const QString x = server.url(QStringLiteral("/x?q=50%"));
    const QString y = server.url(QStringLiteral("/y"));
    TPageFixture f;
    QVERIFY(f.load());
    f.page.show();
    QTreeWidgetItem *top = f.page.RSSTree->topLevelItem(0);
    f.page.RSSTree->setCurrentItem(top);
    QStringList captions;
    // Each helper returns a dialog action that records the window title and the fields' initial
    // text, then fills in new values and presses OK; add dialogs open empty and edit dialogs open
    // with the current values.
    const auto fillFolder = [&](const QString &name) {
        return [&captions, name](QWidget *w) {
            auto *d = static_cast<TBookMarkFolderForm *>(w);
            captions << d->windowTitle() + QLatin1Char('|') + d->Edit1->text();
            d->Edit1->setText(name);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        };
    };
    const auto fillSite = [&](const QString &title, const QString &url) {
        return [&captions, title, url](QWidget *w) {
            auto *d = static_cast<TBookMarkItemForm *>(w);
            captions << d->windowTitle() + QLatin1Char('|') + d->Edit1->text() + QLatin1Char('|') + d->Edit2->text();
            d->Edit1->setText(title);
            d->Edit2->setText(url);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        };
    };

    // Each on() queues one expected modal window and the action to take on it, consumed in order;
    // finished() is true once every queued entry has been used.
    ModalScript script;
    script.on(is<TBookMarkFolderForm>(), fillFolder(QStringLiteral("和食 \"定番\"")));
    QTest::mouseClick(f.page.BitBtn1, Qt::LeftButton);
    QTreeWidgetItem *folder = f.node(QStringLiteral("和食 \"定番\""));
    QVERIFY(folder);
    f.page.RSSTree->setCurrentItem(folder);
    script.on(is<TBookMarkItemForm>(), fillSite(QStringLiteral("A&B"), x));
    QTest::mouseClick(f.page.BitBtn3, Qt::LeftButton);
    script.on(is<TBookMarkItemForm>(), fillSite(QStringLiteral("second"), y));
    QTest::mouseClick(f.page.BitBtn3, Qt::LeftButton);
    // Renaming a site keeps its articles; deleting asks first.
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("second")));
    QCOMPARE(server.requests(QStringLiteral("/y")), 1);
    QCOMPARE(f.siteNode(QStringLiteral("second"))->data.Items.size(), 2);
    // Replaces the fetched articles with one recognisable item, so the saved output shows that the
    // following rename keeps them; the first two fields end up as lastupdate and title.
    f.siteNode(QStringLiteral("second"))->data.Items = {TNewsItem{QStringLiteral("t"), QStringLiteral("n"), {}, {}}};
    script.on(is<TBookMarkItemForm>(), fillSite(QStringLiteral("二番目"), y + QStringLiteral("2")));
    QTest::mouseClick(f.page.BitBtn2, Qt::LeftButton);
    f.page.RSSTree->setCurrentItem(folder);
    script.on(is<TBookMarkFolderForm>(), fillFolder(QStringLiteral("和食")));
    QTest::mouseClick(f.page.BitBtn2, Qt::LeftButton);
    f.page.RSSTree->setCurrentItem(f.node(QStringLiteral("A&B")));
    QCOMPARE(server.requests(QStringLiteral("/x")), 1);
    // Answering No to the delete confirmation leaves the site in place.
    script.on(box(QStringLiteral("A&Bを削除してもよろしいですか？")), press(QMessageBox::No));
    QTest::mouseClick(f.page.BitBtn4, Qt::LeftButton);
    QVERIFY(f.node(QStringLiteral("A&B")));
    QVERIFY(script.finished());
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u'\n')));

    QCOMPARE(captions, (QStringList{QStringLiteral("フォルダ追加画面|"), QStringLiteral("RSSサイト追加画面||"),
                                    QStringLiteral("RSSサイト追加画面||"), QStringLiteral("RSSｻｲﾄ編集画面|second|") + y,
                                    QStringLiteral("フォルダ編集画面|和食 \"定番\"")}));
    QCOMPARE(f.siteNode(QStringLiteral("A&B"))->data.Items.size(), 2);
    // Cleared so the saved store below does not depend on the fetched feed's articles.
    f.siteNode(QStringLiteral("A&B"))->data.Items.clear();
    QString error;
    QVERIFY(f.page.SaveStore(&error));
    // Both sites carry the fetch time 12:00:00 from being selected, the folder carries its renamed
    // name, and "&" and "%" appear in their @#..; escaped forms.
    QCOMPARE(readAll(f.path()),
             cp932(Header
                   + QStringLiteral("<Folder Name=\"RSS\"><Folder Name=\"和食\">")
                   + site(QStringLiteral("A@#38;B"), server.url(QStringLiteral("/x?q=50@#37;")),
                          QStringLiteral("2017/04/01 12:00:00"))
                   + site(QStringLiteral("二番目"), y + QStringLiteral("2"), QStringLiteral("2017/04/01 12:00:00"),
                          QStringLiteral("<Item><lastupdate>t</lastupdate><title>n</title><description></description><link></link></Item>"))
                   + QStringLiteral("</Folder></Folder>") + Footer));

    f.page.RSSTree->setCurrentItem(folder);
    // Deleting a folder removes the sites inside it too, and selection falls back to the top
    // folder.
    script.on(box(QStringLiteral("和食を削除してもよろしいですか？")), press(QMessageBox::Yes));
    QTest::mouseClick(f.page.BitBtn4, Qt::LeftButton);
    QCOMPARE(top->childCount(), 0);
    QCOMPARE(f.page.RSSTree->currentItem(), top);
    QCOMPARE(f.buttons(), QStringLiteral("11000"));
}

void TestRSSPage::dialogRefusalsKeepTheDialogOpen()
{
    TPageFixture f;
    QVERIFY(f.load());
    f.page.show();
    f.page.RSSTree->setCurrentItem(f.page.RSSTree->topLevelItem(0));
    ModalScript script;
    bool stillOpen = false;
    script.on(is<TBookMarkItemForm>(), [](QWidget *w) {
        auto *d = static_cast<TBookMarkItemForm *>(w);
        d->Edit1->setText(QStringLiteral("site"));
        // An address without a scheme is refused with a message box; after it is dismissed, the
        // same dialog must still be showing for the next scripted step.
        d->Edit2->setText(QStringLiteral("example.com/feed"));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    script.on(box(QStringLiteral("入力されたURLは無効です")), press(QMessageBox::Ok));
    script.on(is<TBookMarkItemForm>(), [&stillOpen](QWidget *w) {
        stillOpen = w->isVisible();
        static_cast<QDialog *>(w)->reject();
    });
    QTest::mouseClick(f.page.BitBtn3, Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QVERIFY(stillOpen);
    QCOMPARE(f.page.RSSTree->topLevelItem(0)->childCount(), 0);
}

void TestRSSPage::dragRules()
{
    TPageFixture f;
    const QString fresh = QStringLiteral("2017/04/01 11:59:00");
    // Layout: the top folder holds F (sites a and b), an empty G, and site c directly under the
    // top folder; all dates are fresh so nothing is fetched.
    f.store(QStringLiteral("<Folder Name=\"RSS\"><Folder Name=\"F\">%1%2</Folder><Folder Name=\"G\"></Folder>%3</Folder>")
                .arg(site(QStringLiteral("a"), QStringLiteral("http://a/"), fresh),
                     site(QStringLiteral("b"), QStringLiteral("http://b/"), fresh),
                     site(QStringLiteral("c"), QStringLiteral("http://c/"), fresh)));
    QVERIFY(f.load());
    TDataTreeView *tree = f.page.RSSTree;
    QTreeWidgetItem *top = tree->topLevelItem(0);
    const auto order = [](QTreeWidgetItem *folder) {
        QStringList names;
        for (int i = 0; i < folder->childCount(); ++i)
            names << folder->child(i)->text(0);
        return names.join(u',');
    };
    QTreeWidgetItem *F = f.node(QStringLiteral("F"));
    QTreeWidgetItem *G = f.node(QStringLiteral("G"));

    // A site onto a site goes just before it.
    QVERIFY(tree->MoveNode(f.node(QStringLiteral("c")), f.node(QStringLiteral("b"))));
    // Dropping on a site puts the moved node just before it, inside that site's folder.
    QCOMPARE(order(F), QStringLiteral("a,c,b"));
    // Onto a folder: its last child.
    QVERIFY(tree->MoveNode(f.node(QStringLiteral("a")), G));
    QCOMPARE(order(G), QStringLiteral("a"));
    // A folder with its subtree.
    QVERIFY(tree->MoveNode(F, G));
    QCOMPARE(order(G), QStringLiteral("a,F"));
    QCOMPARE(order(F), QStringLiteral("c,b"));
    // Into its own subtree, onto nothing, or the top folder: nothing moves.
    QVERIFY(!tree->MoveNode(G, F));
    // b now lies inside F, which is inside G, so this is also a move into G's own subtree.
    QVERIFY(!tree->MoveNode(G, f.node(QStringLiteral("b"))));
    QVERIFY(!tree->MoveNode(G, nullptr));
    QVERIFY(!tree->MoveNode(top, G));
    QVERIFY(!tree->CanDrag(top));
    QCOMPARE(order(top), QStringLiteral("G"));
    // After all the moves and refusals, the serialised store still holds all three sites.
    QCOMPARE(f.page.StoreText().count(QStringLiteral("<Item>")), 3);
}

void TestRSSPage::droppedNodeMoves()
{
    TPageFixture f;
    const QString fresh = QStringLiteral("2017/04/01 11:59:00");
    f.store(QStringLiteral("<Folder Name=\"RSS\"><Folder Name=\"F\"></Folder>%1</Folder>")
                .arg(site(QStringLiteral("a"), QStringLiteral("http://a/"), fresh)));
    QVERIFY(f.load());
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    TDataTreeView *tree = f.page.RSSTree;
    QTreeWidgetItem *a = f.node(QStringLiteral("a"));
    QTreeWidgetItem *F = f.node(QStringLiteral("F"));
    tree->setCurrentItem(a);
    // The drop point is the middle of F's row, so a drop there counts as onto F.
    const QPoint target = tree->visualItemRect(F).center();
    // A drop from elsewhere (another tree, another program) moves nothing.
    QMimeData foreign;
    // The node format is right but the id is not this view's drag source id, and the text alone
    // matches a node name; the drop must still be ignored.
    foreign.setData(TDataTreeView::NodeMimeType(), QByteArray("1234"));
    foreign.setText(QStringLiteral("a"));
    QDropEvent foreignDrop(QPointF(target), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &foreignDrop);
    QCOMPARE(F->childCount(), 0);

    // The events do not take ownership of the mime data, so it is deleted by hand once both events
    // have been sent.
    auto *mime = new QMimeData;
    mime->setData(TDataTreeView::NodeMimeType(), tree->DragSourceId());
    QDragEnterEvent enter(target, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(target), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The view takes drops from itself only.
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    delete mime;
    QCOMPARE(F->childCount(), 1);
    QCOMPARE(F->child(0)->text(0), QStringLiteral("a"));
    // The moved node becomes the current item at its new place.
    QCOMPARE(tree->currentItem(), F->child(0));
}

void TestRSSPage::damagedStoreIsKept()
{
    TPageFixture f;
    // A store that stops inside an open element, so parsing fails part way through.
    const QByteArray damaged = cp932(Header + QStringLiteral("<Folder Name=\"RSS\"><Item>"));
    put(f.path(), damaged);
    QVERIFY(!f.load());
    // The error is prefixed with the store's file name.
    QVERIFY(f.lastError.startsWith(QStringLiteral("RSS.dat: ")));
    QCOMPARE(f.page.RSSTree->topLevelItemCount(), 0);
    QCOMPARE(f.buttons(), QStringLiteral("00000"));
    // A failed load leaves no temporary file next to the store.
    QVERIFY(!QFile::exists(f.path() + QStringLiteral(".tmp")));
    QString error;
    QVERIFY(f.page.SaveStore(&error));
    // Saving after a failed load succeeds without touching the damaged file, so its bytes stay as
    // they were.
    QCOMPARE(readAll(f.path()), damaged);
}

QTEST_MAIN(TestRSSPage)
#include "tst_rsspage.moc"
