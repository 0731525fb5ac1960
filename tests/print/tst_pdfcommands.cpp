/*
 * Runs the program's PDF commands end to end. Each test builds a print fixture and helper objects
 * that answer message boxes, file choosers or print dialogs from queued replies, and it queues
 * those replies before it triggers a menu or preview action. It then reads the written files with
 * poppler's and qpdf's tools. The local helpers check font embedding, build a method long enough
 * for two pages, point HOME at a temporary folder and find the print button on Qt's own preview
 * tool bar.
 */
#include "base/progressform.h"
#include "list/recipelistpanel.h"
#include "print/printpreview.h"
#include "tests/print/commandfixture.h"
#include "tests/print/pdfchooser.h"
#include "tests/print/pdftext.h"
#include "tests/print/printdialog.h"
#include "tests/support/msgbox.h"

#include <QMenu>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

namespace {

// Whether every font of the file is embedded, through poppler's pdffonts.
bool fontsEmbedded(const QString &path)
{
    // pdffonts prints two header lines (column names and dashes) and then one line per font.
    QProcess p;
    p.start(u"pdffonts"_qs, {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Fewer than three non-empty lines means there are no font rows.
    if (lines.size() < 3)
        return false; // no font at all: no text either
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        // Font names and types can contain spaces, so the embedded column is counted from the end.
        // The last five tokens are emb, sub, uni and the two-part object ID, so "yes" must be
        // fifth from the end.
        if (columns.size() < 5 || columns.at(columns.size() - 5) != u"yes")
            return false;
    }
    return true;
}

// Builds 120 lines, "1. 煮る。" through "120. 煮る。". The tests rely on this running past the first
// page: two pages at A4.
QString longMethod()
{
    QString method;
    for (int i = 1; i <= 120; ++i)
        method += u"%1. 煮る。\n"_qs.arg(i);
    return method;
}

// The home folder for the file dialog's first offer, for one test.
struct HomeFolder {
    // `dir` is declared first, so it exists before the constructor body puts its path into HOME.
    // The destructor puts the earlier value back.
    HomeFolder() : old(qgetenv("HOME")) { qputenv("HOME", dir.path().toUtf8()); }
    ~HomeFolder() { qputenv("HOME", old); }
    QTemporaryDir dir;
    QByteArray old;
};

// Returns null when the preview has no tool bar or that bar has no visible non-separator action.
QAction *qtPrintAction(QPrintPreviewDialog *preview)
{
    // Qt's own tool bar ends with its print button.
    const auto bars = preview->findChildren<QToolBar *>();
    if (bars.isEmpty())
        return nullptr;
    QAction *last = nullptr;
    for (QAction *a : bars.first()->actions())
        if (!a->isSeparator() && a->isVisible())
            last = a;
    return last;
}

} // namespace

class TestPdfCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void pdfFromTheMenu();
    void pdfFromThePreview();
    void noPrinterOffersThePdf();
    void pageRangeInEveryPreview_data();
    void pageRangeInEveryPreview();
    void listedRecipesInOnePdf();
    void cancelledBatchLeavesNoFile_data();
    void cancelledBatchLeavesNoFile();
};

