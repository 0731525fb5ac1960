/*
 * Drives the main window of a running program started on a temporary program folder and checks
 * what a user would see and what ends up on disk. Fixture writes three recipes, starts the program
 * and shows its window; each test then clicks rows, presses keys or triggers actions by name, and
 * reads panes, action states and files back. A TMessageBoxAnswerer records each message text and
 * replies with buttons queued beforehand, so it must exist before the step that raises a box;
 * whenModal handles other modal dialogs.
 */
#include "app/hintticker.h"
#include "base/inifile.h"
#include "app/mainform.h"
#include "base/progressform.h"
#include "editing/recipephotos.h"
#include "list/cooklistview.h"
#include "list/recipefinder.h"
#include "list/recipelistpanel.h"
#include "recipe/photoview.h"
#include "recipe/recipepanes.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTextBlock>
#include <QtTest>

namespace {

// A program with three recipes, shown, the first row selected.
struct Fixture {
    // The recipes are written before TRunningProgram starts, so its list holds all three. Their
    // files end in CRLF, while the panes show plain line feeds, as selectionFollowsTheList expects
    // "bbb\n". Waiting for exposure gives the rows real positions before any clickRow.
    Fixture()
    {
        folder.addRecipe(QStringLiteral("a"), QStringLiteral("aaa\r\n"));
        folder.addRecipe(QStringLiteral("b"), QStringLiteral("bbb\r\n"));
        folder.addRecipe(QStringLiteral("c"), QStringLiteral("ccc\r\n"));
        run = std::make_unique<TRunningProgram>(folder);
        main()->show();
        QTest::qWaitForWindowExposed(main());
    }
    TMainForm *main() const { return run->main(); }
    TRecipePanes *panes() const { return main()->panes(); }
    // The tree view that lists the recipes; clickRow and the current-index checks go through it.
    QTreeView *report() const { return main()->listPanel()->CookListView->reportView(); }
    void clickRow(int row) const
    {
        // Column 0 of the row is mapped to viewport coordinates by visualRect, and its centre is
        // clicked the way a mouse user selects a row.
        const QModelIndex index = report()->model()->index(row, 0);
        QTest::mouseClick(report()->viewport(), Qt::LeftButton, {}, report()->visualRect(index).center());
        // Runs pending events, so work the program queues in reply to the selection has happened
        // before the caller checks.
        QCoreApplication::processEvents();
    }
    // Reads -1 when no recipe is selected, as at the start of each fixture.
    int selectedRow() const { return main()->listPanel()->CookListView->selectedRow(); }
    QByteArray ingredients(const QString &recipe) const
    {
        // Raw bytes of the recipe's ingredients file, so tests compare line endings and encoding
        // exactly: an untouched recipe still reads "aaa\r\n".
        return TProgramFolder::readBytes(folder.cookDir() + QLatin1Char('/') + recipe + QStringLiteral("/材料.txt"));
    }

    // Declared before run, and members are destroyed in reverse order, so the running program goes
    // before the folder it reads.
    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> run;
};

} // namespace

// QtTest runs these slots in declaration order. Each _data slot fills the rows its namesake then
// runs once per row, and initTestCase runs once before all of them.
class TestMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void selectionFollowsTheList();
    void nothingCarriesOverToTheNextRecipe_data();
    void nothingCarriesOverToTheNextRecipe();
    void namesAreShownAsPlainText();
    void tabLeavesThePanes();
    void leavingAChangedRecipe_data();
    void leavingAChangedRecipe();
    void refillsAskFirst_data();
    void refillsAskFirst();
    void referenceModeAsksNothing();
    void closeGuard_data();
    void closeGuard();
    void saveWithoutSelection();
    void wordWrapKeepsTheChangeMark();
    void smallestTextSize();
    void menuKeysComeFirst();
    void contextMenusByKeyboard_data();
    void contextMenusByKeyboard();
    void hintTickerShowsEveryHint();
    void progressWindow();
    void nothingWatchesTheControlsWhileTheyGo();
};

