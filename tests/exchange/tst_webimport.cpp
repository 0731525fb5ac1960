// The web recipe import: the dialog reading pages from a server the test
// runs on 127.0.0.1, and the menu command registering what it read.
#include "exchange/exchangecommands.h"
#include "exchange/importwebform.h"
#include "list/recipelistpanel.h"
#include "store/catalogue.h"
#include "store/recipefiles.h"
#include "tests/exchange/httpserver.h"
#include "tests/support/modalscript.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// The same bytes are served as the photo and expected back unchanged (175, 387), so the
// comparisons are byte for byte.
QByteArray photoBytes()
{
    return TProgramFolder::readBytes(QStringLiteral(UL_TEST_DATA "/exchange/photo.jpg"));
}

QByteArray pngBytes()
{
    // A 30×20 half-transparent PNG built in memory; 197 expects the JPEG the dialog makes from it
    // to keep these 30×20 pixels.
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(QColor(0, 128, 255, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A page with the six markers, in Shift_JIS as the site serves it.
QByteArray markerPage(const QString &photoUrl)
{
    // Lines are joined with CRLF and encoded to CP932, so the dialog has to honour the Shift_JIS
    // charset in the reply's content type. Callers pass the photo address with "&amp;" in it,
    // which the dialog must unescape before requesting it. From this page the tests expect the
    // title cut before " by ", the servings without brackets, "●鶏肉 … 300g" for the ingredient, and
    // numbered steps where <br> becomes a line break and link text is kept.
    const QStringList lines = {
        u"<html><head>"_qs,
        u"<title>筑前煮 by 料理人</title>"_qs,
        u"<meta content=\""_qs + photoUrl + u"\" property=\"og:image\">"_qs,
        u"</head><body>"_qs,
        u"<span class=\"servings_for yield\">"_qs,
        u"（4人分）"_qs,
        u"<div class=\"ingredient_name\"><span class=\"name\">鶏肉</span></div>"_qs,
        u"<div class=\"ingredient_quantity amount\">300g</div>"_qs,
        u"<p class=\"step_text\" id=\"step_text_1\">"_qs,
        u"切る<br>炒める"_qs,
        u"<p class=\"step_text\" id=\"step_text_2\">"_qs,
        u"<a href=\"/x\">煮る</a>"_qs,
        u"</body></html>"_qs,
    };
    return TextCodec::encodeCp932(lines.join(u"\r\n"_qs));
}

QByteArray jsonPage()
{
    // Holds no markers, so every field must come from the schema.org Recipe inside "@graph". The
    // image address is relative and only /img/soup.png exists on the server, so it has to be
    // resolved against the page address. Of the two yields the tests expect "2 bowls", and "PT25M"
    // is expected as "25分".
    const QStringList lines = {
        u"<!DOCTYPE html><html><head><title>Soup | Site</title>"_qs,
        u"<script type=\"application/ld+json\">{\"@context\":\"https://schema.org\",\"@graph\":["_qs,
        u"{\"@type\":\"Recipe\",\"name\":\"Pumpkin soup\",\"image\":{\"@type\":\"ImageObject\",\"url\":\"/img/soup.png\"},"_qs,
        u" \"recipeYield\":[\"2\",\"2 bowls\"],\"totalTime\":\"PT25M\","_qs,
        u" \"recipeIngredient\":[\"1 pumpkin\",\"500 ml stock\"],"_qs,
        u" \"recipeInstructions\":[{\"@type\":\"HowToStep\",\"text\":\"Cook.\"},{\"@type\":\"HowToStep\",\"text\":\"Blend.\"}]}]}"_qs,
        u"</script></head><body>No markers here.</body></html>"_qs,
    };
    return lines.join(u"\n"_qs).toUtf8();
}

QString programDir(const QTemporaryDir &dir)
{
    // Each test hands the dialog a fresh temporary folder with a trailing slash, so the temporary
    // photo path checked after loads lies inside it.
    return dir.path() + u'/';
}

} // namespace

class TestWebImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void freshDialog();
    void pageReadFromTheMarkers();
    void pageReadFromSchemaData();
    void photoThatIsNoPicture();
    void loadFailures_data();
    void loadFailures();
    void slowDownloads_data();
    void slowDownloads();
    void onlyWebAddresses_data();
    void onlyWebAddresses();
    void registerShowsTheNewRecipe();
    void registerAndContinueThenCancel();
    void unsafeOrTakenTitlesAreRefused();

private:
    // Started once in initTestCase and shared by every test; its request log grows across tests,
    // which is why pageReadFromTheMarkers compares only the entries added after its own start.
    TTestHttpServer m_server;
};

void TestWebImport::initTestCase()
{
    QVERIFY(m_server.start());
    // "/recipe/1" answers 302 pointing at "/r/1", so reading it checks that redirects are
    // followed.
    m_server.answers.insert("/recipe/1", {302, {}, {}, m_server.url(u"/r/1"_qs).toLatin1(), false});
    m_server.answers.insert(
        "/r/1", {200, "text/html; charset=Shift_JIS", markerPage(m_server.url(u"/img/p.jpg?a=1&amp;b=2"_qs)), {}, false});
    // The key holds the unescaped query, so the photo is only found if the dialog turns "&amp;"
    // into "&".
    m_server.answers.insert("/img/p.jpg?a=1&b=2", {200, "image/jpeg", photoBytes(), {}, false});
    m_server.answers.insert("/soup", {200, "text/html", jsonPage(), {}, false});
    m_server.answers.insert("/img/soup.png", {200, "image/png", pngBytes(), {}, false});
    // Its photo address "/img/fake.jpg" is served with an image/jpeg type but an HTML body, so the
    // dialog has to judge the bytes and not the declared type.
    m_server.answers.insert("/fake-photo", {200, "text/html; charset=Shift_JIS",
                                            markerPage(m_server.url(u"/img/fake.jpg"_qs)), {}, false});
    m_server.answers.insert("/img/fake.jpg", {200, "image/jpeg", "<html>not a picture</html>", {}, false});
    // "/silent" is the path the "no answer in time" row of loadFailures uses.
    m_server.answers.insert("/silent", {200, {}, {}, {}, true});
    // A byte now and then: never silent for long, done after some seconds.
    m_server.answers.insert("/slow-page", {200, "text/html; charset=Shift_JIS",
                                           markerPage(m_server.url(u"/img/p.jpg?a=1&amp;b=2"_qs)), {}, false, 10});
    // The page comes at once, but "/img/slow.jpg" below trickles, so the photo download is still
    // running when slowDownloads acts.
    m_server.answers.insert("/slow-photo", {200, "text/html; charset=Shift_JIS",
                                            markerPage(m_server.url(u"/img/slow.jpg"_qs)), {}, false});
    m_server.answers.insert("/img/slow.jpg", {200, "image/jpeg", photoBytes(), {}, false, 25});
}

void TestWebImport::freshDialog()
{
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), u"サイトからレシピの取り込み"_qs);
    QVERIFY(!form.DebugTabsVisible());
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);
    for (QPushButton *b : {form.btnGetWebData, form.bbtnOk, form.bbtnOKNext, form.bbtnCancel})
        QVERIFY(b->isEnabled());
    QCOMPARE(form.btnGetWebData->text(), u"取 得"_qs);
    QCOMPARE(form.bbtnOk->text(), u"登 録"_qs);
    QCOMPARE(form.Label9->text(), u"※次も続けて入力したい場合に使用します"_qs);
    // The address field holds the focus at start, so typing and Return load at once.
    QVERIFY(form.edtURL->hasFocus());
    // Every control a person uses has a name a screen reader can say.
    for (QWidget *w : {static_cast<QWidget *>(form.edtURL), static_cast<QWidget *>(form.edtTitle),
                       static_cast<QWidget *>(form.edtAmount), static_cast<QWidget *>(form.edtWorkTime),
                       static_cast<QWidget *>(form.memMaterial), static_cast<QWidget *>(form.memHow),
                       static_cast<QWidget *>(form.Image1)})
        QVERIFY(!w->accessibleName().isEmpty());
    // An empty address loads nothing.
    form.edtURL->setText(u"   "_qs);
    // Whitespace only: the button stays enabled right after the click, unlike 162 where a real
    // load disables it, so no load began.
    click(form.btnGetWebData);
    QVERIFY(form.btnGetWebData->isEnabled());
}

