/*
 * Drives the recipe panes of the running program through temporary recipe folders and checks both
 * what the panes show and what ends up on disk. Each test builds a folder with TProgramFolder,
 * writes or removes the files it needs, starts TRunningProgram on it, and selects a row with
 * SetCookItems (-1 deselects). It then reads pane fields, tab states, the photo strip and the
 * change mark, or saves and reads the files back. Message boxes are caught by TMessageBoxAnswerer
 * or a polling timer so that modal errors do not block a test. The helpers jpegBytes, looked and
 * looksOf build the photos and the per-character colour expectations.
 */
#include "app/mainform.h"
#include "app/optionform.h"
#include "recipe/memocanvas.h"
#include "recipe/photoview.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/timeout.h"
#include "store/recipefolderreader.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Encodes a solid w×h image (40×30 by default) as JPEG in memory. The result seeds photos and also
// serves as expected bytes, so a fresh encode of the same colour and size must give the same bytes
// as the one on disk.
QByteArray jpegBytes(const QColor &colour, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, and it must be open for writing before save can fill
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A text in pieces, each with the look of all its characters: '.' plain,
// 'r' red and bold (digits), 'b' blue and not bold (emphasis words).
struct LookedText {
    QString text;
    QString looks;
};
// Concatenates the pieces and repeats each piece's look once per character, so
// {{"ab",'.'},{"c",'r'}} gives text "abc" and looks "..r".
LookedText looked(std::initializer_list<std::pair<QString, char>> pieces)
{
    LookedText t;
    for (const auto &[text, look] : pieces) {
        t.text += text;
        t.looks += QString(text.size(), QLatin1Char(look));
    }
    return t;
}

// The look of each character as drawn: the document's own format with
// any format the layout lays over it (line breaks left out).
QString looksOf(const QTextDocument *document)
{
    QString looks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block that was never laid out has no layout, so it has no overlay and only the
        // fragment's own format counts.
        const QList<QTextLayout::FormatRange> over = block.layout() ? block.layout()->formats()
                                                                    : QList<QTextLayout::FormatRange>();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (int i = 0; i < fragment.length(); ++i) {
                QTextCharFormat format = fragment.charFormat();
                // Layout ranges are counted from the block's start, but fragment positions are
                // counted from the document's start. For example, a block at 10 and a fragment at
                // 12 give offset 3 for i = 1.
                const int inBlock = fragment.position() + i - block.position();
                for (const QTextLayout::FormatRange &r : over) {
                    if (inBlock >= r.start && inBlock < r.start + r.length)
                        format.merge(r.format);
                }
                // hasProperty separates an explicit foreground from none at all, because a format
                // without a brush still reports a colour.
                const bool coloured = format.hasProperty(QTextFormat::ForegroundBrush);
                const QColor colour = format.foreground().color();
                // Any weight above Normal counts as bold, so DemiBold would be classed with Bold.
                const bool bold = format.fontWeight() > QFont::Normal;
                const bool other = format.fontUnderline() || format.fontItalic() || format.fontStrikeOut();
                // '?' takes every other mix, such as red but not bold, or blue and underlined, so
                // any stray look makes the comparison fail.
                QChar look = QLatin1Char('?');
                if (!coloured && !bold && !other)
                    look = QLatin1Char('.');
                else if (coloured && colour == QColor(Qt::red) && bold && !other)
                    look = QLatin1Char('r');
                else if (coloured && colour == QColor(Qt::blue) && !bold && !other)
                    look = QLatin1Char('b');
                looks += look;
            }
        }
    }
    return looks;
}

} // namespace

// Qt Test runs each private slot as a test, and pairs every name_data slot with the test of the
// same name to give it rows.
class TestRecipePanes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test, on the application that QTEST_MAIN creates.
    void initTestCase() { SetUpApplication(*qApp); }
    void opensTextsInEveryEncoding_data();
    void opensTextsInEveryEncoding();
    void photoStrip_data();
    void photoStrip();
    void photoNamedInCapitals();
    void memoKeepsItsOwnSize();
    void attributeSummaryAndTabPictures();
    void deselectionLeavesNothingOfTheRecipe();
    void missingMethodFileIsReported();
    void digitsAndEmphasisAreColoured();
    void colouringOfEveryCharacter_data();
    void colouringOfEveryCharacter();
    void saveWritesThePanes();
    void emptyPhotoPaneRemovesThePhoto();
    void failedOpenWritesNothing_data();
    void failedOpenWritesNothing();
    void onlyAChangedPhotoIsWritten_data();
    void onlyAChangedPhotoIsWritten();
    void failedSaveChangesNothing();
    void specialFilesAreNeitherReadNorWritten_data();
    void specialFilesAreNeitherReadNorWritten();
    void photoViewRefusesSpecialFiles();
};

