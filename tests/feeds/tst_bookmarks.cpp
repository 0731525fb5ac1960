/*
 * Tests the bookmark feature: the input checks in the folder and item dialogs, the menu built from
 * a bookmark store, what choosing an entry opens, and how the running program reads, copies and
 * writes Bookmark.dat and RSS.dat. The dialog and menu tests build the forms directly. The last
 * four tests start the whole program on a prepared folder and read its files after closeAndFinish.
 * The helper entries turns a QMenu into one comparable string, findAction finds an entry in any
 * submenu, and TUrlCatcher records the URLs handed to QDesktopServices. initTestCase must run
 * SetUpApplication before any form is built.
 */
#include "base/textcodec.h"
#include "feeds/bookmarkdialogs.h"
#include "feeds/bookmarkform.h"
#include "feeds/rsspage.h"
#include "tests/support/modalscript.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/testfiles.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace {

// Header and Footer wrap a store body in the Shift_JIS declaration and the Document element, with
// CRLF line ends. cp932(Header + body + Footer) therefore gives the bytes the program itself
// writes, as the file comparison in editorEditsReachTheMenuAndTheFile shows.
const QString Header = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n");
const QString Footer = QStringLiteral("\r\n</Document>\r\n");

const QString Fixture = QStringLiteral(
    "<Folder Name=\"BOOKMARK\"><Folder Name=\"料理\"><Item><Title>A@#38;B</Title>"
    "<URL>http://example.com/?q=@#37;E3@#37;81@#37;82</URL></Item><Folder Name=\"空\"></Folder></Folder>"
    "<Item><Title>検索</Title><URL>www.example.jp</URL></Item></Folder>");

// Registered through QDesktopServices::setUrlHandler for the http scheme, so each URL the program
// opens is appended to opened, in call order, and no browser is started.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // The slot name must match the "open" string passed to setUrlHandler, or no URL arrives here.
    void open(const QUrl &url) { opened.append(url); }
};

// Menu entries as text: "-" for a separator, "[x]" for a disabled item,
// "name>" for a submenu followed by its entries in braces.
QString entries(const QMenu *menu)
{
    // Recurses into each submenu, so nested folders show as nested braces, e.g.
    // "料理>{A&&B|空>{[(なし)]}}".
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->text() + QStringLiteral(">{") + entries(a->menu()) + QLatin1Char('}');
        else
            out << (a->isEnabled() ? a->text() : QLatin1Char('[') + a->text() + QLatin1Char(']'));
    }
    // An empty store gives "ﾌﾞｯｸﾏｰｸの編集(&E)...|-|[(なし)]": the edit entry, a separator and a
    // disabled placeholder.
    return out.join(u'|');
}

// Depth-first search on the exact raw text, so callers must pass doubled ampersands ("A&&B").
// Returns the first match, or nullptr when no entry anywhere has that text.
QAction *findAction(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *found = findAction(a->menu(), text))
                return found;
    }
    return nullptr;
}

} // namespace

class TestBookmarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void folderDialogChecks_data();
    void folderDialogChecks();
    void itemDialogChecks_data();
    void itemDialogChecks();
    void menuShowsTheDocument();
    void choosingABookmarkOpensIt();
    void editorEditsReachTheMenuAndTheFile();
    void firstRunWritesBothStores();
    void goodStoresAreCopiedAtStart();
    void damagedStoresAreReportedAndKept();
};

void TestBookmarks::initTestCase()
{
    // Runs once before every other slot, so each dialog and program start below finds the
    // application already configured.
    SetUpApplication(*qApp);
}

// Each row is a folder name and the one message box text expected on OK; an empty message means
// the dialog must accept. Blank-only names count as empty, "[", "%" and "<" are refused with a
// message naming the character, and a double quote passes. Surrounding spaces are kept, so name()
// must return " 和食 " unchanged.
void TestBookmarks::folderDialogChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("empty") << QString() << QStringLiteral("タイトルが入力されていません");
    QTest::newRow("blanks") << QStringLiteral("  \t ") << QStringLiteral("タイトルが入力されていません");
    QTest::newRow("bracket") << QStringLiteral("和食[1]") << QStringLiteral("「[」は使用できません.");
    QTest::newRow("percent") << QStringLiteral("100%") << QStringLiteral("「%」は使用できません.");
    QTest::newRow("less-than") << QStringLiteral("a<b") << QStringLiteral("「<」は使用できません.");
    QTest::newRow("quote is fine") << QStringLiteral("\"定番\"") << QString();
    QTest::newRow("kept untrimmed") << QStringLiteral(" 和食 ") << QString();
}