void TestWebImport::pageReadFromTheMarkers()
{
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    form.show();
    // The request log is cumulative over the whole run, so the count before this load marks where
    // its own requests begin.
    const int before = int(m_server.requested.size());
    form.edtURL->setText(m_server.url(u"/recipe/1"_qs));
    click(form.btnGetWebData);
    // Loading: "キャンセル" stops it, "連続登録" stays usable.
    QVERIFY(!form.btnGetWebData->isEnabled());
    QVERIFY(!form.bbtnOk->isEnabled());
    QVERIFY(form.bbtnCancel->isEnabled());
    QVERIFY(form.bbtnOKNext->isEnabled());
    QTRY_COMPARE(form.edtTitle->text(), u"筑前煮"_qs);
    QCOMPARE(form.edtAmount->text(), u"4人分"_qs);
    QCOMPARE(form.memMaterial->toPlainText(), u"（4人分）\n●鶏肉 … 300g"_qs);
    QCOMPARE(form.memHow->toPlainText(), u"1.切る\n炒める\n2.煮る"_qs);
    QVERIFY(form.btnGetWebData->isEnabled() && form.bbtnOk->isEnabled() && form.bbtnCancel->isEnabled());
    // The redirect was followed and the photo address unescaped.
    QCOMPARE(m_server.requested.mid(before),
             (QList<QByteArray>{"/recipe/1", "/r/1", "/img/p.jpg?a=1&b=2"}));
    QVERIFY(form.HasPhoto());
    QCOMPARE(form.PhotoJpeg(), photoBytes());
    QCOMPARE(form.Image1->pixmap().size(), QSize(4, 3));
    // The temporary photo file is gone once the load has ended.
    QVERIFY(!QFile::exists(form.TmpPhotoPath()));
    // titleFrom records which source gave the title; the schema page reports its source through
    // lblSource at 206.
    QCOMPARE(int(form.LastPage().titleFrom), int(TRecipePage::Markers));
}