void TestMainForm::selectionFollowsTheList()
{
    Fixture f;
    // Before any click nothing is selected: delete is off, add is on, the ingredients pane is
    // read-only and the status panel counts 3 shown of 3.
    QCOMPARE(f.selectedRow(), -1);
    QVERIFY(!f.main()->action(QStringLiteral("miRecipeDelete"))->isEnabled());
    QVERIFY(f.main()->action(QStringLiteral("miRecipeAdd"))->isEnabled());
    QVERIFY(f.panes()->memFoodstuff->isReadOnly());
    QCOMPARE(f.main()->StatusPanels.at(0)->text(), QStringLiteral("表示数 : 3 / 3"));

    f.clickRow(1);
    QCOMPARE(f.selectedRow(), 1);
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("bbb\n"));
    QVERIFY(!f.panes()->memFoodstuff->isReadOnly());
    // Each command that needs a recipe must now be enabled. The name is passed as the failure
    // message, so a failure names its action.
    for (const char *name : {"miRecipeDelete", "miRecipeRename", "miRecipeSave", "miPrint", "E2", "L1", "miExportSelected"})
        QVERIFY2(f.main()->action(QString::fromLatin1(name))->isEnabled(), name);
    // Both print captions quote the selected recipe's name in brackets.
    QCOMPARE(f.main()->action(QStringLiteral("miPrint"))->text(), QStringLiteral("【b】の印刷(&P)"));
    QCOMPARE(f.main()->action(QStringLiteral("PrintPreview1"))->text(), QStringLiteral("【b】の印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."));
    QCOMPARE(f.panes()->lblRecipeName->text(), QStringLiteral("b"));

    // A refill without a selection empties the panes and disables the commands.
    f.main()->SetCookItems(-1);
    // The print caption drops the name, save is disabled, the pane's folder path is empty and the
    // header shows its placeholder dashes.
    QCOMPARE(f.main()->action(QStringLiteral("miPrint"))->text(), QStringLiteral("印刷(&P)"));
    QVERIFY(!f.main()->action(QStringLiteral("miRecipeSave"))->isEnabled());
    QVERIFY(f.panes()->pSelectedFolderPath.isEmpty());
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QString());
    QCOMPARE(f.panes()->lblRecipeName->text(), QStringLiteral("-----"));
}

namespace {

// True when no character of the pane carries a colour or bold of its own.
bool plainFormats(const QTextEdit *pane)
{
    // Walks every fragment of every block. Only a foreground brush set on the fragment or a weight
    // above Normal fails, so text in the default colour passes, and an empty document yields true.
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.hasProperty(QTextFormat::ForegroundBrush) || f.fontWeight() > QFont::Normal)
                return false;
        }
    }
    return true;
}

} // namespace

void TestMainForm::nothingCarriesOverToTheNextRecipe_data()
{
    // move picks how the test leaves recipe a; shown is the recipe the panes must hold afterwards.
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("shown");
    QTest::newRow("click") << u"click"_qs << u"b"_qs;
    QTest::newRow("down key") << u"key"_qs << u"b"_qs;
    // A recipe named "0" is added just before the refresh, and the panes must show it afterwards
    // rather than b.
    QTest::newRow("refresh selects another recipe") << u"refresh"_qs << u"0"_qs;
    // Recipe c has lost its method file, so opening it raises one load error, yet the panes still
    // name c.
    QTest::newRow("open that fails") << u"broken"_qs << u"c"_qs;
}