// Each row gives the raw bytes written to 材料.txt and the text the ingredients pane must show. The
// rows cover CP932 without a mark, a UTF-8 mark, a UTF-16LE mark, and line-break normalisation.
void TestRecipePanes::opensTextsInEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cp932") << QByteArray::fromHex("8b8d93f7816093e70d0a89f20d0a") << QStringLiteral("牛肉～鍋\n塊\n");
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF" "a\r\n\xE5\xA1\xA9") << QStringLiteral("a\n塩");
    QTest::newRow("utf-16le mark") << QByteArray::fromHex("fffe61000d000a006958") << QStringLiteral("a\n塩");
    // A lone CR and a lone LF each become one "\n": "a\rb\nc" shows as "a\nb\nc".
    QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc") << QStringLiteral("a\nb\nc");
}

void TestRecipePanes::opensTextsInEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    // Overwrites the ingredients file that addRecipe created before the program starts and reads
    // it.
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/材料.txt"), bytes);
    TRunningProgram run(folder);
    run.main()->listPanel()->SetCookItems(0);
    TRecipePanes *panes = run.main()->panes();
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), shown);
    // The selected folder path is kept with a trailing slash.
    QCOMPARE(panes->pSelectedFolderPath, folder.cookDir() + QStringLiteral("/r/"));
    // Loading a recipe must not count as an edit.
    QVERIFY(!panes->IsChanged());
    run.main()->close();
}

// photos are base names written as .jpg. list is the expected fMainJpgList order, and the other
// columns give strip visibility, the counter text, and whether Image1 holds a picture.
void TestRecipePanes::photoStrip_data()
{
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("stripShown");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("photoShown");
    // 写真 moves to the front even though "a" sorts before it.
    QTest::newRow("写真 and one more, 写真 first") << QStringList{QStringLiteral("a"), QStringLiteral("写真")}
                                                << QStringList{QStringLiteral("写真"), QStringLiteral("a")} << true
                                                << QStringLiteral("1/2") << true;
    // Without 写真 the names are sorted, so c,b becomes b,c. The counter still reads 1/2 while
    // Image1 stays empty.
    QTest::newRow("two without 写真 keep their order")
        << QStringList{QStringLiteral("c"), QStringLiteral("b")} << QStringList{QStringLiteral("b"), QStringLiteral("c")}
        << true << QStringLiteral("1/2") << false;
    // A single photo hides the strip, and the counter reads "0/1".
    QTest::newRow("one photo hides the strip") << QStringList{QStringLiteral("写真")}
                                              << QStringList{QStringLiteral("写真")} << false << QStringLiteral("0/1")
                                              << true;
}

void TestRecipePanes::photoStrip()
{
    QFETCH(QStringList, photos);
    QFETCH(QStringList, list);
    QFETCH(bool, stripShown);
    QFETCH(QString, count);
    QFETCH(bool, photoShown);
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    for (const QString &p : photos)
        TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/") + p + QStringLiteral(".jpg"),
                                   jpegBytes(Qt::green));
    TRunningProgram run(folder);
    // isVisible is true only once every ancestor is shown, so the window must be shown before the
    // strip's visibility means anything.
    run.main()->show();
    run.main()->listPanel()->SetCookItems(0);
    TRecipePanes *panes = run.main()->panes();
    QCOMPARE(panes->fMainJpgList, list);
    QCOMPARE(panes->PanelImageControl->isVisible(), stripShown);
    QCOMPARE(panes->lblPictureCount->text(), count);
    QCOMPARE(!panes->Image1->isEmpty(), photoShown);
    // On the first photo, ◀ is disabled and ▼ is enabled. One step reaches the last photo, and
    // browsing never marks the recipe changed.
    if (stripShown) {
        QVERIFY(!panes->SpeedButtonPrevPic->isEnabled());
        QVERIFY(panes->SpeedButtonNextPic->isEnabled());
        panes->SpeedButtonNextPic->click();
        QCOMPARE(panes->lblPictureCount->text(), QStringLiteral("2/2"));
        QVERIFY(!panes->Image1->isEmpty());
        QVERIFY(!panes->IsChanged());
    }
    run.main()->close();
}

void TestRecipePanes::photoNamedInCapitals()
{
    // Camera files keep their "JPG"; browsing to one shows it.
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/写真.jpg"), jpegBytes(Qt::green));
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/DSC0001.JPG"), jpegBytes(Qt::red, 60, 20));
    TRunningProgram run(folder);
    run.main()->show();
    run.main()->listPanel()->SetCookItems(0);
    TRecipePanes *panes = run.main()->panes();
    QCOMPARE(panes->fMainJpgList, (QStringList{QStringLiteral("写真"), QStringLiteral("DSC0001")}));
    // The answerer exists before the click, so any box the load raises is recorded and must stay
    // absent.
    TMessageBoxAnswerer answers;
    panes->SpeedButtonNextPic->click();
    QCOMPARE(panes->lblPictureCount->text(), QStringLiteral("2/2"));
    // 60×20 differs from the 40×30 of 写真.jpg, so the size proves which file was loaded.
    QCOMPARE(panes->Image1->image().size(), QSize(60, 20));
    QCOMPARE(answers.texts, QStringList());
    panes->ClearChanged();
    run.main()->close();
}