void TestWebImport::pageReadFromSchemaData()
{
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.edtURL->setText(m_server.url(u"/soup"_qs));
    // Return in the address field starts a load just as the button does.
    QTest::keyClick(form.edtURL, Qt::Key_Return);
    QTRY_COMPARE(form.edtTitle->text(), u"Pumpkin soup"_qs);
    QCOMPARE(form.edtAmount->text(), u"2 bowls"_qs);
    QCOMPARE(form.edtWorkTime->text(), u"25分"_qs);
    QCOMPARE(form.memMaterial->toPlainText(), u"1 pumpkin\n500 ml stock"_qs);
    QCOMPARE(form.memHow->toPlainText(), u"1.Cook.\n2.Blend."_qs);
    // A PNG photo is kept as a JPEG picture for the recipe.
    QVERIFY(form.HasPhoto());
    // FF D8 is the JPEG start-of-image marker, showing the PNG was converted.
    QVERIFY(form.PhotoJpeg().startsWith("\xFF\xD8"));
    QCOMPARE(QImage::fromData(form.PhotoJpeg()).size(), QSize(30, 20));

    // The debugging page: Shift+Ctrl click on the dialog's own surface.
    QTest::mouseClick(&form, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QVERIFY(!form.DebugTabsVisible());
    QTest::mouseClick(&form, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(3, 3));
    QVERIFY(form.DebugTabsVisible());
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    // The debug page's Memo1 holds the fetched HTML text.
    QVERIFY(form.Memo1->toPlainText().contains(u"\"Pumpkin soup\""_qs));
    QVERIFY2(form.lblSource->text().contains(u"タイトル: schema.org"_qs), qPrintable(form.lblSource->text()));
    // Edited HTML is read again by "Button1".
    form.Memo1->setPlainText(form.Memo1->toPlainText().replace(u"Pumpkin soup"_qs, u"Carrot soup"_qs));
    // Button1 parses Memo1 again without the network; the plain QCOMPARE that follows shows the
    // reparse finishes within the click.
    click(form.Button1);
    QCOMPARE(form.edtTitle->text(), u"Carrot soup"_qs);
}

// The photo is read only as a picture: a page in its place leaves the photo
// empty, fills the fields and leaves no "tmp.jpg".
void TestWebImport::photoThatIsNoPicture()
{
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    form.show();
    form.edtURL->setText(m_server.url(u"/fake-photo"_qs));
    click(form.btnGetWebData);
    QTRY_COMPARE(form.edtTitle->text(), u"筑前煮"_qs);
    QVERIFY(!form.HasPhoto());
    QVERIFY(form.PhotoJpeg().isEmpty());
    QVERIFY(form.Image1->pixmap().isNull());
    QVERIFY(!QFile::exists(form.TmpPhotoPath()));
    // The load still ended normally: the fields are filled and registering is allowed, only
    // without a photo.
    QVERIFY(form.bbtnOk->isEnabled());
}

void TestWebImport::loadFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("closedPort");
    QTest::newRow("no such page") << u"/missing"_qs << false;
    // This row swaps the URL for a port nobody listens on, built in loadFailures.
    QTest::newRow("nobody listening") << u"/r/1"_qs << true;
    QTest::newRow("no answer in time") << u"/silent"_qs << false;
}

