/*
 * Drives the main window's print commands end to end through PrintFixture, used here to run a
 * named command, collect in printed the reports sent to its printer, and act as if there were no
 * printer or the print failed. TMessageBoxAnswerer queues answers to message boxes and keeps every
 * text shown, so each test checks both the questions asked and what reached the printer. Preview
 * tests work on the QPrintPreviewDialog that the commands keep in FQRStandardPreview.
 * TPrintDialogAnswer answers the print dialog, either cancelling it or sending the page to a PDF
 * file that PdfText and PdfPageSizeMm read back.
 */
#include "app/mainform.h"
#include "app/optionform.h"
#include "print/printcommands.h"
#include "print/printpreview.h"
#include "recipe/recipepanes.h"
#include "tests/print/commandfixture.h"
#include "tests/print/pdftext.h"
#include "tests/print/printdialog.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QAction>
#include <QBuffer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace Report;

namespace {

// Gives an empty string when the report has no box of that name, so a comparison fails with a
// readable value instead of dereferencing null.
QString boxText(const TReport &report, const QString &name)
{
    return report.box(name) ? report.box(name)->text : QString();
}

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void printAsksThenPrintsThePanesAsTheyStand();
    void everyPrintControlRunsTheCommand();
    void noPrinterIsSaid();
    void failedPrintIsReported();
    void unknownPaperPrintsNothing();
    void previewIsCustomised();
    void previewPrintButton();
    void previewWithOtherIngredients();
    void actualSizeStartsAtThePageTop();
    void postcardPreviewIsQtsOwn();
    void plainPreviewPrintsOnTheLayoutsPaper();
    void indexPrintsTheListedRecipes();
    void indexPreviewByPaper_data();
    void indexPreviewByPaper();
    void systemWithoutPrinter();
    void printerTakesTheReportsPaper_data();
    void printerTakesTheReportsPaper();
};

void TestPrintCommands::printAsksThenPrintsThePanesAsTheyStand()
{
    PrintFixture f;
    TMessageBoxAnswerer answers;
    // Unsaved edits are what is printed.
    f.main->panes()->memFoodstuff->setPlainText(u"牛肉 200g\nじゃがいも 3個"_qs);
    // Answering No to the paper question must leave the printer untouched; the question names the
    // paper from the options, A4 with the fixture as it starts.
    answers.queue(QMessageBox::No);
    f.run(u"miPrint"_qs);
    QCOMPARE(answers.texts, QStringList{u"用紙サイズ : A4\n\n印刷してもよろしいですか？"_qs});
    QVERIFY(f.printed.isEmpty());

    f.program->options()->m_PRINT_PAPERSIZE = Paper::Postcard;
    // Header type 4 puts the calories in the centre header, which is why QRLabel3 reads 420kcal
    // below.
    f.program->options()->m_PRINT_HEADERTYPE = 4;
    f.program->options()->m_PRINT_COMMENT = true;
    f.main->panes()->RichEditComment->setPlainText(u"おいしい"_qs);
    answers.queue(QMessageBox::Yes);
    f.run(u"miPrint"_qs);
    QCOMPARE(answers.texts.last(), u"用紙サイズ : ハガキ\n\n印刷してもよろしいですか？"_qs);
    QCOMPARE(f.printed.size(), 1);
    const TReport &r = f.printed.first();
    QCOMPARE(r.name, u"TPrintFormLetterA"_qs);
    QCOMPARE(boxText(r, u"QRLabel1"_qs), u"肉じゃが"_qs);
    QCOMPARE(boxText(r, u"QRLabel3"_qs), u"420kcal"_qs);
    QCOMPARE(boxText(r, u"QRRichText1"_qs), u"牛肉 200g\nじゃがいも 3個"_qs);
    // The comment is joined to the method on a new line because m_PRINT_COMMENT is on.
    QCOMPARE(boxText(r, u"QRRichText2"_qs), u"煮る。\r\nおいしい"_qs);
    // The photo in the viewer, fitted to the postcard's photo box.
    QCOMPARE(r.box(u"QRImage1"_qs)->pictureSize, QSizeF(106, 79));
    QVERIFY(!r.box(u"QRImage1"_qs)->picture.isNull());
    // Two questions in all: one for each run of the command, each asked before anything is
    // printed.
    QCOMPARE(answers.texts.size(), 2);
}