void TestMainForm::nothingCarriesOverToTheNextRecipe()
{
    // From a recipe with a comment, attributes and coloured words straight
    // to one with none of them: nothing of the first may stay in the panes,
    // and saving the second writes only its own texts.
    QFETCH(QString, move);
    QFETCH(QString, shown);
    TProgramFolder folder;
    // Recipe a gets a fourth text and a comment file written separately as CP932 bytes. Recipe b
    // has plain ingredient and method texts only. Recipe c is made and then loses its method file,
    // which is what makes the broken row fail.
    folder.addRecipe(u"a"_qs, u"塩 大さじ1\r\n"_qs, u"10分 煮る\r\n"_qs, u"Group=和食\r\n"_qs);
    TProgramFolder::writeBytes(folder.cookDir() + u"/a/コメント.txt"_qs, TextCodec::encodeCp932(u"aのコメント"_qs));
    folder.addRecipe(u"b"_qs, u"ねぎ\r\n"_qs, u"きる\r\n"_qs);
    folder.addRecipe(u"c"_qs);
    QFile::remove(folder.cookDir() + u"/c/方法.txt"_qs);
    TRunningProgram run(folder);
    TMainForm *main = run.main();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    TRecipePanes *panes = main->panes();
    QTreeView *report = main->listPanel()->CookListView->reportView();
    // Unlike Fixture::clickRow, this does not run pending events afterwards.
    const auto clickRow = [&](int row) {
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, report->visualRect(report->model()->index(row, 0)).center());
    };

    // Recipe a must first show its comment and formatted words in both panes, or the checks below
    // would prove nothing.
    clickRow(0);
    QCOMPARE(TRecipePanes::PaneText(panes->RichEditComment), u"aのコメント"_qs);
    QVERIFY(!plainFormats(panes->MemoHow));
    QVERIFY(!plainFormats(panes->memFoodstuff));
    // Created before the move so that any message the move raises is caught. No answers are
    // queued.
    TMessageBoxAnswerer answers;
    if (move == u"click"_qs) {
        clickRow(1);
    } else if (move == u"key"_qs) {
        report->setFocus();
        QTest::keyClick(report, Qt::Key_Down);
    } else if (move == u"refresh"_qs) {
        folder.addRecipe(u"0"_qs, u"水\r\n"_qs, u"わかす\r\n"_qs);
        main->action(u"miUpdate"_qs)->trigger();
    } else {
        clickRow(2);
        // The broken row must raise exactly one message, the load error; QTRY waits for it to
        // arrive.
        QTRY_COMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().startsWith(u"Load File Error. Msg="_qs));
    }
    // The expected path is the cook folder plus the recipe name with a trailing slash, for example
    // ".../b/".
    QCOMPARE(panes->pSelectedFolderPath, folder.cookDir() + u'/' + shown + u'/');
    QCOMPARE(panes->lblRecipeName->text(), shown);
    // Every kind of carry-over is listed, so that one does not hide another.
    QStringList carried;
    if (!TRecipePanes::PaneText(panes->RichEditComment).isEmpty())
        carried << u"comment"_qs;
    // Any tab state other than 1 counts as a picture left over from recipe a.
    if (panes->TabState(TRecipePanes::TabComment) != 1)
        carried << u"comment tab picture"_qs;
    if (!TRecipePanes::PaneText(panes->RichEdit1).isEmpty())
        carried << u"attribute summary"_qs;
    if (panes->TabState(TRecipePanes::TabAttribute) != 1)
        carried << u"attribute tab picture"_qs;
    if (!plainFormats(panes->memFoodstuff))
        carried << u"ingredient colours"_qs;
    if (!plainFormats(panes->MemoHow))
        carried << u"method colours"_qs;
    // Typing is checked only when a recipe actually opened.
    if (move != u"broken"_qs) {
        // Typed text comes out plain too.
        panes->MemoHow->moveCursor(QTextCursor::End);
        panes->MemoHow->setFocus();
        QTest::keyClicks(panes->MemoHow, u"x"_qs);
        // Counted only when the method pane is not already listed, so one cause is not reported
        // twice.
        if (!plainFormats(panes->MemoHow) && !carried.contains(u"method colours"_qs))
            carried << u"typed colour"_qs;
    }
    // Comparing the joined list with an empty string prints every carry-over in the failure
    // message.
    QCOMPARE(carried.join(u", "), QString());
    if (move == u"broken"_qs)
        return;

    // The save writes this recipe's own texts.
    main->miSaveClick();
    // The save asks nothing. Afterwards the shown recipe's comment file exists but is empty, no
    // Status.txt is made, and a's comment keeps its CP932 bytes.
    QVERIFY(answers.texts.isEmpty());
    const QString dir = folder.cookDir() + u'/' + shown + u'/';
    QCOMPARE(TProgramFolder::readBytes(dir + u"コメント.txt"_qs), QByteArray());
    QVERIFY(QFile::exists(dir + u"コメント.txt"_qs));
    QVERIFY(!QFile::exists(dir + u"Status.txt"_qs));
    QCOMPARE(TProgramFolder::readBytes(folder.cookDir() + u"/a/コメント.txt"_qs),
             TextCodec::encodeCp932(u"aのコメント"_qs));
}