void TestRecipePanes::memoKeepsItsOwnSize()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    QImage memo(800, 300, QImage::Format_RGB32);
    memo.fill(Qt::white);
    // The memo bitmap is 800×300 instead of a square, so keeping its size can be told apart from
    // the default canvas.
    QVERIFY(memo.save(folder.cookDir() + QStringLiteral("/r/手書きメモ.bmp"), "BMP"));
    // Rows follow name order, so r is row 0 and s is row 1.
    folder.addRecipe(QStringLiteral("s"));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    QCOMPARE(panes->imgDraw->image().size(), QSize(800, 300));
    QCOMPARE(panes->lblCanvasSize->text(), QStringLiteral("幅800×高さ300"));
    // TabState 0 marks a tab with content and 1 an empty tab, as the later tests bear out.
    QCOMPARE(panes->TabState(TRecipePanes::TabMemo), 0);
    run.main()->listPanel()->SetCookItems(1);
    // A recipe without a memo gets a fresh 500×500 canvas, and the previous recipe's size must not
    // carry over.
    QCOMPARE(panes->imgDraw->image().size(), QSize(500, 500));
    QCOMPARE(panes->lblCanvasSize->text(), QStringLiteral("幅500×高さ500"));
    QCOMPARE(panes->TabState(TRecipePanes::TabMemo), 1);
    run.main()->close();
}

void TestRecipePanes::attributeSummaryAndTabPictures()
{
    TProgramFolder folder;
    // The fourth argument is the attribute text. Keys missing from it still appear in the summary,
    // only without a value.
    folder.addRecipe(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y"),
                     QStringLiteral("Date=2026/12/01\r\nKind=和食\r\nSalt=1.5\r\nCalorie=300\r\n"));
    // A comment made only of whitespace counts as empty, so TabComment reads 1.
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/a/コメント.txt"), " \r\n\t");
    folder.addRecipe(QStringLiteral("b"));
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/b/コメント.txt"), "ok");
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // U+3000, the full-width space used to pad the labels.
    const QString full = QStringLiteral("\u3000");
    // Labels are padded with full-width spaces to six characters, brackets included. For example,
    // 【種類】 is four characters plus two pads, and 【グループ】 is already six, so it gets none. Salt is
    // the exception, taking four ASCII spaces before its value.
    const QStringList expected = {
        QStringLiteral("【登録日】") + full + QStringLiteral("2026/12/01"),
        QStringLiteral("【グループ】"),
        QStringLiteral("【種類】") + full + full + QStringLiteral("和食"),
        QStringLiteral("【量】") + full + full + full,
        QStringLiteral("【カロリー】300"),
        QStringLiteral("【費用】") + full + full,
        QStringLiteral("【調理時間】"),
        QStringLiteral("【塩分】    1.5"),
    };
    // PaneText joins lines with "\n", so splitting lets each summary line be compared on its own.
    QCOMPARE(TRecipePanes::PaneText(panes->RichEdit1).split(QLatin1Char('\n')), expected);
    QCOMPARE(panes->TabState(TRecipePanes::TabAttribute), 0);
    QCOMPARE(panes->TabState(TRecipePanes::TabComment), 1);
    run.main()->listPanel()->SetCookItems(1);
    QCOMPARE(panes->TabState(TRecipePanes::TabComment), 0);
    QCOMPARE(panes->TabState(TRecipePanes::TabAttribute), 1);
    // Recipe b has no attributes, so the summary empties instead of keeping recipe a's.
    QCOMPARE(TRecipePanes::PaneText(panes->RichEdit1), QString());
    run.main()->close();
}

void TestRecipePanes::deselectionLeavesNothingOfTheRecipe()
{
    // A refinement or a rescan can leave no row selected: the emptied panes
    // must not claim content, nor the arrows step through a folder that is
    // no longer open.
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Kind=和食\r\n"));
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/コメント.txt"), "ok");
    for (const char *name : {"写真", "a", "b"})
        TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/") + QString::fromUtf8(name)
                                       + QStringLiteral(".jpg"),
                                   jpegBytes(Qt::green));
    TRunningProgram run(folder);
    run.main()->show();
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    for (int tab : {TRecipePanes::TabRecipe, TRecipePanes::TabComment, TRecipePanes::TabAttribute})
        QCOMPARE(panes->TabState(tab), 0);
    QVERIFY(panes->PanelImageControl->isVisible());

    // Created before deselecting, so any box raised by the deselection or the arrow click is
    // recorded.
    TMessageBoxAnswerer answers;
    run.main()->listPanel()->SetCookItems(-1);
    QVERIFY(panes->pSelectedFolderPath.isEmpty());
    for (int tab : {TRecipePanes::TabRecipe, TRecipePanes::TabComment, TRecipePanes::TabAttribute})
        QCOMPARE(panes->TabState(tab), 1);
    QVERIFY(!panes->PanelImageControl->isVisible());
    panes->SpeedButtonNextPic->click();
    // Gives deferred events time to run, so a box raised late would still be caught before the
    // check.
    QTest::qWait(50);
    QVERIFY(answers.texts.isEmpty());
    // No photo was loaded from the closed folder.
    QVERIFY(panes->Image1->isEmpty());
    run.main()->close();
}