void TestPrintCommands::everyPrintControlRunsTheCommand()
{
    PrintFixture f;
    TMessageBoxAnswerer answers;
    // One Yes for each of the three print routes below, since each asks the paper question once.
    for (int i = 0; i < 3; ++i)
        answers.queue(QMessageBox::Yes);
    f.run(u"ToolButtonPrint"_qs);
    f.main->findChild<QPushButton *>(u"btnSimplePrint"_qs)->click();
    // The Ctrl+P shortcut only reaches the window once it is shown and active, hence the wait
    // before the key press.
    f.main->show();
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    QTest::keyClick(f.main, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.printed.size(), 3);
    f.run(u"ToolButtonPreview"_qs);
    QVERIFY(f.commands->FQRStandardPreview);
    QCOMPARE(answers.texts.size(), 3); // the preview asks nothing
}

void TestPrintCommands::noPrinterIsSaid()
{
    // Printing straight from a command fails with the print error box; only
    // the preview's print button has its own words.
    PrintFixture f;
    f.hasPrinter = false;
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::Yes);
    f.run(u"miPrint"_qs);
    // The paper question first, then the error box; the single queued Yes answers the question.
    QCOMPARE(answers.texts.size(), 2);
    QCOMPARE(answers.texts.last(), u"Print Error. msg=プリンタが設定されていません。"_qs + PdfOffer);
    QVERIFY(f.printed.isEmpty());
    // The index print asks no question, so the last text is its own error box, worded like the
    // recipe's.
    f.run(u"miIndexPrint"_qs);
    QCOMPARE(answers.texts.last(), u"Print Error. msg=プリンタが設定されていません。"_qs + PdfOffer);
    QVERIFY(f.printed.isEmpty());
}

void TestPrintCommands::failedPrintIsReported()
{
    PrintFixture f;
    f.failure = u"用紙がありません"_qs;
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::Yes);
    f.run(u"miPrint"_qs);
    // The recipe print wraps the failure text in the print error wording.
    QCOMPARE(answers.texts.last(), u"Print Error. msg=用紙がありません"_qs);
    f.run(u"miIndexPrint"_qs);
    // The index print shows the failure text alone, without the prefix.
    QCOMPARE(answers.texts.last(), u"用紙がありません"_qs);
}

void TestPrintCommands::unknownPaperPrintsNothing()
{
    PrintFixture f;
    // Paper names are matched exactly, so lower-case a4 is unknown, although the question still
    // shows it as given.
    f.program->options()->m_PRINT_PAPERSIZE = u"a4"_qs;
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::Yes);
    f.run(u"miPrint"_qs);
    f.run(u"PrintPreview1"_qs);
    f.run(u"miIndexPrint"_qs);
    // Only the recipe print asks; with the paper unknown, neither the preview nor the index print
    // shows a message or opens a window.
    QCOMPARE(answers.texts, QStringList{u"用紙サイズ : a4\n\n印刷してもよろしいですか？"_qs});
    QVERIFY(f.printed.isEmpty());
    QVERIFY(!f.commands->FQRStandardPreview);
}