void TestBookmarks::folderDialogChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TBookMarkFolderForm form;
    form.setWindowTitle(QStringLiteral("フォルダ追加画面"));
    form.show();
    form.Edit1->setText(name);
    // Created just before the click, so texts holds only the messages raised by pressing OK.
    TMessageBoxAnswerer answers;
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.name(), name);
        QVERIFY(answers.texts.isEmpty());
    } else {
        QCOMPARE(answers.texts, QStringList{message});
        // A refused name leaves the dialog open with result Rejected, so the user can correct it.
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
}

void TestBookmarks::itemDialogChecks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");
    const QString quote = QStringLiteral("「\"」は使用できません.");
    QTest::newRow("empty title") << QStringLiteral(" ") << QStringLiteral("bad") << QStringLiteral("タイトルが入力されていません") << QString();
    QTest::newRow("quote in title before the address") << QStringLiteral("a\"b") << QStringLiteral("bad") << quote << QStringLiteral("Edit1");
    QTest::newRow("quote in address") << QStringLiteral("t") << QStringLiteral("http://x/\"") << quote << QStringLiteral("Edit2");
    QTest::newRow("no address") << QStringLiteral("t") << QStringLiteral("example.com") << QStringLiteral("入力されたURLは無効です") << QStringLiteral("Edit2");
    QTest::newRow("capital HTTP") << QStringLiteral("t") << QStringLiteral("HTTP://EXAMPLE.COM") << QStringLiteral("入力されたURLは無効です") << QStringLiteral("Edit2");
    QTest::newRow("www after words") << QStringLiteral("t") << QStringLiteral("see www.example.com") << QString() << QString();
    QTest::newRow("marks are fine here") << QStringLiteral("A&B [1] 100%") << QStringLiteral("https://x/?q=%") << QString() << QString();
}

void TestBookmarks::itemDialogChecks()
{
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TBookMarkItemForm form;
    form.show();
    // Waiting for activation makes the initial focus check meaningful: the form must start in
    // Edit1.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    form.Edit1->setText(title);
    form.Edit2->setText(url);
    TMessageBoxAnswerer answers;
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.title(), title);
        QCOMPARE(form.url(), url);
        return;
    }
    QCOMPARE(answers.texts, QStringList{message});
    QVERIFY(form.isVisible());
    if (!focus.isEmpty()) {
        // The message box took the activation, so the form is made active again. QTRY_COMPARE then
        // polls until focus reaches the edit that the failed check names.
        QApplication::setActiveWindow(&form);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    }
}

// The first half uses an empty directory, so FormCreate succeeds with no Bookmark.dat and the menu
// shows only the edit entry and "(なし)". The second half writes Fixture and builds a new form and
// menu on the same QMenu. An empty subfolder shows its own disabled "(なし)", and the tooltip
// carries the decoded address.
void TestBookmarks::menuShowsTheDocument()
{
    QTemporaryDir dir;
    QMenu menu;
    TBookMarkForm editor(dir.path() + QLatin1Char('/'), {});
    QString error;
    QVERIFY(editor.FormCreate(&error));
    TBookmarkMenu bookmarks(&menu, &editor);
    bookmarks.B1Click();
    QCOMPARE(entries(&menu), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)...|-|[(なし)]"));

    // put writes CP932 bytes, so the file is byte for byte what the program would have stored.
    put(dir.filePath(QStringLiteral("Bookmark.dat")), cp932(Header + Fixture + Footer));
    TBookMarkForm loaded(dir.path() + QLatin1Char('/'), {});
    QVERIFY(loaded.FormCreate(&error));
    TBookmarkMenu filled(&menu, &loaded);
    filled.B1Click();
    // Rebuilt, not added to.
    filled.B1Click();
    QCOMPARE(entries(&menu), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)...|-|料理>{A&&B|空>{[(なし)]}}|検索"));
    QAction *ab = findAction(&menu, QStringLiteral("A&&B"));
    QCOMPARE(ab->toolTip(), QStringLiteral("http://example.com/?q=%E3%81%82"));
}