void TestRecipePanes::missingMethodFileIsReported()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    // Removing the method file makes the load fail after the ingredients file has been read.
    QFile::remove(folder.cookDir() + QStringLiteral("/r/方法.txt"));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    // What the box says, and the change mark beside it while it is up.
    QStringList texts;
    QStringList marks;
    // Polls every 5 ms for a modal QMessageBox and answers it. It has to be started before
    // SetCookItems, because the box is modal and holds that call inside its own event loop, where
    // the timer still fires.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->text();
            marks << panes->PanelStatus->text();
            box->done(QMessageBox::Ok);
        }
    });
    boxes.start(5);
    run.main()->listPanel()->SetCookItems(0);
    // QTRY_COMPARE keeps processing events until exactly one box has been seen or its timeout
    // passes.
    QTRY_COMPARE(texts.size(), 1);
    QVERIFY(texts.first().startsWith(QStringLiteral("Load File Error. Msg=")));
    // While the error box is up, the status label is empty, so the recipe is not shown as changed.
    QCOMPARE(marks, QStringList{QString()});
    // What was loaded before the failure stays; nothing counts as changed.
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), QStringLiteral("材料\n"));
    QVERIFY(!panes->IsChanged());
    run.main()->close();
}

void TestRecipePanes::digitsAndEmphasisAreColoured()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"), QStringLiteral("塩 大さじ1\r\n"), QStringLiteral("10分 煮る\r\n"));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // A cursor's charFormat is the format of the character before it, so moving to pos + 1 reads
    // the character at pos.
    const auto formatAt = [](QTextEdit *edit, int pos) {
        QTextCursor c(edit->document());
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    // In "10分 煮る", index 0 is "1" (red and bold) and index 3 is the space (normal weight).
    QCOMPARE(formatAt(panes->MemoHow, 0).foreground().color(), QColor(Qt::red));
    QCOMPARE(formatAt(panes->MemoHow, 0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(panes->MemoHow, 3).fontWeight(), int(QFont::Normal));
    // "大さじ" is one of the default emphasis words, drawn in blue.
    QCOMPARE(formatAt(panes->memFoodstuff, 2).foreground().color(), QColor(Qt::blue));
    // In "塩 大さじ1", index 0 is "塩", which is outside the emphasis word and must not be blue.
    QCOMPARE(formatAt(panes->memFoodstuff, 0).foreground().color() == QColor(Qt::blue), false);
    run.main()->close();
}

void TestRecipePanes::colouringOfEveryCharacter_data()
{
    // Each text comes with one look character per character, line breaks included. The "300 lines"
    // row shows that colouring reaches the end of a long method, not only its first lines.
    QTest::addColumn<QString>("ingredients");
    QTest::addColumn<QString>("ingredientLooks");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("methodLooks");
    // Digits are coloured in the method only, full-width digits nowhere;
    // the emphasis words (the default list) in both panes.
    const LookedText food = looked({{u"塩 "_qs, '.'}, {u"大さじ"_qs, 'b'}, {u"1\n牛肉 200"_qs, '.'},
                                    {u"グラム"_qs, 'b'}, {u"\t卵 ２"_qs, '.'}, {u"個"_qs, 'b'},
                                    {u"\n\n"_qs, '.'}, {u"小さじ"_qs, 'b'}, {u" 水1"_qs, '.'},
                                    {u"カップ"_qs, 'b'}});
    // A run such as "9876543210" is red as a whole, the "x" between "0" and it stays plain, and
    // the full-width "１０" stays plain.
    const LookedText how = looked({{u"1"_qs, 'r'}, {u". 砂糖 "_qs, '.'}, {u"大さじ"_qs, 'b'}, {u"2"_qs, 'r'},
                                   {u"と水"_qs, '.'}, {u"200"_qs, 'r'}, {u"ccを入れて"_qs, '.'}, {u"10"_qs, 'r'},
                                   {u"分煮る\n\n１０分　"_qs, '.'}, {u"枚"_qs, 'b'}, {u"数"_qs, '.'},
                                   {u"個"_qs, 'b'}, {u"\t"_qs, '.'}, {u"0"_qs, 'r'}, {u"x"_qs, '.'},
                                   {u"9876543210"_qs, 'r'}, {u"リットル"_qs, 'b'}, {u"\n"_qs, '.'},
                                   {u"3"_qs, 'r'}, {u"カップ"_qs, 'b'}, {u"半"_qs, '.'}});
    QTest::newRow("varied") << food.text << food.looks << how.text << how.looks;
    const LookedText none = looked({{u"材料 だけ\n"_qs, '.'}});
    QTest::newRow("nothing to colour") << none.text << none.looks << none.text << none.looks;
    QString longText;
    QString longLooks;
    // Each line reads like "12. 水カップ1\n" with looks "rr...bbbr.", so the line numbers grow from
    // one to three digits.
    for (int i = 1; i <= 300; ++i) {
        const LookedText line = looked({{QString::number(i), 'r'}, {u". 水"_qs, '.'}, {u"カップ"_qs, 'b'},
                                        {u"1"_qs, 'r'}, {u"\n"_qs, '.'}});
        longText += line.text;
        longLooks += line.looks;
    }
    // The ingredients pane gets the short plain text, and only the method carries the 300 lines.
    QTest::newRow("300 lines") << none.text << none.looks << longText << longLooks;
}

// What the user sees of the colouring, character by character, however
// the panes draw it.
void TestRecipePanes::colouringOfEveryCharacter()
{
    QFETCH(QString, ingredients);
    QFETCH(QString, ingredientLooks);
    QFETCH(QString, method);
    QFETCH(QString, methodLooks);
    // Files on disk use CRLF, while the panes are expected to show "\n".
    const auto crlf = [](QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); };
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"), crlf(ingredients), crlf(method));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // Lets queued events run, so colouring done after the load is in place before the looks are
    // read.
    QApplication::processEvents();
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), ingredients);
    QCOMPARE(TRecipePanes::PaneText(panes->MemoHow), method);
    // Drops the look of every "\n", walking from the end so that each removal leaves earlier
    // indices in place. For example, text "a\nb" with looks "r.r" gives "rr", matching looksOf,
    // which skips line breaks.
    const auto withoutBreaks = [](QString looks, const QString &text) {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text.at(i) == QLatin1Char('\n'))
                looks.remove(i, 1);
        }
        return looks;
    };
    QCOMPARE(looksOf(panes->memFoodstuff->document()), withoutBreaks(ingredientLooks, ingredients));
    QCOMPARE(looksOf(panes->MemoHow->document()), withoutBreaks(methodLooks, method));
    // The colouring is no edit of the user's.
    QVERIFY(!panes->memFoodstuff->document()->isUndoAvailable());
    QVERIFY(!panes->MemoHow->document()->isUndoAvailable());
    QVERIFY(!panes->IsChanged());
    run.main()->close();
}