// The name holds markup and an ampersand. The header must show it verbatim as plain text, and the
// print caption doubles the ampersand, since a single one in action text marks a shortcut key.
void TestMainForm::namesAreShownAsPlainText()
{
    TProgramFolder folder;
    folder.addRecipe(u"<b>肉じゃが&"_qs);
    TRunningProgram run(folder);
    TMainForm *main = run.main();
    main->SetCookItems(0);
    QLabel *header = main->panes()->lblRecipeName;
    QCOMPARE(header->text(), u"<b>肉じゃが&"_qs);
    QCOMPARE(header->textFormat(), Qt::PlainText);
    QCOMPARE(main->action(u"miPrint"_qs)->text(), u"【<b>肉じゃが&&】の印刷(&P)"_qs);
    // A message that quotes the name shows it as it is.
    TMessageBoxAnswerer answers;
    QString format;
    // A zero timer fires on the first pass of an event loop. The delete confirmation's modal loop
    // is expected to provide that pass while the box is visible, so the timer records whether the
    // box's text format is plain or anything else.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                format = box->textFormat() == Qt::PlainText ? u"plain"_qs : u"guessed"_qs;
    });
    main->action(u"miRecipeDelete"_qs)->trigger();
    // The question quotes the name unchanged, markup and all.
    QTRY_COMPARE(answers.texts, QStringList{u"<b>肉じゃが&を削除してもよろしいですか？"_qs});
    QCOMPARE(format, u"plain"_qs);
}

void TestMainForm::tabLeavesThePanes()
{
    // Tab in a recipe pane moves on (to the method pane, the save and the
    // word-wrap buttons) instead of typing a tab.
    Fixture f;
    // Tab moves focus only in an active window, hence the wait.
    f.clickRow(0);
    f.main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main()));
    f.panes()->memFoodstuff->setFocus();
    QStringList reached;
    // At most 12 presses, stopping early if focus leaves the application; the object name of each
    // widget reached is logged.
    for (int i = 0; i < 12 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    // Unchanged text and no change mark show that no tab character was typed.
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), u"aaa\n"_qs);
    QVERIFY(!f.panes()->IsChanged());
    const qsizetype how = reached.indexOf(u"MemoHow"_qs);
    const qsizetype save = reached.indexOf(u"tbtnSave"_qs);
    const qsizetype wrap = reached.indexOf(u"tbtnWordWrap"_qs);
    // indexOf gives -1 for a widget never reached. Requiring how >= 0 and the strict order means
    // save and wrap must also be found, after it.
    QVERIFY2(how >= 0 && how < save && save < wrap, qPrintable(reached.join(u", ")));
}

void TestMainForm::leavingAChangedRecipe_data()
{
    // Each row queues one answer to the save question. It states the row selected afterwards and
    // the bytes of a's ingredients file.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::newRow("cancel keeps the recipe and its edits") << int(QMessageBox::Cancel) << 0 << QByteArray("aaa\r\n");
    QTest::newRow("no discards the edits") << int(QMessageBox::No) << 1 << QByteArray("aaa\r\n");
    // Yes writes the typed text as it is, without the CRLF the fixture wrote.
    QTest::newRow("yes saves them") << int(QMessageBox::Yes) << 1 << QByteArray("edited");
}