void TestBookmarks::choosingABookmarkOpensIt()
{
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("Bookmark.dat")),
        cp932(Header + QStringLiteral("<Folder Name=\"BOOKMARK\">"
                                      "<Item><Title>p</Title><URL>http://example.com/?q=@#37;E3@#37;81@#37;82</URL></Item>"
                                      "<Item><Title>w</Title><URL>www.example.jp/a</URL></Item>"
                                      "<Item><Title>bad</Title><URL>see http://x</URL></Item></Folder>")
              + Footer));
    QWidget window;
    QMenu menu;
    // Parented to window, which deletes it, since Qt parents own their children.
    auto *editor = new TBookMarkForm(dir.path() + QLatin1Char('/'), {}, &window);
    QString error;
    QVERIFY(editor->FormCreate(&error));
    TBookmarkMenu bookmarks(&menu, editor);
    bookmarks.B1Click();
    TUrlCatcher catcher;
    // Only the http scheme is caught. It is unset at the end so the handler does not outlive
    // catcher.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    findAction(&menu, QStringLiteral("p"))->trigger();
    findAction(&menu, QStringLiteral("w"))->trigger();
    QCOMPARE(catcher.opened.size(), 2);
    QCOMPARE(catcher.opened.at(0).toString(QUrl::FullyEncoded), QStringLiteral("http://example.com/?q=%E3%81%82"));
    QCOMPARE(catcher.opened.at(1).toString(), QStringLiteral("http://www.example.jp/a"));
    // Created after the two good openings, so texts holds only the message from "bad".
    TMessageBoxAnswerer answers;
    findAction(&menu, QStringLiteral("bad"))->trigger();
    QCOMPARE(answers.texts, QStringList{QStringLiteral("指定されたファイルが見つかりません。 (2)")});
    QCOMPARE(catcher.opened.size(), 2);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// Runs the whole program. Emitting aboutToShow rebuilds the menu, as showing it would. The script
// opens the editor, checks which buttons are enabled with nothing selected and then with the top
// folder selected, and adds a bookmark through BitBtn3. It then selects that bookmark, checks the
// buttons again and leaves the editor through BitBtn6. The new entry must show in the menu at
// once, but reach Bookmark.dat only at an orderly close, coded as A@#38;B and 50@#37;.
void TestBookmarks::editorEditsReachTheMenuAndTheFile()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    auto *menu = run.main()->findChild<QMenu *>(QStringLiteral("B1"));
    QVERIFY(menu);
    Q_EMIT menu->aboutToShow();
    QCOMPARE(entries(menu), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)...|-|[(なし)]"));

    QString buttonsOnOpen;
    QString buttonsOnTop;
    QString buttonsOnBookmark;
    // One character per button in the order BitBtn1, BitBtn3, BitBtn2, BitBtn4, "1" when enabled.
    // For example "1100" means only the first two are enabled.
    const auto buttonsOf = [](TBookMarkForm *e) {
        QString s;
        for (QPushButton *b : {e->BitBtn1, e->BitBtn3, e->BitBtn2, e->BitBtn4})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    ModalScript script;
    script.on(is<TBookMarkForm>(), [&](QWidget *w) {
        auto *e = static_cast<TBookMarkForm *>(w);
        QCOMPARE(e->windowTitle(), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集"));
        buttonsOnOpen = buttonsOf(e);
        e->TreeView1->setCurrentItem(e->TreeView1->topLevelItem(0));
        buttonsOnTop = buttonsOf(e);
        QTest::mouseClick(e->BitBtn3, Qt::LeftButton);
    });
    script.on(is<TBookMarkItemForm>(), [](QWidget *w) {
        auto *d = static_cast<TBookMarkItemForm *>(w);
        QCOMPARE(d->windowTitle(), QStringLiteral("ﾌﾞｯｸﾏｰｸ追加画面"));
        d->Edit1->setText(QStringLiteral("A&B"));
        d->Edit2->setText(QStringLiteral("http://example.com/50%"));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    script.on(is<TBookMarkForm>(), [&](QWidget *w) {
        auto *e = static_cast<TBookMarkForm *>(w);
        e->TreeView1->setCurrentItem(e->TreeView1->topLevelItem(0)->child(0));
        buttonsOnBookmark = buttonsOf(e);
        QTest::mouseClick(e->BitBtn6, Qt::LeftButton);
    });
    // The first action is the edit entry; triggering it opens the editor, which the script then
    // drives.
    menu->actions().first()->trigger();
    QVERIFY(script.finished());
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u'\n')));
    QCOMPARE(buttonsOnOpen, QStringLiteral("0000"));
    QCOMPARE(buttonsOnTop, QStringLiteral("1100"));
    QCOMPARE(buttonsOnBookmark, QStringLiteral("0011"));

    Q_EMIT menu->aboutToShow();
    QCOMPARE(entries(menu), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)...|-|A&&B"));
    // Only an orderly end writes the file.
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Bookmark.dat"))));
    QVERIFY(run.closeAndFinish());
    QCOMPARE(readAll(folder.file(QStringLiteral("Bookmark.dat"))),
             cp932(Header + QStringLiteral("<Folder Name=\"BOOKMARK\"><Item><Title>A@#38;B</Title>"
                                           "<URL>http://example.com/50@#37;</URL></Item></Folder>") + Footer));
}