void TestRecipePanes::saveWritesThePanes()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // setPlainText counts as an edit, and the status shows the change mark.
    panes->memFoodstuff->setPlainText(QStringLiteral("鶏肉～200g\n塩"));
    QVERIFY(panes->IsChanged());
    QCOMPARE(panes->PanelStatus->text(), QStringLiteral("変更有り"));
    // What an earlier, interrupted save left behind goes with this one.
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/r/.ul-save-k1LLed"), "half");
    // Save must return true and clear the change mark.
    QVERIFY(panes->Save());
    QVERIFY(!panes->IsChanged());
    const QString dir = folder.cookDir() + QStringLiteral("/r/");
    // Saving turns "\n" back into CRLF and encodes in CP932, without adding a final line break.
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("材料.txt")),
             TextCodec::encodeCp932(QStringLiteral("鶏肉～200g\r\n塩")));
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("方法.txt")), TextCodec::encodeCp932(QStringLiteral("作り方\r\n")));
    // The first save creates an empty comment file; nothing else appears.
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("コメント.txt")));
    QCOMPARE(QFileInfo(dir + QStringLiteral("コメント.txt")).size(), 0);
    // Hidden files are listed too, so the leftover temporary would show. Exactly three files means
    // it is gone and no photo, memo or attribute file was made.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);
    run.main()->close();
}

void TestRecipePanes::emptyPhotoPaneRemovesThePhoto()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("keep"));
    folder.addRecipe(QStringLiteral("drop"));
    const QByteArray photo = jpegBytes(Qt::yellow);
    for (const QString &r : {QStringLiteral("keep"), QStringLiteral("drop")})
        TProgramFolder::writeBytes(folder.cookDir() + QLatin1Char('/') + r + QStringLiteral("/写真.jpg"), photo);
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    // "drop" sorts before "keep".
    run.main()->listPanel()->SetCookItems(1);
    QVERIFY(panes->Save());
    QCOMPARE(TProgramFolder::readBytes(folder.cookDir() + QStringLiteral("/keep/写真.jpg")), photo);
    run.main()->listPanel()->SetCookItems(0);
    // D1 is the photo menu's delete command, and it empties Image1.
    run.main()->action(QStringLiteral("D1"))->trigger();
    QVERIFY(panes->Image1->isEmpty());
    QVERIFY(panes->Save());
    // An empty photo pane at save time deletes 写真.jpg.
    QVERIFY(!QFileInfo::exists(folder.cookDir() + QStringLiteral("/drop/写真.jpg")));
    run.main()->close();
}