void TestMainForm::leavingAChangedRecipe()
{
    QFETCH(int, answer);
    QFETCH(int, rowAfter);
    QFETCH(QByteArray, fileAfter);
    Fixture f;
    f.clickRow(0);
    f.panes()->memFoodstuff->setFocus();
    // Selecting all and then typing replaces the whole pane with "edited", which marks the recipe
    // changed.
    f.panes()->memFoodstuff->selectAll();
    QTest::keyClicks(f.panes()->memFoodstuff, QStringLiteral("edited"));
    QVERIFY(f.panes()->IsChanged());

    TMessageBoxAnswerer answers;
    // Queued before the click, so the answer is ready when the question appears.
    answers.queue(QMessageBox::StandardButton(answer));
    f.clickRow(1);
    QTRY_COMPARE(answers.texts, QStringList{QStringLiteral("レシピが変更されています、保存しますか？")});
    // QTRY is used because the selection may settle only after the answered box returns to the
    // event loop.
    QTRY_COMPARE(f.selectedRow(), rowAfter);
    QCOMPARE(f.ingredients(QStringLiteral("a")), fileAfter);
    if (rowAfter == 0) {
        QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("edited"));
        QVERIFY(f.panes()->IsChanged());
        // The current row went back too, so the keyboard starts from it.
        QTRY_COMPARE(f.report()->currentIndex().row(), 0);
        // The unsaved edit stays. Its mark is cleared so that ending the test does not meet the
        // save question that closeGuard shows on close.
        f.panes()->ClearChanged();
    } else {
        // After No or Yes the panes show b and carry no change mark.
        QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("bbb\n"));
        QVERIFY(!f.panes()->IsChanged());
    }
}

// The group selector, the refresh and the column dialog refill the list,
// which drops the recipe shown: they ask first, like a move to another row.
void TestMainForm::refillsAskFirst_data()
{
    // Each refill command is paired with Cancel and with No. There is no Yes row, so the file is
    // never saved here.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    for (const QString &command : {u"group"_qs, u"refresh"_qs, u"columns"_qs}) {
        QTest::addRow("%s, cancel", qPrintable(command)) << command << int(QMessageBox::Cancel);
        QTest::addRow("%s, no", qPrintable(command)) << command << int(QMessageBox::No);
    }
}

void TestMainForm::refillsAskFirst()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    Fixture f;
    f.clickRow(0);
    f.panes()->memFoodstuff->setFocus();
    f.panes()->memFoodstuff->selectAll();
    QTest::keyClicks(f.panes()->memFoodstuff, QStringLiteral("edited"));

    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    // Emits the group box's activated signal directly instead of opening the popup.
    if (command == u"group") {
        Q_EMIT f.main()->listPanel()->ComboBoxGroup->activated(0);
    } else if (command == u"refresh") {
        f.main()->action(u"miUpdate"_qs)->trigger();
    } else {
        // The column dialog is accepted through a queued call. That call runs from inside the
        // dialog's own event loop once the dialog is running.
        whenModal([](QWidget *dialog) {
            QMetaObject::invokeMethod(static_cast<QDialog *>(dialog), "accept", Qt::QueuedConnection);
        });
        f.main()->action(u"miDisplayDetailConfig"_qs)->trigger();
    }
    QTRY_COMPARE(answers.texts, QStringList{QStringLiteral("レシピが変更されています、保存しますか？")});
    // Neither answer saves, so a's file keeps its bytes.
    QCOMPARE(f.ingredients(QStringLiteral("a")), QByteArray("aaa\r\n"));
    // Cancel keeps row 0 with the edit and its mark; the mark is then cleared for the end of the
    // test.
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(f.selectedRow(), 0);
        QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("edited"));
        QVERIFY(f.panes()->IsChanged());
        f.panes()->ClearChanged();
    } else {
        // No drops the edit: the mark is gone and the pane no longer holds the typed text,
        // whatever recipe the refill then shows.
        QVERIFY(!f.panes()->IsChanged());
        QVERIFY(TRecipePanes::PaneText(f.panes()->memFoodstuff) != QStringLiteral("edited"));
    }
}