// A page that cannot be had says so, keeps the fields and frees the buttons.
void TestWebImport::loadFailures()
{
    QFETCH(QString, path);
    QFETCH(bool, closedPort);
    QString url = m_server.url(path);
    if (closedPort) {
        // The probe only reserves a free port number; it is destroyed at the end of the block, so
        // nothing is listening there when the dialog connects.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1%2").arg(probe.serverPort()).arg(path);
    }
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    // A low timeout makes the "/silent" row fail well within QTRY's default five-second wait.
    form.TransferTimeout = 300;
    form.show();
    form.edtTitle->setText(u"kept"_qs);
    TMessageBoxAnswerer answerer;
    form.edtURL->setText(url);
    click(form.btnGetWebData);
    // Each failing row must show exactly one message, whichever way it fails.
    QTRY_COMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().startsWith(u"ページを取得できませんでした。"_qs), qPrintable(answerer.texts.first()));
    QTRY_VERIFY(form.btnGetWebData->isEnabled());
    QVERIFY(form.bbtnOk->isEnabled() && form.bbtnCancel->isEnabled());
    QCOMPARE(form.edtTitle->text(), u"kept"_qs);
}

// Every download has a deadline of its own, and the wait for it ends with
// "キャンセル", with Escape or when the window is closed. A stopped page
// leaves the fields as they were; a stopped photo leaves the photo empty
// and the dialog open.
void TestWebImport::slowDownloads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("how");
    QTest::newRow("page past its deadline") << u"/slow-page"_qs << u"deadline"_qs;
    QTest::newRow("page stopped with the button") << u"/slow-page"_qs << u"button"_qs;
    QTest::newRow("page stopped with Escape") << u"/slow-page"_qs << u"escape"_qs;
    QTest::newRow("page: window closed") << u"/slow-page"_qs << u"close"_qs;
    QTest::newRow("photo past its deadline") << u"/slow-photo"_qs << u"deadline"_qs;
    QTest::newRow("photo stopped with the button") << u"/slow-photo"_qs << u"button"_qs;
    QTest::newRow("photo stopped with Escape") << u"/slow-photo"_qs << u"escape"_qs;
    QTest::newRow("photo: window closed") << u"/slow-photo"_qs << u"close"_qs;
}