void TestRecipePanes::failedOpenWritesNothing_data()
{
    // The two rows make the open fail in different ways: the method file is missing, or 写真.jpg
    // holds PNG data.
    QTest::addColumn<QString>("fault");
    QTest::newRow("no 方法.txt") << QStringLiteral("method");
    QTest::newRow("写真.jpg that is a PNG") << QStringLiteral("png");
}

void TestRecipePanes::failedOpenWritesNothing()
{
    // A recipe that did not open whole must not be saved from what did
    // load: the comment and the photo were never read into the panes.
    QFETCH(QString, fault);
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    const QString dir = folder.cookDir() + QStringLiteral("/r/");
    QByteArray photo = jpegBytes(Qt::yellow);
    if (fault == u"png") {
        // The PNG is written into photo itself, which is cleared first so that only the PNG bytes
        // remain.
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        QBuffer buffer(&photo);
        photo.clear();
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    } else {
        QFile::remove(dir + QStringLiteral("方法.txt"));
    }
    TProgramFolder::writeBytes(dir + QStringLiteral("写真.jpg"), photo);
    const QByteArray comment = TextCodec::encodeCp932(QStringLiteral("大切なコメント"));
    TProgramFolder::writeBytes(dir + QStringLiteral("コメント.txt"), comment);
    // The ingredients bytes and the folder listing are snapshotted before the program runs, to
    // show later that the refused save touched nothing.
    const QByteArray ingredients = TProgramFolder::readBytes(dir + QStringLiteral("材料.txt"));
    const QStringList listing = QDir(dir).entryList(QDir::Files | QDir::Hidden);

    TRunningProgram run(folder);
    run.main()->show();
    TMessageBoxAnswerer answers;
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // Exactly one load error box is raised for either fault.
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().startsWith(QStringLiteral("Load File Error. Msg=")));
    // Typing goes nowhere; an edit made all the same is not saved.
    QVERIFY(panes->memFoodstuff->isReadOnly());
    panes->memFoodstuff->setPlainText(QStringLiteral("x"));
    // Deleting the photo is a change as well, so IsChanged turns true.
    run.main()->action(QStringLiteral("D1"))->trigger();
    QVERIFY(panes->IsChanged());
    // The menu save reports a second box, a save error, and the change mark stays.
    run.main()->miSaveClick();
    QTRY_COMPARE(answers.texts.size(), 2);
    QVERIFY2(answers.texts.at(1).startsWith(QStringLiteral("Save Error. Msg=")), qPrintable(answers.texts.at(1)));
    QVERIFY(panes->IsChanged());
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("コメント.txt")), comment);
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("写真.jpg")), photo);
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("材料.txt")), ingredients);
    // Same listing: no temporary or new file was left behind.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), listing);

    // Once it opens cleanly it is a recipe like any other.
    panes->ClearChanged();
    // Deselecting before repairing the file means the next selection reads the folder again from
    // disk.
    run.main()->listPanel()->SetCookItems(-1);
    if (fault == u"png")
        TProgramFolder::writeBytes(dir + QStringLiteral("写真.jpg"), jpegBytes(Qt::yellow));
    else
        TProgramFolder::writeBytes(dir + QStringLiteral("方法.txt"), "m");
    run.main()->listPanel()->SetCookItems(0);
    // Once the open succeeds, the pane is writable and saving works as usual, while the comment
    // the pane never saw is kept byte for byte.
    QVERIFY(!panes->memFoodstuff->isReadOnly());
    panes->memFoodstuff->setPlainText(QStringLiteral("塩"));
    QVERIFY(panes->Save());
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("材料.txt")),
             TextCodec::encodeCp932(QStringLiteral("塩")));
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("コメント.txt")), comment);
    // No further box appeared after the clean open.
    QCOMPARE(answers.texts.size(), 2);
    run.main()->close();
}

void TestRecipePanes::onlyAChangedPhotoIsWritten_data()
{
    // Steps on a recipe with "写真.jpg" (red), "a.jpg" (green) and "b.jpg"
    // (blue): "next" is ▼, "delete" and "paste" (a white picture) the photo
    // menu's commands. `main` is the colour "写真.jpg" has after saving,
    // empty when it is gone.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("main");
    // Only ▼ is pressed, so 写真.jpg must keep its red bytes unchanged.
    QTest::newRow("browsing is no edit") << QStringList{u"next"_qs} << u"red"_qs;
    // The deletion survives browsing away, so 写真.jpg is gone after saving.
    QTest::newRow("deleted, then browsed") << QStringList{u"delete"_qs, u"next"_qs} << QString();
    // Paste is done while a.jpg is shown, yet 写真.jpg ends up holding the 16×16 pasted picture and
    // a.jpg stays as it was.
    QTest::newRow("pasted while on another photo") << QStringList{u"next"_qs, u"paste"_qs, u"next"_qs}
                                                   << u"white"_qs;
}