void TestMainForm::referenceModeAsksNothing()
{
    Fixture f;
    // The mode action hides the full control bar and Panel8 and shows the simple bar instead.
    f.main()->action(QStringLiteral("miOnlyView"))->trigger();
    QVERIFY(f.main()->fONLYVIEW_MODE);
    QVERIFY(f.main()->ControlBar1->isHidden());
    QVERIFY(!f.main()->ControlBarSimple->isHidden());
    QVERIFY(f.panes()->Panel8->isHidden());
    f.clickRow(0);
    // setPlainText stands in for an edit. Leaving the recipe then asks nothing and saves nothing,
    // so a's file keeps its bytes.
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("edited"));
    TMessageBoxAnswerer answers;
    f.clickRow(2);
    QCOMPARE(f.selectedRow(), 2);
    QVERIFY(answers.texts.isEmpty());
    QCOMPARE(f.ingredients(QStringLiteral("a")), QByteArray("aaa\r\n"));
    // Right clicks show no menu in this mode.
    QCOMPARE(f.panes()->memFoodstuff->contextMenuPolicy(), Qt::NoContextMenu);

    // The simple bar's normal button ends reference mode, bringing back the full bar and the
    // pane's custom context menu.
    auto *normal = f.main()->ControlBarSimple->findChild<QPushButton *>(QStringLiteral("btnSimpleNormal"));
    normal->click();
    QVERIFY(!f.main()->fONLYVIEW_MODE);
    QVERIFY(!f.main()->ControlBar1->isHidden());
    QCOMPARE(f.panes()->memFoodstuff->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestMainForm::closeGuard_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("fileAfter");
    // closed is what close() must return and what fWhenAppClose must hold; only Yes writes "x" to
    // a's file.
    QTest::newRow("cancel stays open") << int(QMessageBox::Cancel) << false << QByteArray("aaa\r\n");
    QTest::newRow("no closes without saving") << int(QMessageBox::No) << true << QByteArray("aaa\r\n");
    QTest::newRow("yes saves and closes") << int(QMessageBox::Yes) << true << QByteArray("x");
}

void TestMainForm::closeGuard()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, fileAfter);
    Fixture f;
    f.clickRow(0);
    // setPlainText replaces the text, so recipe a is changed before the close.
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("x"));
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    // QWidget::close returns whether the window really closed. One question is asked either way.
    QCOMPARE(f.main()->close(), closed);
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(f.main()->fWhenAppClose, closed);
    QCOMPARE(f.ingredients(QStringLiteral("a")), fileAfter);
    // After Cancel the window stays open with the edit unsaved, so the mark is cleared for the end
    // of the test.
    if (!closed)
        f.panes()->ClearChanged();
}

void TestMainForm::saveWithoutSelection()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.main()->miSaveClick();
    // With no recipe selected, save only reports that nothing is selected.
    QCOMPARE(answers.texts, QStringList{QStringLiteral("選択されているレシピがありません")});
}

void TestMainForm::wordWrapKeepsTheChangeMark()
{
    Fixture f;
    f.clickRow(0);
    // The word-wrap button switches the ingredients pane to wrap at the widget width, and a clean
    // recipe stays clean.
    f.panes()->tbtnWordWrap->click();
    QCOMPARE(f.panes()->memFoodstuff->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!f.panes()->IsChanged());
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("x"));
    // The second click turns wrapping off and keeps the mark the edit set: switching the wrap
    // neither sets nor clears it.
    f.panes()->tbtnWordWrap->click();
    QCOMPARE(f.panes()->memFoodstuff->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(f.panes()->IsChanged());
    f.panes()->ClearChanged();
}