void TestPrintCommands::previewIsCustomised()
{
    PrintFixture f;
    f.run(u"PrintPreview1"_qs);
    QPrintPreviewDialog *preview = f.commands->FQRStandardPreview;
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), u"プレビュー "_qs);
    QVERIFY(!preview->isModal());
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    QVERIFY(preview->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(preview->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(preview->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Restored from maximised (or where nothing maximises it) the page
    // still has room.
    const QSize room = preview->screen()->availableSize() * 3 / 4;
    QVERIFY2(preview->normalGeometry().width() >= room.width() && preview->normalGeometry().height() >= room.height(),
             qPrintable(QStringLiteral("%1x%2").arg(preview->normalGeometry().width()).arg(preview->normalGeometry().height())));

    auto *bar = preview->findChild<QToolBar *>(u"PreviewToolBar"_qs);
    QVERIFY(bar && bar->isVisible());
    QStringList captions;
    // Separators and text-less actions are skipped; every captioned action must carry its caption
    // as its tooltip too.
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        captions.append(a->text());
        QCOMPARE(a->toolTip(), a->text());
    }
    // The order is checked as well: fit page, fit width, actual size, previous, next, print, save
    // as PDF.
    QCOMPARE(captions, (QStringList{u"ページ全体を表示"_qs, u"幅を基準に表示"_qs, u"実寸表示"_qs, u"前のページ"_qs,
                                    u"次のページ"_qs, u"印刷"_qs, u"PDF保存..."_qs}));
    // Qt's own toolbars stay in the dialog but must be hidden, leaving only the custom one
    // visible.
    for (QToolBar *other : preview->findChildren<QToolBar *>())
        QCOMPARE(other->isVisible(), other == bar);
    auto *close = preview->findChild<QToolButton *>(u"PreviewCloseButton"_qs);
    QCOMPARE(close->text(), u"閉じる"_qs);
    QCOMPARE(close->width(), 100);
    // Every button is within reach of Tab and has a name.
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (!b->text().isEmpty()) {
            QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->text()));
            QCOMPARE(b->accessibleName(), b->text());
        }

    auto *view = preview->findChild<QPrintPreviewWidget *>();
    // The sample recipe fits on one page; actual size means a zoom factor of exactly 1.
    QCOMPARE(view->pageCount(), 1);
    PreviewAction(preview, u"実寸表示"_qs)->trigger();
    QCOMPARE(view->zoomFactor(), 1.0);
    PreviewAction(preview, u"幅を基準に表示"_qs)->trigger();
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);

    // Not modal: the main window goes on; closing deletes the window.
    QVERIFY(f.main->isEnabled());
    // Closing deletes the dialog and the commands' pointer becomes null; QTRY waits for the
    // deferred deletion.
    close->click();
    QTRY_VERIFY(!f.commands->FQRStandardPreview);
}

void TestPrintCommands::previewPrintButton()
{
    PrintFixture f;
    TMessageBoxAnswerer answers;
    f.run(u"PrintPreview1"_qs);
    // A QPointer, so the checks below can tell when the dialog has been deleted.
    QPointer<QPrintPreviewDialog> preview = f.commands->FQRStandardPreview;
    QAction *print = PreviewAction(preview, u"印刷"_qs);

    // Without a printer it says so (and offers the PDF file, declined here)
    // and stays open.
    f.hasPrinter = false;
    print->trigger();
    QCOMPARE(answers.texts, QStringList{NoPrinter + PdfOffer});
    QVERIFY(preview && preview->isVisible());
    QVERIFY(print->isEnabled());

    // With one, the print dialog chooses the printer; cancelled, nothing
    // is printed and the preview stays.
    f.hasPrinter = true;
    bool enabledMeanwhile = true;
    TPrintDialogAnswer dialogs;
    // Records whether the print action was still enabled while the dialog was up; it must be off
    // so the action cannot be triggered again while the dialog waits.
    dialogs.onShow = [&] { enabledMeanwhile = print->isEnabled(); };
    dialogs.queueCancel();
    print->trigger();
    QCOMPARE(dialogs.shown, 1);
    QVERIFY(!enabledMeanwhile);
    QVERIFY(preview && preview->isVisible());
    QVERIFY(print->isEnabled());

    // Accepted, the recipe goes to the chosen printer (a PDF file here),
    // once, without a question, and the preview closes.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"printed.pdf"_qs);
    dialogs.queueFile(path);
    print->trigger();
    QCOMPARE(dialogs.shown, 2);
    // Accepting closes the preview; QTRY allows for its deferred deletion.
    QTRY_VERIFY(!preview);
    QVERIFY(PdfText(path).contains(u"肉じゃが"_qs));
    // A4 is the paper the options give with the fixture as it starts, so the PDF page is 210 by
    // 297 mm.
    QCOMPARE(PdfPageSizeMm(path), QSize(210, 297));
    // Still only the earlier no-printer message: printing from the dialog asks nothing.
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(f.printed.isEmpty()); // not the default printer
}