void TestRecipePanes::onlyAChangedPhotoIsWritten()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, main);
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    const QString dir = folder.cookDir() + QStringLiteral("/r/");
    const QByteArray red = jpegBytes(Qt::red);
    TProgramFolder::writeBytes(dir + QStringLiteral("写真.jpg"), red);
    TProgramFolder::writeBytes(dir + QStringLiteral("a.jpg"), jpegBytes(Qt::green));
    TProgramFolder::writeBytes(dir + QStringLiteral("b.jpg"), jpegBytes(Qt::blue));
    TRunningProgram run(folder);
    run.main()->show();
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    // 写真 is listed first among the three photos.
    QCOMPARE(panes->lblPictureCount->text(), QStringLiteral("1/3"));
    QImage white(16, 16, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The clipboard holds the picture before the steps run, so "paste" has something to paste.
    QApplication::clipboard()->setImage(white);
    for (const QString &step : steps) {
        if (step == u"next")
            panes->SpeedButtonNextPic->click();
        else if (step == u"delete")
            run.main()->action(QStringLiteral("D1"))->trigger();
        else
            run.main()->action(QStringLiteral("Paste2"))->trigger();
    }
    // The menu save path, and afterwards nothing counts as changed.
    run.main()->miSaveClick();
    QVERIFY(!panes->IsChanged());
    const QString path = dir + QStringLiteral("写真.jpg");
    if (main == u"red") {
        QCOMPARE(TProgramFolder::readBytes(path), red);
    } else if (main.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        // A pasted picture is re-encoded, so the file is decoded and checked by size. 16×16 cannot
        // be confused with the 40×30 photos.
        QImage saved;
        QVERIFY(saved.loadFromData(TProgramFolder::readBytes(path), "JPEG"));
        QCOMPARE(saved.size(), QSize(16, 16));
    }
    // The other photos are the user's: never written.
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("a.jpg")), jpegBytes(Qt::green));
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("b.jpg")), jpegBytes(Qt::blue));
    run.main()->close();
}

void TestRecipePanes::failedSaveChangesNothing()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    TRunningProgram run(folder);
    TRecipePanes *panes = run.main()->panes();
    run.main()->listPanel()->SetCookItems(0);
    const QString dir = folder.cookDir() + QStringLiteral("/r/");
    // A folder where the comment file would go makes the save fail.
    QDir().mkpath(dir + QStringLiteral("コメント.txt"));
    panes->memFoodstuff->setPlainText(QStringLiteral("changed"));
    TMessageBoxAnswerer answers;
    // Made after the recipe was opened, it is a change from outside: the
    // save asks first, and is told to write.
    answers.queue(QMessageBox::Yes);
    // Two boxes are expected: the changed-outside question, answered Yes from the queue, and then
    // the save error. Save returns false and the change mark stays.
    QVERIFY(!panes->Save());
    QCOMPARE(answers.texts.size(), 2);
    QCOMPARE(answers.texts.first(), TRecipePanes::ChangedOutsideQuestion);
    QVERIFY(answers.texts.last().startsWith(QStringLiteral("Save Error. Msg=")));
    QVERIFY(panes->IsChanged());
    // The ingredients file must still hold the fixed bytes it is compared with here, not the
    // encoding of "changed".
    QCOMPARE(TProgramFolder::readBytes(dir + QStringLiteral("材料.txt")), QByteArray("\x8d\xde\x97\xbf\r\n"));
    // Only two regular files remain. The comment path is a directory and is not listed under
    // Files, so no temporary file was left.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
    run.main()->panes()->ClearChanged();
    run.main()->close();
}

void TestRecipePanes::specialFilesAreNeitherReadNorWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // problem is the text the load message (and, for refused saves, the save message) must
    // contain. opens tells whether the rest of the recipe still loads.
    QTest::addColumn<bool>("opens");   // the rest of the recipe is shown
    QTest::addColumn<QString>("problem");
    const QString special = QStringLiteral("通常のファイルではない");
    const QString large = QStringLiteral("大きすぎる");
    // Only a special 材料.txt or 方法.txt stops the recipe from opening. The other files are reported,
    // but the recipe still shows.
    QTest::newRow("材料.txt, FIFO") << QStringLiteral("材料.txt") << QStringLiteral("fifo") << false << special;
    QTest::newRow("方法.txt, link to /dev/zero") << QStringLiteral("方法.txt") << QStringLiteral("zero") << false << special;
    // A sparse file one byte above MaxRecipeTextBytes, so its size alone crosses the limit without
    // using disk space.
    QTest::newRow("方法.txt, larger than the limit") << QStringLiteral("方法.txt") << QStringLiteral("huge") << false << large;
    QTest::newRow("コメント.txt, FIFO") << QStringLiteral("コメント.txt") << QStringLiteral("fifo") << true << special;
    QTest::newRow("コメント.txt, link to /dev/zero") << QStringLiteral("コメント.txt") << QStringLiteral("zero") << true << special;
    QTest::newRow("写真.jpg, FIFO") << QStringLiteral("写真.jpg") << QStringLiteral("fifo") << true << special;
    QTest::newRow("手書きメモ.bmp, FIFO") << QStringLiteral("手書きメモ.bmp") << QStringLiteral("fifo") << true << special;
    QTest::newRow("Status.txt, FIFO") << QStringLiteral("Status.txt") << QStringLiteral("fifo") << true << special;
}