void TestWebImport::slowDownloads()
{
    QFETCH(QString, path);
    QFETCH(QString, how);
    const bool page = path == u"/slow-page";
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    // Only the download under test gets the short deadline of 400; the other gets 20000, so it
    // cannot end the row first.
    form.PageDeadline = page && how == u"deadline" ? 400 : 20000;
    form.PhotoDeadline = !page && how == u"deadline" ? 400 : 20000;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.edtTitle->setText(u"kept"_qs);
    TMessageBoxAnswerer answerer;
    form.edtURL->setText(m_server.url(path));
    click(form.btnGetWebData);
    // The photo is waited for inside the page's parse: act once it is asked for.
    const QByteArray asked = page ? QByteArray("/slow-page") : QByteArray("/img/slow.jpg");
    QTRY_VERIFY(m_server.requested.contains(asked));
    bool acted = false;
    // Fires 200 after the slow request was seen, while the trickle is still running. For
    // "deadline" rows it only sets acted, and the deadline has to end the wait on its own. The
    // form is the timer's context, so the lambda does not run once the form is destroyed.
    QTimer::singleShot(200, &form, [&] {
        acted = true;
        if (how == u"button") {
            QVERIFY(form.bbtnCancel->isEnabled());
            QTest::mouseClick(form.bbtnCancel, Qt::LeftButton);
        } else if (how == u"escape") {
            QTest::keyClick(form.edtURL, Qt::Key_Escape);
        } else if (how == u"close") {
            form.close();
        }
    });
    // Closing rejects the dialog, and the test ends here because the form is no longer shown.
    if (how == u"close") {
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.HasPhoto());
        return;
    }
    QTRY_VERIFY(form.btnGetWebData->isEnabled());
    // For button and Escape rows this proves the action ran before the load ended, so it was the
    // action that stopped it.
    QVERIFY(acted || how == u"deadline");
    QVERIFY(form.isVisible());
    QVERIFY(form.bbtnOk->isEnabled() && form.bbtnCancel->isEnabled());
    QVERIFY(!form.HasPhoto());
    QVERIFY(!QFile::exists(form.TmpPhotoPath()));
    if (page) {
        // A stopped page leaves the fields untouched, and only the page deadline explains itself
        // with a message.
        QCOMPARE(form.edtTitle->text(), u"kept"_qs);
        if (how == u"deadline") {
            QTRY_COMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().contains(u"打ち切りました"_qs), qPrintable(answerer.texts.first()));
        }
    } else {
        // In the photo rows the page was parsed before the photo was cut off, so its fields are
        // filled.
        QCOMPARE(form.edtTitle->text(), u"筑前煮"_qs);
    }
    // Gives a late message box time to appear, so the empty check below is not passed too early.
    QTest::qWait(50);
    if (how != u"deadline" || !page)
        QVERIFY(answerer.texts.isEmpty());
}

void TestWebImport::onlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    // Non-HTTP schemes are refused before anything is fetched: one message, an empty Memo1, and
    // the fetch button still enabled.
    QTest::newRow("local file") << u"file:///etc/passwd"_qs;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/x"_qs;
}

void TestWebImport::onlyWebAddresses()
{
    QFETCH(QString, address);
    QTemporaryDir dir;
    TImportFromCookPadForm form(programDir(dir));
    form.show();
    TMessageBoxAnswerer answerer;
    form.edtURL->setText(address);
    click(form.btnGetWebData);
    // A plain QCOMPARE, not QTRY: the refusal message appears within the click itself.
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QVERIFY(form.btnGetWebData->isEnabled());
}