void TestPdfCommands::pdfFromTheMenu()
{
    // HOME is redirected first, so the first chooser offers the temporary home (checked below).
    HomeFolder home;
    PrintFixture f;
    TMessageBoxAnswerer answers;
    TPdfChooserAnswer chooser;
    QTemporaryDir out;
    // Unsaved edits are what the file holds.
    f.main->panes()->MemoHow->setPlainText(u"とろ火で煮込む。"_qs);
    const QString recipe = out.filePath(u"肉じゃが.pdf"_qs);
    chooser.queue(recipe);
    // The reply is queued first because the chooser is modal and is answered by the timer while
    // the command waits for it.
    f.run(u"miPdfSave"_qs);
    QCOMPARE(chooser.offeredNames, QStringList{u"肉じゃが.pdf"_qs});
    QCOMPARE(chooser.offeredFolders, QStringList{home.dir.path()});
    QCOMPARE(chooser.filters, QStringList{u"PDFファイル (*.pdf)"_qs});
    QHash<QString, QString> info = PdfInfo(recipe);
    QCOMPARE(info.value(u"Pages"_qs), u"1"_qs);
    QCOMPARE(info.value(u"Title"_qs), u"肉じゃが"_qs);
    QCOMPARE(info.value(u"Creator"_qs), u"UmamiLedger"_qs);
    // 595.276 x 841.89 points divided by 72/25.4 rounds to 210 x 297 mm.
    QCOMPARE(PdfPageSizeMm(recipe), QSize(210, 297));
    const QString text = PdfText(recipe);
    QVERIFY(text.contains(u"肉じゃが"_qs));
    QVERIFY(text.contains(u"とろ火で煮込む。"_qs));
    QVERIFY(!text.contains(u"煮る。"_qs));
    QVERIFY(fontsEmbedded(recipe));

    // The index, on the postcard; the folder used last is offered.
    f.program->options()->m_PRINT_PAPERSIZE = Paper::Postcard;
    const QString index = out.filePath(u"目次"_qs); // the suffix is added
    chooser.queue(index);
    f.run(u"miIndexPdfSave"_qs);
    QCOMPARE(chooser.offeredNames.last(), u"レシピ一覧.pdf"_qs);
    // The second chooser starts in the folder of the previous save rather than in HOME.
    QCOMPARE(chooser.offeredFolders.last(), out.path());
    info = PdfInfo(index + u".pdf"_qs);
    QCOMPARE(info.value(u"Title"_qs), u"レシピ一覧"_qs);
    // A postcard is 283.46 x 419.53 points, which rounds to 100 x 148 mm.
    QCOMPARE(PdfPageSizeMm(index + u".pdf"_qs), QSize(100, 148));
    QVERIFY(PdfText(index + u".pdf"_qs).contains(u"豚汁"_qs));

    // The list's menu has both; a cancelled dialog writes nothing.
    QStringList listMenu;
    for (QAction *a : f.main->ListPopupMenu->actions())
        listMenu << a->text();
    QVERIFY(listMenu.contains(u"PDFに保存..."_qs));
    QVERIFY(listMenu.contains(u"目次をPDFに保存..."_qs));
    chooser.queue(QString());
    f.main->action(u"PdfSave2"_qs)->trigger();
    // The cancelled chooser is still recorded, so three dialogs have been seen. Only the two
    // earlier files exist.
    QCOMPARE(chooser.offeredNames.size(), 3);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 2);
    chooser.queue(out.filePath(u"b.pdf"_qs));
    f.main->action(u"IndexPdfSave2"_qs)->trigger();
    QVERIFY(QFile::exists(out.filePath(u"b.pdf"_qs)));
    // No message box was recorded during any of the saves above.
    QCOMPARE(answers.texts, QStringList());

    // The recipe's file needs a recipe; the index does not.
    f.main->SetCookItems(-1);
    QVERIFY(!f.main->action(u"miPdfSave"_qs)->isEnabled());
    QVERIFY(!f.main->action(u"PdfSave2"_qs)->isEnabled());
    QVERIFY(f.main->action(u"miIndexPdfSave"_qs)->isEnabled());
}

void TestPdfCommands::pdfFromThePreview()
{
    PrintFixture f;
    TPdfChooserAnswer chooser;
    QTemporaryDir out;
    f.main->panes()->MemoHow->setPlainText(longMethod());
    f.run(u"PrintPreview1"_qs);
    // A QPointer becomes null if the preview is destroyed, which lets later checks tell whether it
    // stayed open.
    QPointer<QPrintPreviewDialog> preview = f.commands->FQRStandardPreview;
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    QCOMPARE(widget->pageCount(), 2);
    auto *bar = preview->findChild<QToolBar *>(u"PreviewToolBar"_qs);
    QWidget *button = bar->widgetForAction(PreviewAction(preview, u"PDF保存..."_qs));
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), u"PDF保存..."_qs);
    const QString path = out.filePath(u"preview.pdf"_qs);
    chooser.queue(path);
    // By keyboard, as any button of the bar.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    // The QTRY_ macros spin the event loop until the timer has answered the chooser and the file
    // has been written.
    QTRY_COMPARE(chooser.offeredNames.size(), 1);
    QCOMPARE(chooser.offeredNames.first(), u"肉じゃが.pdf"_qs);
    QTRY_VERIFY(QFile::exists(path));
    // The pages shown, each line of the method once; the preview stays.
    QCOMPARE(PdfInfo(path).value(u"Pages"_qs), u"2"_qs);
    const QList<PdfWord> words = PdfWords(path);
    // Each numbered step must appear exactly once among the words. A line repeated across the page
    // break would count 2, and a lost one 0.
    for (int i = 1; i <= 120; ++i) {
        int seen = 0;
        for (const PdfWord &w : words)
            seen += w.text == u"%1."_qs.arg(i);
        QCOMPARE(seen, 1);
    }
    QVERIFY(preview && preview->isVisible());

    // The index preview offers its own name.
    f.run(u"miIndexPrintPreview"_qs);
    // The dialog is cancelled at once, because only the offered name matters here.
    chooser.queue(QString());
    PreviewAction(f.commands->FQRStandardPreview, u"PDF保存..."_qs)->trigger();
    QCOMPARE(chooser.offeredNames.last(), u"レシピ一覧.pdf"_qs);
}