void TestPrintCommands::previewWithOtherIngredients()
{
    // A changed number of servings reaches the page; the recipe stays as it is.
    PrintFixture f;
    TMessageBoxAnswerer answers;
    // Header type 3 puts the amount in the header, so the servings given to PreviewWith must
    // appear on the page.
    f.program->options()->m_PRINT_HEADERTYPE = 3;
    const QString before = TRecipePanes::PaneText(f.main->panes()->memFoodstuff);
    // The ingredients and amount passed here go to the page only; the pane, the recipe list and
    // the changed flag are checked as they were below.
    f.commands->PreviewWith(u"牛肉 400g\nじゃがいも 6個"_qs, u"8人前"_qs);
    QPointer<QPrintPreviewDialog> preview = f.commands->FQRStandardPreview;
    QVERIFY(preview);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"scaled.pdf"_qs);
    TPrintDialogAnswer dialogs;
    dialogs.queueFile(path);
    PreviewAction(preview, u"印刷"_qs)->trigger();
    QCOMPARE(dialogs.shown, 1);
    const QString text = PdfText(path);
    QVERIFY2(text.contains(u"牛肉 400g"_qs), qPrintable(text));
    QVERIFY(text.contains(u"じゃがいも 6個"_qs));
    QVERIFY(text.contains(u"8人前"_qs));
    QCOMPARE(TRecipePanes::PaneText(f.main->panes()->memFoodstuff), before);
    QCOMPARE(f.main->cookItems().at(f.indexOf(u"肉じゃが"_qs)).Amount, u"4人前"_qs);
    QVERIFY(!f.main->panes()->IsChanged());
    QTRY_VERIFY(!preview);
    QVERIFY(answers.texts.isEmpty());
}

void TestPrintCommands::actualSizeStartsAtThePageTop()
{
    PrintFixture f;
    QString method;
    // 120 method lines run the recipe onto a second page.
    for (int i = 1; i <= 120; ++i)
        method += u"%1. 煮る。\n"_qs.arg(i);
    f.main->panes()->MemoHow->setPlainText(method);
    f.run(u"PrintPreview1"_qs);
    QPrintPreviewDialog *preview = f.commands->FQRStandardPreview;
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    QCOMPARE(widget->pageCount(), 2);
    auto *view = widget->findChild<QGraphicsView *>();
    QVERIFY(view);
    // Where the top of a page is in the view, in pixels from its top.
    const auto pageTop = [view](int page) {
        QList<QGraphicsItem *> pages;
        // Top-level items of the preview scene are taken as the pages; sorting by y puts them in
        // page order.
        for (QGraphicsItem *item : view->scene()->items())
            if (!item->parentItem())
                pages.append(item);
        std::sort(pages.begin(), pages.end(),
                  [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->pos().y() < b->pos().y(); });
        return view->mapFromScene(pages.at(page - 1)->sceneBoundingRect().topLeft()).y();
    };
    PreviewAction(preview, u"実寸表示"_qs)->trigger();
    QCOMPARE(widget->zoomFactor(), 1.0);
    // At actual size the top of the page being read must be in view, at most 20 pixels below the
    // view's top.
    QVERIFY2(pageTop(1) >= 0 && pageTop(1) <= 20, qPrintable(QString::number(pageTop(1))));
    // The page being read is the one whose top is shown.
    PreviewAction(preview, u"幅を基準に表示"_qs)->trigger();
    // With page 2 current at fit width, actual size must then show page 2's top, not page 1's.
    PreviewAction(preview, u"次のページ"_qs)->trigger();
    QCOMPARE(widget->currentPage(), 2);
    PreviewAction(preview, u"実寸表示"_qs)->trigger();
    QVERIFY2(pageTop(2) >= 0 && pageTop(2) <= 20, qPrintable(QString::number(pageTop(2))));
}