void TestMainForm::smallestTextSize()
{
    Fixture f;
    f.clickRow(0);
    // The smallest size gives 7-point panes and a 9-point header, without marking the recipe
    // changed.
    f.main()->action(QStringLiteral("miFontSizeMin"))->trigger();
    QCOMPARE(f.panes()->memFoodstuff->font().pointSize(), 7);
    QCOMPARE(f.panes()->RichEdit1->font().pointSize(), 7);
    QCOMPARE(f.panes()->lblRecipeName->font().pointSize(), 9);
    QVERIFY(!f.panes()->IsChanged());
    // The settings file is written when the program finishes, so the size is read only after
    // closeAndFinish. It is stored as -2.
    QVERIFY(f.run->closeAndFinish());
    TIniFile ini(f.folder.file(QStringLiteral("UmamiLedger.ini")));
    QCOMPARE(ini.ReadInteger(QStringLiteral("FONT"), QStringLiteral("SIZE"), 0), -2);
}

void TestMainForm::menuKeysComeFirst()
{
    Fixture f;
    int added = 0;
    int deleted = 0;
    // SetCommand swaps each action's handler for a counter, so the keys can be counted without
    // adding or deleting recipes.
    f.main()->SetCommand(QStringLiteral("miRecipeAdd"), [&] { ++added; });
    f.main()->SetCommand(QStringLiteral("miRecipeDelete"), [&] { ++deleted; });
    f.main()->activateWindow();
    f.main()->cbSearchRefinement->setFocus();
    // Ctrl+N pressed in the refinement box reaches the menu command even though a text control has
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(added, 1);
    // Delete is disabled without a selection: the key does nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(deleted, 0);
    // In reference mode the menu row is hidden, yet its keys still work.
    f.main()->SetReferenceMode(true);
    // The menu row is hidden now. A recipe is opened so that the key goes to its editable
    // ingredients pane.
    f.clickRow(0);
    f.panes()->memFoodstuff->setFocus();
    QTest::keyClick(f.panes()->memFoodstuff, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(added, 2);
    // The pane text is unchanged: the shortcut went to the command and typed nothing.
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("aaa\n"));
}

void TestMainForm::contextMenusByKeyboard_data()
{
    QTest::addColumn<QString>("where");
    for (const QString &where : {u"list"_qs, u"ingredients"_qs, u"photo"_qs})
        QTest::newRow(qPrintable(where)) << where;
}

void TestMainForm::contextMenusByKeyboard()
{
    // The list, pane and photo menus hold commands found nowhere else: a
    // keyboard without a menu key reaches them with Shift+F10.
    QFETCH(QString, where);
    Fixture f;
    f.main()->activateWindow();
    f.clickRow(0);
    QWidget *target = f.report();
    // The list view and its menu are the default; the other rows switch both the focus target and
    // the expected menu.
    QMenu *menu = f.main()->ListPopupMenu;
    if (where == u"ingredients") {
        target = f.panes()->memFoodstuff;
        menu = f.main()->PanePopupMenu;
    } else if (where == u"photo") {
        target = f.panes()->Image1;
        menu = f.main()->PicturePopupMenu;
    }
    target->setFocus();
    // Focus must have arrived first, or Shift+F10 would go elsewhere.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    // The expected menu must become the active popup. It is then closed, and it must not have
    // marked the recipe changed.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menu));
    menu->close();
    QVERIFY(!f.panes()->IsChanged());
}

void TestMainForm::hintTickerShowsEveryHint()
{
    THintTicker ticker;
    // A new ticker shows its heading and starts with x equal to its own width.
    QCOMPARE(ticker.text(), QStringLiteral("■使用上のヒント■"));
    QCOMPARE(ticker.x(), ticker.width());
    int next = 0;
    // The random source is replaced by a counter taken modulo n. The picks therefore go through
    // the indexes in turn instead of repeating.
    ticker.setRandom([&](int n) { return next++ % n; });
    QSet<QString> seen;
    // Ticks until eleven different texts have appeared after changes, capped at 200000 ticks so
    // that a stuck ticker fails instead of looping forever. Each change must put x back at the
    // width.
    for (int i = 0; i < 200000 && seen.size() < 11; ++i) {
        const QString before = ticker.text();
        ticker.tick();
        if (ticker.text() != before) {
            QCOMPARE(ticker.x(), ticker.width());
            seen.insert(ticker.text());
        }
    }
    QCOMPARE(seen.size(), 11);
    // One known hint must be among the texts seen.
    QVERIFY(seen.contains(QStringLiteral("料理画像の追加は[画像]欄にドラッグ＆ドロップすることでも追加できます。")));
}