void TestPdfCommands::noPrinterOffersThePdf()
{
    PrintFixture f;
    f.hasPrinter = false;
    TMessageBoxAnswerer answers;
    TPdfChooserAnswer chooser;
    QTemporaryDir out;

    // From the command: the question, then the error that offers the file.
    answers.queue(QMessageBox::Yes);
    answers.queue(QMessageBox::Yes);
    chooser.queue(out.filePath(u"a.pdf"_qs));
    f.run(u"miPrint"_qs);
    // The recorded text is the print error followed by the offer of a PDF. The second Yes accepts
    // that offer, and the queued path answers the chooser.
    QCOMPARE(answers.texts.last(), u"Print Error. msg=プリンタが設定されていません。"_qs + PdfOffer);
    QVERIFY(PdfText(out.filePath(u"a.pdf"_qs)).contains(u"肉じゃが"_qs));

    // No ends there.
    answers.queue(QMessageBox::No);
    f.run(u"miIndexPrint"_qs);
    // Answering No means no chooser opens, so the count stays at the one from the previous
    // section.
    QCOMPARE(chooser.offeredNames.size(), 1);

    // From the preview: its own words, the file, and the preview stays.
    f.run(u"PrintPreview1"_qs);
    QPointer<QPrintPreviewDialog> preview = f.commands->FQRStandardPreview;
    answers.queue(QMessageBox::Yes);
    chooser.queue(out.filePath(u"b.pdf"_qs));
    PreviewAction(preview, u"印刷"_qs)->trigger();
    QCOMPARE(answers.texts.last(), NoPrinter + PdfOffer);
    QVERIFY(PdfText(out.filePath(u"b.pdf"_qs)).contains(u"肉じゃが"_qs));
    QVERIFY(preview && preview->isVisible());
    // Nothing reached the fixture's printer.
    QVERIFY(f.printed.isEmpty());
}

void TestPdfCommands::pageRangeInEveryPreview_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("copies");
    // A4 rows print through the program's own preview action. Postcard rows use the last button on
    // Qt's tool bar (see the choice of action below).
    QTest::newRow("the program's own preview (A4)") << Paper::A4 << 1;
    QTest::newRow("Qt's own preview (postcard)") << Paper::Postcard << 1;
    // A PDF file cannot make copies itself: each is drawn.
    QTest::newRow("own preview, two copies") << Paper::A4 << 2;
    QTest::newRow("Qt's preview, two copies") << Paper::Postcard << 2;
}