void TestPrintCommands::postcardPreviewIsQtsOwn()
{
    PrintFixture f;
    f.program->options()->m_PRINT_PAPERSIZE = Paper::Postcard;
    f.run(u"PrintPreview1"_qs);
    QPrintPreviewDialog *preview = f.commands->FQRStandardPreview;
    QVERIFY(preview && preview->isVisible());
    // Postcard previews get none of the custom toolbar, stay-on-top flag or maximised state.
    QVERIFY(!preview->findChild<QToolBar *>(u"PreviewToolBar"_qs));
    QVERIFY(!(preview->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!(preview->windowState() & Qt::WindowMaximized));
    QVERIFY(!preview->isModal());
    const auto bars = preview->findChildren<QToolBar *>();
    // Exactly one toolbar, Qt's own, and it is shown.
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars.first()->isVisible());
    // Qt's print button stays where it was: it opens the print dialog,
    // which also prints to a PDF file.
    QVERIFY(bars.first()->actions().size() > 15);
}

// Qt's print dialog hands back a printer with a paper of its own (Letter
// for a PDF file); the postcard must still come out as a postcard, named
// after the recipe, and a printer that cannot start is reported.
void TestPrintCommands::plainPreviewPrintsOnTheLayoutsPaper()
{
    PrintFixture f;
    f.program->options()->m_PRINT_PAPERSIZE = Paper::Postcard;
    f.run(u"PrintPreview1"_qs);
    QPrintPreviewDialog *preview = f.commands->FQRStandardPreview;
    QVERIFY(preview);
    // The document name and the window title carry the recipe's name.
    QCOMPARE(preview->printer()->docName(), u"肉じゃが"_qs);
    QVERIFY(preview->windowTitle().contains(u"肉じゃが"_qs));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"card.pdf"_qs);
    QPrinter *printer = preview->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // Letter is set here, yet the media box checked below must still be the postcard's.
    printer->setPageSize(QPageSize(QPageSize::Letter));
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    QVERIFY(widget);
    widget->print();
    const QByteArray pdf = TProgramFolder::readBytes(path);
    // The media box width is in points; Letter would give 612, the postcard 284.
    QVERIFY(pdf.contains("/MediaBox [0 0 284"));

    TMessageBoxAnswerer answers;
    // A file in a directory that does not exist makes the printer fail to start; QTRY waits in
    // case the message box comes later.
    printer->setOutputFileName(dir.filePath(u"missing/card.pdf"_qs));
    widget->print();
    QTRY_COMPARE(answers.texts, QStringList{u"Print Error. msg=印刷を開始できませんでした。"_qs});

    // The index keeps its plain message and its own name.
    f.run(u"miIndexPrintPreview"_qs);
    preview = f.commands->FQRStandardPreview;
    QVERIFY(preview);
    QCOMPARE(preview->printer()->docName(), u"レシピ一覧"_qs);
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(dir.filePath(u"missing/index.pdf"_qs));
    preview->findChild<QPrintPreviewWidget *>()->print();
    // The index's failure shows the same text without the print error prefix.
    QTRY_COMPARE(answers.texts.size(), 2);
    QCOMPARE(answers.texts.last(), u"印刷を開始できませんでした。"_qs);
}

void TestPrintCommands::indexPrintsTheListedRecipes()
{
    PrintFixture f;
    TMessageBoxAnswerer answers;
    // The index title is five points above the option font size: 12 gives 17.
    f.program->options()->m_PRINT_FONTSIZE = 12;
    f.run(u"miIndexPrint"_qs);
    QVERIFY(answers.texts.isEmpty()); // no question for the index
    QCOMPARE(f.printed.size(), 1);
    const TReport &r = f.printed.first();
    QCOMPARE(r.name, u"TPrintFormA4RecipeList"_qs);
    QCOMPARE(boxText(r, u"QRLabel3"_qs), u"レシピ一覧"_qs);
    QCOMPARE(r.box(u"QRLabel3"_qs)->pointSize, 17.0);
    // Headings stand between dashes, each recipe follows on an indented line, groups are parted by
    // a blank line, and lines end in CR LF.
    QCOMPARE(boxText(r, u"QRRichText1"_qs),
             u"―カ―\r\n     カレー\r\n\r\n―豚―\r\n     豚汁\r\n\r\n―肉―\r\n     肉じゃが"_qs);

    // Contents type 1 groups by kind, with the recipes that have none under their own heading
    // first.
    f.program->options()->m_PRINT_CONTENTS_TYPE = 1;
    f.run(u"miIndexPrint"_qs);
    QCOMPARE(boxText(f.printed.last(), u"QRRichText1"_qs),
             u"―指定なし―\r\n     カレー\r\n     豚汁\r\n\r\n―煮物―\r\n     肉じゃが"_qs);
}