void TestRecipePanes::specialFilesAreNeitherReadNorWritten()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QFETCH(QString, problem);
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"), QStringLiteral("塩\r\n"));
    const QString path = folder.cookDir() + QStringLiteral("/r/") + file;
    // The file addRecipe may have made at this path is removed, so the FIFO, link or sparse file
    // can take its place.
    QFile::remove(path);
    if (kind == u"fifo")
        QVERIFY(MakeFifo(path));
    else if (kind == u"zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(MakeSparseFile(path, MaxRecipeTextBytes + 1));

    TRunningProgram run(folder);
    TMessageBoxAnswerer answers;
    TRecipePanes *panes = run.main()->panes();
    {
        // A read that blocks on the FIFO is ended after 5 s and fails the test.
        TFifoWatchdog watchdog(path, 5000);
        run.main()->listPanel()->SetCookItems(0);
        // Every row raises exactly one box while loading.
        QTRY_COMPARE(answers.texts.size(), 1);
        QVERIFY(!watchdog.fired());
    }
    const QString &message = answers.texts.first();
    // The message must name the file, the problem and the full path.
    QVERIFY2(message.contains(file) && message.contains(problem) && message.contains(path), qPrintable(message));
    // Only rows that stop the open use the "Load File Error" prefix.
    QCOMPARE(message.startsWith(QStringLiteral("Load File Error. Msg=")), !opens);
    if (opens) {
        // The ingredients come from addRecipe's second argument, and the method shows the text
        // created by default.
        QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), QStringLiteral("塩\n"));
        QCOMPARE(TRecipePanes::PaneText(panes->MemoHow), QStringLiteral("作り方\n"));
    }

    // Saving never writes over such a file (nor deletes it as an empty photo).
    panes->memFoodstuff->setPlainText(QStringLiteral("胡椒"));
    panes->RichEditComment->setPlainText(QStringLiteral("メモ"));
    // Saving writes the ingredients, the method and the comment. If any of these is the special
    // file, Save is refused; otherwise it succeeds and leaves 写真.jpg, 手書きメモ.bmp and Status.txt
    // alone.
    const bool saved = panes->Save();
    const bool mustRefuse = file != u"写真.jpg" && file != u"手書きメモ.bmp" && file != u"Status.txt";
    QCOMPARE(saved, !mustRefuse);
    if (mustRefuse) {
        QTRY_COMPARE(answers.texts.size(), 2);
        QVERIFY2(answers.texts.at(1).startsWith(QStringLiteral("Save Error. Msg=")) && answers.texts.at(1).contains(problem),
                 qPrintable(answers.texts.at(1)));
    }
    // Nothing of a refused save reaches the disk.
    if (file != u"材料.txt")
        QCOMPARE(TProgramFolder::readBytes(folder.cookDir() + QStringLiteral("/r/材料.txt")),
                 TextCodec::encodeCp932(mustRefuse ? QStringLiteral("塩\r\n") : QStringLiteral("胡椒")));
    const QFileInfo after(path);
    // The special file must survive unchanged: the link still points at /dev/zero, the sparse file
    // keeps its size, and a FIFO still exists and is still not a regular file.
    if (kind == u"zero")
        QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
    else if (kind == u"huge")
        QCOMPARE(after.size(), MaxRecipeTextBytes + 1);
    else
        QVERIFY(!after.isFile() && after.exists());
    run.main()->close();
}

void TestRecipePanes::photoViewRefusesSpecialFiles()
{
    // Further photos of the strip and pictures chosen in the wizard come here.
    QTemporaryDir tmp;
    // A FIFO and a sparse file just over MaxRecipePictureBytes, both given photo names.
    const QString fifo = tmp.filePath(QStringLiteral("b.jpg"));
    const QString huge = tmp.filePath(QStringLiteral("c.jpg"));
    QVERIFY(MakeFifo(fifo));
    QVERIFY(MakeSparseFile(huge, MaxRecipePictureBytes + 1));
    TPhotoView view;
    QString error;
    // If opening the FIFO blocks, the watchdog ends the wait after 5 s and fired() turns true.
    TFifoWatchdog watchdog(fifo, 5000);
    QVERIFY(!view.loadJpegFile(fifo, &error));
    QVERIFY(!watchdog.fired());
    QVERIFY2(error.contains(QStringLiteral("通常のファイルではない")), qPrintable(error));
    QVERIFY(!view.loadJpegFile(huge, &error));
    QVERIFY2(error.contains(QStringLiteral("大きすぎる")), qPrintable(error));
    // Neither refused file left a picture in the view.
    QVERIFY(view.isEmpty());
}

// QTEST_MAIN supplies main, which creates the application and runs the slots. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRecipePanes)
#include "tst_recipepanes.moc"