// "登 録" writes the recipe into "Cook", adds it to the catalogue and the
// list shows and selects it.
void TestWebImport::registerShowsTheNewRecipe()
{
    TProgramFolder folder;
    folder.addRecipe(u"肉じゃが"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    ModalScript script;
    // The handler drives the import dialog once it opens modally from the menu action triggered at
    // 378.
    script.on(is<TImportFromCookPadForm>(), [&](QWidget *w) {
        auto *form = static_cast<TImportFromCookPadForm *>(w);
        form->edtURL->setText(m_server.url(u"/recipe/1"_qs));
        click(form->btnGetWebData);
        QTRY_COMPARE(form->edtTitle->text(), u"筑前煮"_qs);
        QTRY_VERIFY(form->bbtnOk->isEnabled());
        click(form->bbtnOk);
    });
    run.main()->action(u"miCookpadImport"_qs)->trigger();
    QVERIFY(script.finished());
    QCOMPARE(script.problems, QStringList());

    const QString recipe = folder.cookDir() + u"/筑前煮/"_qs;
    // Recipe files are written in CP932 with CRLF line ends, each ending in CRLF.
    QCOMPARE(TProgramFolder::readBytes(recipe + u"材料.txt"_qs), TextCodec::encodeCp932(u"（4人分）\r\n●鶏肉 … 300g\r\n"_qs));
    QCOMPARE(TProgramFolder::readBytes(recipe + u"方法.txt"_qs), TextCodec::encodeCp932(u"1.切る\r\n炒める\r\n2.煮る\r\n"_qs));
    // Status.txt carries Amount and Date here; with no work time there is no WorkTime line, while
    // 438 shows the reverse.
    QCOMPARE(TProgramFolder::readBytes(recipe + u"Status.txt"_qs),
             TextCodec::encodeCp932(QString(u"Amount=4人分\r\nDate="_qs + TodayShortDate() + u"\r\n"_qs)));
    QCOMPARE(TProgramFolder::readBytes(recipe + u"写真.jpg"_qs), photoBytes());
    // Exactly four files: ingredients, method, status and the photo, with no temporary file left
    // behind.
    QCOMPARE(QDir(recipe).entryList(QDir::Files).size(), 4);
    QVERIFY(!QFile::exists(folder.file(u"tmp.jpg"_qs)));

    // The entry stands where a rescan would put it, and is selected.
    const TCookItems &items = run.main()->cookItems();
    QCOMPARE(items.size(), 2);
    const qsizetype index = FindCatalogueEntry(items, u"筑前煮"_qs);
    // The new entry lands at index 0, ahead of the recipe already present, matching where a rescan
    // would put it.
    QCOMPARE(index, 0);
    QCOMPARE(items.at(index).Amount, u"4人分"_qs);
    QCOMPARE(items.at(index).ExistStr, u"○"_qs);
    // An entry added by the import has no image index yet (-1).
    QCOMPARE(items.at(index).ImageIndex, -1);
    QCOMPARE(run.main()->SelectedCatalogueIndex(), int(index));
    QCOMPARE(run.main()->listPanel()->RowCount(), 2);
    QVERIFY(run.closeAndFinish());
}

// "連続登録" registers and opens an empty dialog; "キャンセル" there ends the
// command without refilling the list.
void TestWebImport::registerAndContinueThenCancel()
{
    TProgramFolder folder;
    folder.addRecipe(u"肉じゃが"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    // QPointer becomes null if the first dialog is destroyed, and it lets the second handler tell
    // the new dialog apart from the first.
    QPointer<QWidget> first;
    ModalScript script;
    script.on(is<TImportFromCookPadForm>(), [&](QWidget *w) {
        auto *form = static_cast<TImportFromCookPadForm *>(w);
        first = form;
        form->edtTitle->setText(u"一品目"_qs);
        form->edtWorkTime->setText(u"10分"_qs);
        form->memMaterial->setPlainText(u"塩"_qs);
        click(form->bbtnOKNext);
    });
    // Matches only an import dialog other than the first, that is the one "連続登録" opened.
    script.on([&](QWidget *w) { return qobject_cast<TImportFromCookPadForm *>(w) && w != first; },
              [&](QWidget *w) {
                  auto *form = static_cast<TImportFromCookPadForm *>(w);
                  QVERIFY(form->edtURL->text().isEmpty());
                  QVERIFY(form->edtTitle->text().isEmpty());
                  QVERIFY(form->memMaterial->toPlainText().isEmpty());
                  QVERIFY(!form->DebugTabsVisible());
                  click(form->bbtnCancel);
              });
    run.main()->action(u"miCookpadImport"_qs)->trigger();
    QVERIFY(script.finished());
    QCOMPARE(script.problems, QStringList());
    const QString recipe = folder.cookDir() + u"/一品目/"_qs;
    QCOMPARE(TProgramFolder::readBytes(recipe + u"材料.txt"_qs), TextCodec::encodeCp932(u"塩\r\n"_qs));
    // An empty method text gives an empty file, with no CRLF.
    QCOMPARE(TProgramFolder::readBytes(recipe + u"方法.txt"_qs), QByteArray());
    QCOMPARE(TProgramFolder::readBytes(recipe + u"Status.txt"_qs),
             TextCodec::encodeCp932(QString(u"WorkTime=10分\r\nDate="_qs + TodayShortDate() + u"\r\n"_qs)));
    // The catalogue and the list learn of it at the next refresh.
    QCOMPARE(run.main()->cookItems().size(), 1);
    QCOMPARE(run.main()->listPanel()->RowCount(), 1);
    run.main()->ScanCatalogue();
    QVERIFY(FindCatalogueEntry(run.main()->cookItems(), u"一品目"_qs) >= 0);
    QVERIFY(run.closeAndFinish());
}

void TestWebImport::unsafeOrTakenTitlesAreRefused()
{
    TProgramFolder folder;
    folder.addRecipe(u"Niku"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    TMessageBoxAnswerer answerer;
    const QString badName = u"料理名に使用できない文字が含まれています。"_qs;
    // Titles with path separators, "..", or a leading dot are refused as bad names; empty and
    // blank titles ask for a name; an existing name is refused even in another letter case, as
    // "NIKU" against "Niku" shows.
    const QList<std::pair<QString, QString>> cases = {
        {u"../evil"_qs, badName},
        {u"a/b"_qs, badName},
        {u".."_qs, badName},
        {u".hidden"_qs, badName},
        {QString(), u"料理名称を入力してください。"_qs},
        {u" \t "_qs, u"料理名称を入力してください。"_qs},
        {u"Niku"_qs, u"既に存在する料理名ですので取り込めません。"_qs},
        {u"NIKU"_qs, u"既に存在する料理名ですので取り込めません。"_qs},
    };
    ModalScript script;
    script.on(is<TImportFromCookPadForm>(), [&](QWidget *w) {
        auto *form = static_cast<TImportFromCookPadForm *>(w);
        for (const auto &[title, message] : cases) {
            form->edtTitle->setText(title);
            const qsizetype shown = answerer.texts.size();
            click(form->bbtnOk);
            // Each refusal shows exactly one new message and leaves the dialog open, so all cases
            // run in the same dialog.
            QTRY_COMPARE(answerer.texts.size(), shown + 1);
            QCOMPARE(answerer.texts.last(), message);
            QVERIFY(form->isVisible());
        }
        click(form->bbtnCancel);
    });
    run.main()->action(u"miCookpadImport"_qs)->trigger();
    QVERIFY(script.finished());
    // Hidden entries are listed too, so a ".hidden" folder would be caught; "../evil" would have
    // landed beside "Cook", which 484 checks.
    QCOMPARE(QDir(folder.cookDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"Niku"_qs});
    QVERIFY(!QFileInfo::exists(folder.file(u"evil"_qs)));
    QCOMPARE(run.main()->cookItems().size(), 1);
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestWebImport)
#include "tst_webimport.moc"