void TestPrintCommands::indexPreviewByPaper_data()
{
    QTest::addColumn<QString>("paper");
    // Only A4 and A5 get the custom preview; B5 and postcard keep Qt's own dialog.
    QTest::addColumn<bool>("customised");
    QTest::newRow("A4") << Paper::A4 << true;
    QTest::newRow("A5") << Paper::A5 << true;
    QTest::newRow("B5") << Paper::B5 << false;
    QTest::newRow("postcard") << Paper::Postcard << false;
}

void TestPrintCommands::indexPreviewByPaper()
{
    QFETCH(QString, paper);
    QFETCH(bool, customised);
    PrintFixture f;
    f.program->options()->m_PRINT_PAPERSIZE = paper;
    f.run(u"miIndexPrintPreview"_qs);
    QPrintPreviewDialog *preview = f.commands->FQRStandardPreview;
    QVERIFY(preview && preview->isVisible());
    QCOMPARE(preview->findChild<QToolBar *>(u"PreviewToolBar"_qs) != nullptr, customised);
    QCOMPARE(preview->findChild<QPrintPreviewWidget *>()->pageCount(), 1);
}

void TestPrintCommands::systemWithoutPrinter()
{
    // Only meaningful where the operating system reports no printer.
    if (TPrintCommands::SystemHasPrinter())
        QSKIP("this machine has a printer");
    QString error;
    // Printing an empty report must fail and fill in the error text.
    QVERIFY(!TPrintCommands::PrintOnSystemPrinter(TReport(), &error));
    QVERIFY(!error.isEmpty());
    // The commands as installed, with the system's own printer check.
    PrintFixture f;
    f.commands->SetPrinterCheck(&TPrintCommands::SystemHasPrinter);
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::Yes);
    f.run(u"miPrint"_qs);
    QCOMPARE(answers.texts.last(), u"Print Error. msg=プリンタが設定されていません。"_qs + PdfOffer);
    QVERIFY(f.printed.isEmpty());
}

void TestPrintCommands::printerTakesTheReportsPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("millimetres");
    QTest::addColumn<QByteArray>("mediaBox");
    // Media box widths are in PDF points, 72 per inch: 210 mm is about 595.3 points and 182 mm
    // about 515.9, which the prefixes 595 and 516 reflect.
    QTest::newRow("A4") << Paper::A4 << QSizeF(210, 297) << QByteArray("/MediaBox [0 0 595");
    QTest::newRow("B5 (JIS)") << Paper::B5 << QSizeF(182, 257) << QByteArray("/MediaBox [0 0 516");
    QTest::newRow("postcard") << Paper::Postcard << QSizeF(100, 148) << QByteArray("/MediaBox [0 0 284");
}

void TestPrintCommands::printerTakesTheReportsPaper()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, millimetres);
    QFETCH(QByteArray, mediaBox);
    MapPrintFaces();
    TPrintForms forms;
    TOptions o;
    o.m_PRINT_PAPERSIZE = paper;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"printer.pdf"_qs);
    // The path real printers take, with Qt's PDF output in place of one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // SetUpPrinter must give the printer the report's paper, checked here in millimetres against
    // the row.
    SetUpPrinter(printer, form->report);
    QCOMPARE(printer.pageLayout().fullRect(QPageLayout::Millimeter).size(), millimetres);
    // The report keeps its own margins: the printer adds none.
    QCOMPARE(printer.pageRect(QPrinter::Millimeter), printer.paperRect(QPrinter::Millimeter));
    QString error;
    QVERIFY2(RenderReport(form->report, printer, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains(mediaBox));
}

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