// With no store files present, the RSS tab (index 1) shows a tree with only the top "RSS". After
// close, Bookmark.dat holds the tab-indented five-line new store, while RSS.dat holds the compact
// form written from its tree. No .tmp copies appear, since there was nothing to copy at start.
void TestBookmarks::firstRunWritesBothStores()
{
    TProgramFolder folder;
    {
        TRunningProgram run(folder);
        QVERIFY(run.started);
        auto *page = run.main()->PageControl2->widget(1);
        QCOMPARE(run.main()->PageControl2->tabText(1), QStringLiteral("RSS"));
        auto *rss = page->findChild<TRSSPage *>();
        QVERIFY(rss);
        QCOMPARE(rss->RSSTree->topLevelItemCount(), 1);
        QCOMPARE(rss->RSSTree->topLevelItem(0)->text(0), QStringLiteral("RSS"));
        QVERIFY(run.closeAndFinish());
    }
    QCOMPARE(readAll(folder.file(QStringLiteral("Bookmark.dat"))),
             QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n\t<Folder Name=\"BOOKMARK\">\r\n"
                        "\t</Folder>\r\n</Document>\r\n"));
    QCOMPARE(readAll(folder.file(QStringLiteral("RSS.dat"))),
             QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n<Folder Name=\"RSS\"></Folder>\r\n"
                        "</Document>\r\n"));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("RSS.dat.tmp"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Bookmark.dat.tmp"))));
}

// Valid files are copied byte for byte to .tmp while the program runs. RSS.dat here uses LF,
// indentation and a self-closing folder, so after close it is rewritten in the program's own
// layout. Bookmark.dat is left unchanged.
void TestBookmarks::goodStoresAreCopiedAtStart()
{
    TProgramFolder folder;
    const QByteArray bookmarks = cp932(Header + Fixture + Footer);
    const QByteArray rss = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<Document>\n  <Folder Name=\"RSS\">\n"
                           "    <Folder Name=\"sub\"/>\n  </Folder>\n</Document>\n";
    put(folder.file(QStringLiteral("Bookmark.dat")), bookmarks);
    put(folder.file(QStringLiteral("RSS.dat")), rss);
    {
        TRunningProgram run(folder);
        QVERIFY(run.started);
        QCOMPARE(readAll(folder.file(QStringLiteral("Bookmark.dat.tmp"))), bookmarks);
        QCOMPARE(readAll(folder.file(QStringLiteral("RSS.dat.tmp"))), rss);
        QVERIFY(run.closeAndFinish());
    }
    // Bookmarks never opened in the editor stay as they were; the site tree is written.
    QCOMPARE(readAll(folder.file(QStringLiteral("Bookmark.dat"))), bookmarks);
    QCOMPARE(readAll(folder.file(QStringLiteral("RSS.dat"))),
             cp932(Header + QStringLiteral("<Folder Name=\"RSS\"><Folder Name=\"sub\"></Folder></Folder>") + Footer));
}

// Both files are malformed. Start reports RSS.dat first and Bookmark.dat second, each message
// naming its file. The menu is empty, both files survive the close unchanged, and no .tmp copy is
// made of a damaged file.
void TestBookmarks::damagedStoresAreReportedAndKept()
{
    TProgramFolder folder;
    const QByteArray bookmarks = cp932(Header + QStringLiteral("<Folder Name=\"BOOKMARK\">"));
    const QByteArray rss = "<Document><Folder Name=\"RSS\"></Document>";
    put(folder.file(QStringLiteral("Bookmark.dat")), bookmarks);
    put(folder.file(QStringLiteral("RSS.dat")), rss);
    TMessageBoxAnswerer answers;
    {
        TRunningProgram run(folder);
        QVERIFY(run.started);
        QCOMPARE(answers.texts.size(), 2);
        QVERIFY2(answers.texts.at(0).startsWith(QStringLiteral("起動エラー. Msg=RSS.dat: ")), qPrintable(answers.texts.at(0)));
        QVERIFY2(answers.texts.at(1).startsWith(QStringLiteral("起動エラー. Msg=Bookmark.dat: ")), qPrintable(answers.texts.at(1)));
        auto *menu = run.main()->findChild<QMenu *>(QStringLiteral("B1"));
        Q_EMIT menu->aboutToShow();
        QCOMPARE(entries(menu), QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)...|-|[(なし)]"));
        QVERIFY(run.closeAndFinish());
    }
    QCOMPARE(readAll(folder.file(QStringLiteral("Bookmark.dat"))), bookmarks);
    QCOMPARE(readAll(folder.file(QStringLiteral("RSS.dat"))), rss);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("RSS.dat.tmp"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Bookmark.dat.tmp"))));
}

// QTEST_MAIN builds a full application object, which the dialogs and menus here need.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