void TestPdfCommands::pageRangeInEveryPreview()
{
    QFETCH(QString, paper);
    QFETCH(int, copies);
    PrintFixture f;
    f.program->options()->m_PRINT_PAPERSIZE = paper;
    f.main->panes()->MemoHow->setPlainText(longMethod());
    f.run(u"PrintPreview1"_qs);
    QPointer<QPrintPreviewDialog> preview = f.commands->FQRStandardPreview;
    const int pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
    // At least two pages are needed so that page 2 exists to be printed alone.
    QVERIFY(pages >= 2);
    TPrintDialogAnswer dialogs;
    QTemporaryDir out;
    const QString path = out.filePath(u"range.pdf"_qs);
    dialogs.queueFile(path, 2, 2, copies);
    QAction *print = paper == Paper::A4 ? PreviewAction(preview, u"印刷"_qs) : qtPrintAction(preview);
    QVERIFY(print);
    print->trigger();
    QCOMPARE(dialogs.shown, 1);
    // Unlike saving a PDF from the preview, printing closes it, so the pointer turns null.
    QTRY_VERIFY(!preview);
    // Only the second page: the method's continuation, not the title.
    QCOMPARE(PdfInfo(path).value(u"Pages"_qs), QString::number(copies));
    const QString text = PdfText(path);
    // The title appears only on page 1, so its absence shows the range was applied.
    QVERIFY(!text.contains(u"肉じゃが"_qs));
    QVERIFY(text.contains(u"煮る。"_qs));
    QCOMPARE(PdfPageSizeMm(path), paper == Paper::A4 ? QSize(210, 297) : QSize(100, 148));
}

void TestPdfCommands::listedRecipesInOnePdf()
{
    PrintFixture f;
    TMessageBoxAnswerer answers;
    TPdfChooserAnswer chooser;
    QTemporaryDir out;
    const QString path = out.filePath(u"all.pdf"_qs);
    chooser.queue(path);
    QAction *command = f.main->action(u"miPdfSaveListed"_qs);
    QCOMPARE(command->text(), u"PDFに保存..."_qs);
    // The command must be a member of the listed-export submenu.
    QCOMPARE(f.main->findChild<QMenu *>(u"miExportListed"_qs)->actions().contains(command), true);
    command->trigger();
    QCOMPARE(chooser.offeredNames, QStringList{u"レシピ集.pdf"_qs});
    QStringList expected;
    const QList<int> listed = f.main->listPanel()->ListedIndexes();
    // Each listed recipe begins its own page: the i-th listed recipe (counting from 0) is expected
    // as "caption@" followed by i+1. With three listed recipes this matches the three pages.
    for (int i = 0; i < listed.size(); ++i)
        expected << f.main->cookItems().at(listed.at(i)).Caption + u"@"_qs + QString::number(i + 1);
    QCOMPARE(PdfOutline(path), expected);
    QCOMPARE(PdfInfo(path).value(u"Pages"_qs), u"3"_qs);
    // The progress window must be gone once the batch finishes.
    QVERIFY(!f.main->progressForm()->isVisible());
    QCOMPARE(answers.texts, QStringList());
}

void TestPdfCommands::cancelledBatchLeavesNoFile_data()
{
    QTest::addColumn<bool>("escape");
    // One row clicks the cancel button and the other presses Escape on the progress window.
    QTest::newRow("キャンセル") << false;
    QTest::newRow("Escape") << true;
}

void TestPdfCommands::cancelledBatchLeavesNoFile()
{
    QFETCH(bool, escape);
    PrintFixture f;
    TMessageBoxAnswerer answers;
    TPdfChooserAnswer chooser;
    QTemporaryDir out;
    const QString path = out.filePath(u"all.pdf"_qs);
    chooser.queue(path);
    // The user presses キャンセル as soon as the progress window shows.
    int pressed = 0;
    QTimer watch;
    // With a 0 ms interval the watch fires on every pass of the event loop while the command runs.
    // The `pressed` check limits it to a single press.
    connect(&watch, &QTimer::timeout, this, [&] {
        TProgressForm *progress = f.main->progressForm();
        if (progress->isVisible() && progress->cancelButton() && progress->cancelButton()->isVisible()
            && pressed == 0) {
            ++pressed;
            if (escape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        }
    });
    watch.start(0);
    f.run(u"miPdfSaveListed"_qs);
    watch.stop();
    // Exactly one press happened, so the cancel was reached while the progress window showed.
    QCOMPARE(pressed, 1);
    QVERIFY(!QFile::exists(path));
    // Hidden files are listed too, so a leftover temporary file would also fail the test.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(answers.texts, QStringList());
    QVERIFY(!f.main->progressForm()->isVisible());
}

QTEST_MAIN(TestPdfCommands)
#include "tst_pdfcommands.moc"