void TestMainForm::progressWindow()
{
    Fixture f;
    TProgressForm *progress = f.main()->progressForm();
    {
        // The scope shows the progress window over the main window with the given label at a fixed
        // 115 by 50, and hides it when the scope ends.
        TProgressScope scope(progress, f.main(), QStringLiteral("更新中..."));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->label(), QStringLiteral("更新中..."));
        QCOMPARE(progress->size(), QSize(115, 50));
    }
    QVERIFY(!progress->isVisible());
    // The refresh command shows it and leaves its controls enabled again.
    f.main()->action(QStringLiteral("miUpdate"))->trigger();
    // After the refresh command the window is hidden again, the command is enabled again, and the
    // label is the refresh one.
    QVERIFY(!progress->isVisible());
    QVERIFY(f.main()->action(QStringLiteral("miUpdate"))->isEnabled());
    QCOMPARE(progress->label(), QStringLiteral("更新中..."));
}

namespace {

// Watches controls of the main window while it is destroyed: an event that
// reaches one of them once the window is no longer whole (its own
// destructor has finished) counts, and so does every watcher of theirs
// still alive at that moment.
class TTeardownProbe : public QObject {
public:
    // The watchers are held through QPointer, which becomes null when a watcher is destroyed.
    TTeardownProbe(QObject *window, const QList<QObject *> &watchers) : m_window(window)
    {
        for (QObject *w : watchers)
            m_watchers.append(w);
    }
    bool eventFilter(QObject *, QEvent *) override
    {
        // During the base-class destructors that run after TMainForm's own, the object's dynamic
        // type is no longer TMainForm, so the cast gives null. That is how the probe tells the
        // window is no longer whole.
        if (!qobject_cast<TMainForm *>(m_window)) {
            ++eventsWhileGoing;
            // Only watchers still alive are recorded, by class name, to show which one outlived
            // the window.
            for (const QPointer<QObject> &w : std::as_const(m_watchers))
                if (w)
                    watchersAlive.append(QString::fromLatin1(w->metaObject()->className()));
        }
        // Every event is passed on; the probe only observes.
        return false;
    }
    int eventsWhileGoing = 0;
    QStringList watchersAlive;

private:
    // Read only by eventFilter while the window is being destroyed.
    QObject *m_window;
    QList<QPointer<QObject>> m_watchers;
};

} // namespace

void TestMainForm::nothingWatchesTheControlsWhileTheyGo()
{
    // The refinement box and the photo pane are watched by event filters of
    // the finder and the photo commands: those must be gone before the
    // controls are, or the filters run on controls half destroyed.
    Fixture f;
    f.clickRow(0);
    // findChild searches all descendants and returns the first object of the type. Both objects
    // must exist for the probe to watch them.
    auto *finder = f.main()->findChild<TRecipeFinder *>();
    auto *photos = f.main()->findChild<TRecipePhotos *>();
    QVERIFY(finder && photos);
    // The probe lives on the stack and outlives the window, which run.reset() destroys below.
    TTeardownProbe probe(f.main(), {finder, photos});
    f.main()->cbSearchRefinement->installEventFilter(&probe);
    f.panes()->PicturePanel->installEventFilter(&probe);
    f.main()->cbSearchRefinement->setFocus();
    // Closing and finishing, then destroying the TRunningProgram, tears the window down while the
    // probe is still filtering.
    QVERIFY(f.run->closeAndFinish());
    f.run.reset();
    // At least one event must reach a control after the window's destructor, or the next check
    // would prove nothing. By then no watcher may remain.
    QVERIFY(probe.eventsWhileGoing > 0);
    QCOMPARE(probe.watchersAlive, QStringList());
}

// QTEST_MAIN makes main(). The moc include is needed because the Q_OBJECT test class lives in this
// .cpp file.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
