// Finding recipes in the running program: the step-through searches, the
// refinement box with its history, the side panels' menu commands and a
// gesture, driven through the real widgets.
#include "base/progressform.h"
#include "list/classificationpanel.h"
#include "list/cooklistview.h"
#include "list/findinstall.h"
#include "list/recipefinder.h"
#include "list/recipelistpanel.h"
#include "list/thumbnailpanel.h"
#include "recipe/recipepanes.h"
#include "tests/recipe/lifefixture.h"
#include "tests/support/program.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Starts the program on a prepared folder and gives the tests short ways to reach its window,
// panes, list and finder, to press keys and to fire menu actions.
struct Fixture {
    explicit Fixture(const std::function<void(TProgramFolder &)> &prepare)
    {
        // The folder is filled before the program starts, so recipes and files written here are
        // present when it first loads. Anything added later needs a refresh.
        prepare(folder);
        run = std::make_unique<TRunningProgram>(folder);
        main()->show();
        main()->activateWindow();
        // A window that does not become active only raises a warning here. key() checks activation
        // again before each key press.
        if (!QTest::qWaitForWindowActive(main()))
            qWarning("the main window did not become active");
    }
    TMainForm *main() const { return run->main(); }
    TRecipePanes *panes() const { return main()->panes(); }
    TRecipeListPanel *list() const { return main()->listPanel(); }
    TRecipeFinder *finder() const { return main()->findChild<TRecipeFinder *>(); }
    TFindingTools *tools() const { return main()->findChild<TFindingTools *>(); }
    QComboBox *box() const { return main()->cbSearchRefinement; }
    // Looks up the list's selected index in the main form's recipe items and returns that recipe's
    // caption. Gives an empty string when the index is negative, meaning nothing is selected.
    QString selected() const
    {
        const int i = list()->SelectedIndex();
        return i >= 0 ? main()->m_CookItems.at(i).Caption : QString();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i : list()->ListedIndexes())
            out << main()->m_CookItems.at(i).Caption;
        return out;
    }
    void activate()
    {
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
    }
    // Key presses go to whichever widget has focus once the window is active, falling back to the
    // main window when none has.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        activate();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main(), k, m);
    }
    // Looks the action up by its object name; a missing name fails the test before anything is
    // triggered.
    void trigger(const QString &name)
    {
        QAction *a = main()->action(name);
        QVERIFY(a);
        a->trigger();
    }

    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> run;
};

// Fills the input dialog with the text and then accepts or cancels it, so a cancelled answer still
// leaves text in the box.
ModalScript::Act answer(const QString &text, bool ok = true)
{
    return [text, ok](QWidget *w) {
        // The cast relies on the paired match having already checked that the widget is an input
        // dialog.
        auto *input = static_cast<QInputDialog *>(w);
        input->setTextValue(text);
        if (ok)
            input->accept();
        else
            input->reject();
    };
}

ModalScript::Match findBox(const QString &prompt, const QString &initial = QString())
{
    // Matches a search input dialog by title, prompt and the text it opens with. The initial text
    // shows whether the previous query was offered again.
    return [prompt, initial](QWidget *w) {
        auto *input = qobject_cast<QInputDialog *>(w);
        return input && input->windowTitle() == u"検索"_qs && input->labelText() == prompt
               && input->textValue() == initial;
    };
}

// The colour of the text at `from` for `length` characters when all of it
// is bold in one colour, else "mixed" or "plain".
QString ColourAt(QTextEdit *editor, int from, int length)
{
    QString colour;
    // Each character is checked on its own. The cursor goes just after it, because charFormat
    // gives the format of the character before the cursor; so from 0 with length 1 looks at
    // position 1, the first character. A length of 0 returns an empty string.
    for (int i = from; i < from + length; ++i) {
        QTextCursor c(editor->document());
        c.setPosition(i + 1);
        const QTextCharFormat f = c.charFormat();
        // Only bold text with its own foreground counts as coloured, so text that is only coloured
        // or only bold reads as plain.
        const QString here = f.hasProperty(QTextFormat::ForegroundBrush) && f.fontWeight() >= QFont::Bold
                                 ? f.foreground().color().name()
                                 : u"plain"_qs;
        if (!colour.isEmpty() && colour != here)
            return u"mixed"_qs;
        colour = here;
    }
    return colour;
}

// The coloured stretches of an editor: "text=colour" for each.
QStringList Coloured(QTextEdit *editor)
{
    QStringList out;
    // Fragments are runs of one format within a block, so each highlighted word gives its own
    // entry with its colour.
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.fontWeight() >= QFont::Bold)
                out << it.fragment().text() + u'=' + f.foreground().color().name();
        }
    return out;
}

// Four recipes. The second argument shows up in the ingredient pane and the third in the method
// pane, as the highlight tests read them. Spellings differ between recipes, so one query can reach
// several forms.
void FourCurries(TProgramFolder &f)
{
    f.addRecipe(u"カレー"_qs, u"玉子 2個\r\nしお\r\n"_qs, u"玉子を割る\r\n"_qs);
    f.addRecipe(u"シチュー"_qs, u"牛乳\r\n"_qs);
    f.addRecipe(u"ドライカレー"_qs, u"卵\r\n塩 少々\r\n"_qs, u"卵をのせる\r\n"_qs);
    f.addRecipe(u"ハヤシ"_qs, u"玉ねぎ\r\n"_qs);
}

} // namespace

class TestFindRecipes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets up the application once, before any fixture builds a window.
    void initTestCase() { SetUpApplication(*qApp); }
    void nameSearch();
    void nameSearchCancelAndNotFound();
    void ingredientSearchHighlights();
    void ingredientSearchAfterDiscardedEdits();
    void ingredientSearchColouringIsNoEdit();
    void searchesSeeWhatWasSaved();
    void refinementThroughTheBox();
    void refinementPlaceholderAndHistoryFile();
    void refinementAsksBeforeDroppingEdits();
    void historyFileWithByteOrderMark();
    void historyKeepsOneLinePerQuery();
    void sidePanelsFromTheMenu();
    void gestureRefreshesTheList();
};

void TestFindRecipes::nameSearch()
{
    Fixture f(FourCurries);
    ModalScript script;
    // The name search asks for a name in a dialog; the script answers with a name that two recipes
    // contain.
    script.on(findBox(u"料理名を入力してください"_qs), answer(u"カレー"_qs));
    f.trigger(u"miSearchRecipeName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.selected(), u"カレー"_qs);
    // After the first hit the finder's index stands at 1, where the next F2 carries on.
    QCOMPARE(f.finder()->fCookFindIndex, 1);

    f.key(Qt::Key_F2);
    QCOMPARE(f.selected(), u"ドライカレー"_qs);
    // The end: one message, no wrap-around, and then F2 does nothing.
    script.on(box(u"検索を完了しました。"_qs), press(QMessageBox::Ok));
    f.key(Qt::Key_F2);
    QTRY_VERIFY(script.finished());
    QCOMPARE(f.selected(), u"ドライカレー"_qs);
    // Reaching the end clears the query, which is why the next F2 shows no dialog and leaves the
    // selection alone.
    QCOMPARE(f.finder()->fCookFindStr, QString());
    f.key(Qt::Key_F2);
    QVERIFY(script.problems.isEmpty());
    QCOMPARE(f.selected(), u"ドライカレー"_qs);
}

void TestFindRecipes::nameSearchCancelAndNotFound()
{
    Fixture f(FourCurries);
    ModalScript script;
    // Cancelling the dialog starts no search: no query is kept and nothing is selected.
    script.on(findBox(u"料理名を入力してください"_qs), answer(u"シチュー"_qs, false));
    f.trigger(u"miSearchRecipeName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.finder()->fCookFindStr, QString());
    QCOMPARE(f.selected(), QString());

    script.on(findBox(u"料理名を入力してください"_qs), answer(u"ラーメン"_qs));
    script.on(box(u"見つかりませんでした。"_qs), press(QMessageBox::Ok));
    f.trigger(u"miSearchRecipeName"_qs);
    QTRY_VERIFY(script.finished());
    QCOMPARE(f.finder()->fCookFindStr, QString());
    // A name no recipe has gives a message and resets both the query and the position to the
    // start.
    QCOMPARE(f.finder()->fCookFindIndex, 0);
    QVERIFY(script.problems.isEmpty());
}

void TestFindRecipes::ingredientSearchHighlights()
{
    Fixture f(FourCurries);
    ModalScript script;
    // Two blank-separated terms: the first is marked red and the second blue. The coloured
    // stretches are the recipe's own words, such as 玉子 and しお, not the typed ones.
    script.on(findBox(u"材料名を入力してください"_qs), answer(u"卵 塩"_qs));
    f.trigger(u"miSearchMaterialName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.selected(), u"カレー"_qs);
    QCOMPARE(Coloured(f.panes()->memFoodstuff), (QStringList{u"玉子=#ff0000"_qs, u"しお=#0000ff"_qs}));
    QCOMPARE(Coloured(f.panes()->MemoHow), (QStringList{u"玉子=#ff0000"_qs}));
    // The colouring leaves the recipe marked unchanged.
    QVERIFY(!f.panes()->IsChanged());

    f.key(Qt::Key_F3);
    QCOMPARE(f.selected(), u"ドライカレー"_qs);
    QTextEdit *food = f.panes()->memFoodstuff;
    QCOMPARE(food->toPlainText(), u"卵\n塩 少々\n"_qs);
    // Checks by position as well. In "卵\n塩 少々", position 0 is the first term's hit (red) and
    // position 2, after the line break, is the second's (blue).
    QCOMPARE(ColourAt(food, 0, 1), u"#ff0000"_qs);
    QCOMPARE(ColourAt(food, 2, 1), u"#0000ff"_qs);
    // Nothing of the previous recipe's colouring comes along with the text.
    QCOMPARE(Coloured(food), (QStringList{u"卵=#ff0000"_qs, u"塩=#0000ff"_qs}));
    QCOMPARE(Coloured(f.panes()->MemoHow), (QStringList{u"卵=#ff0000"_qs}));
    QVERIFY(!f.panes()->IsChanged());

    script.on(box(u"検索を完了しました。"_qs), press(QMessageBox::Ok));
    f.key(Qt::Key_F3);
    QTRY_VERIFY(script.finished());
    // Past the last hit the query is cleared, so the F3 after it does nothing and the selection
    // stays.
    QCOMPARE(f.finder()->fMaterialsFindStr, QString());
    f.key(Qt::Key_F3);
    QCOMPARE(f.selected(), u"ドライカレー"_qs);

    // Cancel answers the query in progress, which runs again from the top.
    script.on(findBox(u"材料名を入力してください"_qs), answer(u"牛乳"_qs));
    f.trigger(u"miSearchMaterialName"_qs);
    QCOMPARE(f.selected(), u"シチュー"_qs);
    script.on(findBox(u"材料名を入力してください"_qs, u"牛乳"_qs), answer(u"ignored"_qs, false));
    // Row 0 is selected first, so landing on the same recipe again shows the search ran from the
    // top rather than staying put.
    f.list()->SelectRow(0);
    f.trigger(u"miSearchMaterialName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.selected(), u"シチュー"_qs);
    QVERIFY(script.problems.isEmpty());
}

void TestFindRecipes::ingredientSearchAfterDiscardedEdits()
{
    Fixture f(FourCurries);
    f.list()->SelectRow(1);
    QCOMPARE(f.selected(), u"シチュー"_qs);
    // An edit in the ingredient pane marks the open recipe changed, so the next search has to ask
    // about saving it.
    f.panes()->memFoodstuff->insertPlainText(u"edit"_qs);
    QVERIFY(f.panes()->IsChanged());
    // The edit is discarded; the recipe found opens unchanged and its
    // colouring does not mark it.
    ModalScript script;
    // The query is asked for before the save question. Answering No drops the edit and the search
    // moves on.
    script.on(findBox(u"材料名を入力してください"_qs), answer(u"玉ねぎ"_qs));
    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::No));
    f.trigger(u"miSearchMaterialName"_qs);
    QTRY_VERIFY(script.finished());
    QCOMPARE(f.selected(), u"ハヤシ"_qs);
    QCOMPARE(Coloured(f.panes()->memFoodstuff), (QStringList{u"玉ねぎ=#ff0000"_qs}));
    QVERIFY(!f.panes()->IsChanged());

    // Cancel keeps the changed recipe and the search waits at that row.
    f.panes()->memFoodstuff->insertPlainText(u"edit"_qs);
    script.on(findBox(u"材料名を入力してください"_qs, u"玉ねぎ"_qs), answer(u"牛乳"_qs));
    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::Cancel));
    f.trigger(u"miSearchMaterialName"_qs);
    QTRY_VERIFY(script.finished());
    QCOMPARE(f.selected(), u"ハヤシ"_qs);
    QVERIFY(f.panes()->IsChanged());
    QCOMPARE(f.finder()->fMaterialsFindIndex, 1);
    QVERIFY(script.problems.isEmpty());
}

void TestFindRecipes::ingredientSearchColouringIsNoEdit()
{
    // Undo right after the search finds nothing to undo: the colours are
    // not an edit, and the recipe stays unchanged.
    Fixture f(FourCurries);
    ModalScript script;
    script.on(findBox(u"材料名を入力してください"_qs), answer(u"卵"_qs));
    f.trigger(u"miSearchMaterialName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.selected(), u"カレー"_qs);
    for (QTextEdit *pane : {f.panes()->memFoodstuff, f.panes()->MemoHow}) {
        QVERIFY(!pane->document()->isUndoAvailable());
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f.panes()->IsChanged());
    }
    // After Ctrl+Z in both panes, the red mark on the ingredient is still there.
    QCOMPARE(Coloured(f.panes()->memFoodstuff), QStringList{u"玉子=#ff0000"_qs});
}

void TestFindRecipes::searchesSeeWhatWasSaved()
{
    // A save brings the recipe's catalogue entry up to date: the searches,
    // the photo column and the thumbnails see the new ingredients and photo
    // at once, and the recipe stays open as it was.
    Fixture f(FourCurries);
    // The thumbnail panel is opened before the save so its count can be seen to go from 0 to 1.
    f.trigger(u"miThumbnail"_qs);
    TThumbnailPanel *thumbs = f.tools()->thumbnails;
    QCOMPARE(thumbs->fTotalPictureCount, 0);
    QVERIFY(f.list()->SelectRow(1));
    QCOMPARE(f.selected(), u"シチュー"_qs);
    QTextEdit *food = f.panes()->memFoodstuff;
    food->moveCursor(QTextCursor::End);
    // Appending at the end keeps the existing ingredient line first, which gives the stored text
    // checked below.
    food->insertPlainText(u"ローリエ 1枚"_qs);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The picture goes through the system clipboard, and Paste2 takes it from there into the
    // recipe; the later checks read it as the recipe's photo.
    QApplication::clipboard()->setImage(picture);
    f.trigger(u"Paste2"_qs);
    f.trigger(u"miRecipeSave"_qs);
    QVERIFY(!f.panes()->IsChanged());

    // The catalogue item now holds the saved ingredients with CR LF line ends and the photo mark.
    // Row 1's fourth column shows the same mark.
    const TCookItem &item = f.main()->m_CookItems.at(f.list()->SelectedIndex());
    QCOMPARE(item.Zairyo, u"牛乳\r\nローリエ 1枚\r\n"_qs);
    QCOMPARE(item.ExistStr, u"○"_qs);
    QAbstractItemModel *rows = f.list()->CookListView->reportView()->model();
    QCOMPARE(rows->data(rows->index(1, 3)).toString(), u"○"_qs);
    QCOMPARE(thumbs->fTotalPictureCount, 1);
    QCOMPARE(f.selected(), u"シチュー"_qs);
    // Undo history survives the save, showing the editor was not reloaded.
    QVERIFY(food->document()->isUndoAvailable());

    ModalScript script;
    script.on(findBox(u"材料名を入力してください"_qs), answer(u"ローリエ"_qs));
    f.trigger(u"miSearchMaterialName"_qs);
    QVERIFY(script.finished());
    QCOMPARE(f.selected(), u"シチュー"_qs);
    // The refinement box sees the new ingredient as well and lists only this recipe.
    f.box()->setEditText(u"ローリエ"_qs);
    QTest::mouseClick(f.main()->btnSearchRefinement, Qt::LeftButton);
    QCOMPARE(f.listed(), QStringList{u"シチュー"_qs});
    QVERIFY(script.problems.isEmpty());
}

void TestFindRecipes::refinementThroughTheBox()
{
    Fixture f(FourCurries);
    QComboBox *box = f.box();
    // Before any focus, the box shows placeholder text in a colour that is not black.
    QCOMPARE(box->currentText(), u"材料で絞り込み検索"_qs);
    const QColor grey = box->lineEdit()->palette().color(QPalette::Text);
    QVERIFY(grey != QColor(Qt::black));

    // Focus empties the placeholder; typing and Enter refine the list.
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->currentText(), QString());
    // Typed text turns the box's text black.
    typeText(box, u"たまご しお"_qs);
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    // The cursor is set at 3 before Enter and checked afterwards: the search keeps it where it was
    // and selects nothing.
    box->lineEdit()->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.listed(), (QStringList{u"カレー"_qs, u"ドライカレー"_qs}));
    // Status panel 0 reads shown count over total, here 2 of the 4 recipes.
    QCOMPARE(f.main()->StatusPanels.at(0)->text(), u"表示数 : 2 / 4"_qs);
    // The progress window got its label during the search and is hidden again once the search
    // ends.
    QCOMPARE(f.main()->progressForm()->label(), u"検索中..."_qs);
    QVERIFY(!f.main()->progressForm()->isVisible());
    QCOMPARE(box->currentText(), u"たまご しお"_qs);
    QCOMPARE(box->lineEdit()->cursorPosition(), 3);
    QVERIFY(!box->lineEdit()->hasSelectedText());
    // The query becomes the first history entry and the drop-down's only item.
    QCOMPARE(f.main()->fFind_CareerList.entries, QStringList{u"たまご しお"_qs});
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), u"たまご しお"_qs);

    // The button does the same with the text as it stands.
    box->setEditText(u"玉ねぎ"_qs);
    QTest::mouseClick(f.main()->btnSearchRefinement, Qt::LeftButton);
    QCOMPARE(f.listed(), QStringList{u"ハヤシ"_qs});
    // Newer queries go first in the history.
    QCOMPARE(f.main()->fFind_CareerList.entries, (QStringList{u"玉ねぎ"_qs, u"たまご しお"_qs}));

    // Picking from the drop-down only fills the box.
    box->showPopup();
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    QAbstractItemView *view = box->view();
    view->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(box->currentText(), u"たまご しお"_qs);
    QCOMPARE(f.listed(), QStringList{u"ハヤシ"_qs});
    // A refresh shows everything again; the box keeps its text.
    f.trigger(u"miUpdate"_qs);
    QCOMPARE(f.listed().size(), 4);
    QCOMPARE(box->currentText(), u"たまご しお"_qs);
}

void TestFindRecipes::refinementPlaceholderAndHistoryFile()
{
    Fixture f(FourCurries);
    QComboBox *box = f.box();
    box->setFocus(Qt::TabFocusReason);
    typeText(box, u"塩"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.listed().size(), 2);

    // Blanks only: leaving the box puts the placeholder back, greyed.
    // (The offscreen platform leaves no window active once the progress
    // window has gone.)
    f.activate();
    box->setEditText(u"  "_qs);
    f.list()->CookListView->reportView()->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->currentText(), u"材料で絞り込み検索"_qs);
    // The grey is the system grey-text colour converted to a QColor.
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Text), ToQColor(clGrayText));
    // An ideographic blank is text.
    box->setFocus(Qt::TabFocusReason);
    box->setEditText(u"　"_qs);
    f.list()->CookListView->reportView()->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->currentText(), u"　"_qs);
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    box->setFocus(Qt::TabFocusReason);
    // Emptying the box and leaving it restores the placeholder, so the click below searches with
    // the placeholder text itself.
    box->setEditText(QString());
    f.list()->CookListView->reportView()->setFocus(Qt::TabFocusReason);

    // The placeholder as query shows everything and goes into the history.
    QTest::mouseClick(f.main()->btnSearchRefinement, Qt::LeftButton);
    QCOMPARE(f.listed().size(), 4);
    QCOMPARE(f.main()->fFind_CareerList.entries, (QStringList{u"材料で絞り込み検索"_qs, u"塩"_qs}));
    // History is written when the program closes: in code page 932, newest first, CR LF after each
    // line.
    QVERIFY(f.run->closeAndFinish());
    QCOMPARE(TProgramFolder::readBytes(f.folder.file(u"FindCareer.dat"_qs)),
             TextCodec::encodeCp932(u"材料で絞り込み検索\r\n塩\r\n"_qs));
}

void TestFindRecipes::refinementAsksBeforeDroppingEdits()
{
    Fixture f(FourCurries);
    // Row 0 is the first recipe. The edit and the query are both in place before the button is
    // pressed.
    f.list()->SelectRow(0);
    f.panes()->memFoodstuff->insertPlainText(u"edit"_qs);
    f.box()->setEditText(u"牛乳"_qs);
    ModalScript script;
    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::Cancel));
    f.main()->btnSearchRefinement->click();
    QTRY_VERIFY(script.finished());
    // Nothing happened: the recipe stays open and changed.
    QCOMPARE(f.listed().size(), 4);
    QCOMPARE(f.selected(), u"カレー"_qs);
    QVERIFY(f.panes()->IsChanged());
    // Not even the history records the query.
    QVERIFY(f.main()->fFind_CareerList.entries.isEmpty());

    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::Yes));
    f.main()->btnSearchRefinement->click();
    QTRY_VERIFY(script.finished());
    QCOMPARE(f.listed(), QStringList{u"シチュー"_qs});
    // Yes saves the edit to the recipe's ingredient file before the list is narrowed.
    QVERIFY(TProgramFolder::readBytes(f.folder.cookDir() + u"/カレー/材料.txt"_qs).contains("edit"));
    QVERIFY(script.problems.isEmpty());
}

void TestFindRecipes::historyFileWithByteOrderMark()
{
    Fixture f([](TProgramFolder &folder) {
        FourCurries(folder);
        // A UTF-8 history with a byte order mark, unlike the code page 932 file the program writes
        // when it starts without one.
        TProgramFolder::writeBytes(folder.file(u"FindCareer.dat"_qs),
                                   QByteArray("\xEF\xBB\xBF") + u"tomato\r\n卵\r\n"_qs.toUtf8());
    });
    QComboBox *box = f.box();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), u"tomato"_qs);
    // Loading fills the drop-down with the entries but leaves the placeholder showing.
    QCOMPARE(box->currentText(), u"材料で絞り込み検索"_qs);
    box->setEditText(u"Tomato"_qs);
    f.main()->btnSearchRefinement->click();
    // Tomato replaces tomato: an entry that differs from the new query only in case is dropped, so
    // two entries remain.
    QCOMPARE(f.main()->fFind_CareerList.entries, (QStringList{u"Tomato"_qs, u"卵"_qs}));
    QVERIFY(f.run->closeAndFinish());
    // On close, the file keeps the mark and the UTF-8 encoding it was read with.
    QCOMPARE(TProgramFolder::readBytes(f.folder.file(u"FindCareer.dat"_qs)),
             QByteArray("\xEF\xBB\xBF") + u"Tomato\r\n卵\r\n"_qs.toUtf8());
}

void TestFindRecipes::historyKeepsOneLinePerQuery()
{
    Fixture f(FourCurries);
    QComboBox *box = f.box();
    box->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(u"卵\n塩"_qs);
    // Pasting two-line text puts a line break into the box's text.
    QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->currentText().contains(u'\n'));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.listed(), (QStringList{u"カレー"_qs, u"ドライカレー"_qs}));
    // Searching with the box emptied shows everything and adds no entry.
    f.activate();
    box->setFocus(Qt::TabFocusReason);
    box->setEditText(QString());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.listed().size(), 4);
    QCOMPARE(box->count(), 1);
    QVERIFY(f.run->closeAndFinish());
    // The line break is stored as a blank, so the entry takes one line of the file; the empty
    // search adds nothing.
    QCOMPARE(TProgramFolder::readBytes(f.folder.file(u"FindCareer.dat"_qs)), TextCodec::encodeCp932(u"卵 塩\r\n"_qs));
}

void TestFindRecipes::sidePanelsFromTheMenu()
{
    Fixture f([](TProgramFolder &folder) {
        FourCurries(folder);
        QImage photo(160, 120, QImage::Format_RGB32);
        photo.fill(Qt::yellow);
        // Two recipes get a photo and a calorie value of 80 before the program starts, so both
        // panels have something to show.
        QVERIFY(photo.save(folder.cookDir() + u"/ハヤシ/写真.jpg"_qs, "JPEG"));
        QVERIFY(photo.save(folder.cookDir() + u"/カレー/写真.jpg"_qs, "JPEG"));
        for (const QString &name : {u"カレー"_qs, u"ハヤシ"_qs})
            TProgramFolder::writeBytes(folder.cookDir() + u'/' + name + u"/Status.txt"_qs, "Calorie=80\r\n");
    });
    TThumbnailPanel *thumbs = f.tools()->thumbnails;
    TClassificationPanel *tree = f.tools()->classification;
    // The two actions' checked states are compared with the panels' visibility.
    QAction *s1 = f.main()->action(u"miThumbnail"_qs);
    QAction *a2 = f.main()->action(u"miClassification"_qs);
    QVERIFY(!thumbs->isVisible() && !tree->isVisible());

    f.trigger(u"miThumbnail"_qs);
    QVERIFY(thumbs->isVisible());
    QVERIFY(s1->isChecked());
    // Panel6 shows the thumbnail count: 2, for the two photos.
    QCOMPARE(thumbs->Panel6->text(), u"ｻﾑﾈｲﾙ数：2"_qs);
    QVERIFY(thumbs->width() >= 102);
    // The thumbnail panel sits left of the list; the tree is then placed between them.
    QVERIFY(thumbs->x() < f.list()->CookListView->x());

    f.trigger(u"miClassification"_qs);
    QVERIFY(tree->isVisible() && a2->isChecked());
    // Both recipes at 80 kcal fall in the 0 to 99 band under the fourth top-level item, shown with
    // a count of 2.
    QCOMPARE(tree->TreeView1->topLevelItem(3)->child(0)->text(0), u"0kcal～99kcal(2)"_qs);
    QVERIFY(thumbs->x() < tree->x() && tree->x() < f.list()->CookListView->x());
    // The tree follows the text size.
    QCOMPARE(tree->TreeView1->font().pointSize(), 9);
    f.trigger(u"miFontSizeMin"_qs);
    // The smallest text size takes the tree's font from 9 to 7 points.
    QCOMPARE(tree->TreeView1->font().pointSize(), 7);

    // A refinement rebuilds both from the list.
    f.box()->setEditText(u"玉ねぎ"_qs);
    f.main()->btnSearchRefinement->click();
    // Only ハヤシ is left, so each panel counts one.
    QCOMPARE(thumbs->Panel6->text(), u"ｻﾑﾈｲﾙ数：1"_qs);
    QCOMPARE(tree->TreeView1->topLevelItem(3)->child(0)->text(0), u"0kcal～99kcal(1)"_qs);

    // The close boxes hide them again and drop the thumbnails.
    QTest::mouseClick(thumbs->Panel5, Qt::LeftButton);
    QVERIFY(!thumbs->isVisible() && !s1->isChecked());
    // Closing the thumbnail panel also removes its images, not just hides them.
    QCOMPARE(thumbs->fTotalPictureCount, 0);
    QVERIFY(thumbs->PaintBox1->findChildren<TThumbnailImage *>().isEmpty());
    QTest::mouseClick(tree->Panel11, Qt::LeftButton);
    QVERIFY(!tree->isVisible() && !a2->isChecked());
}

void TestFindRecipes::gestureRefreshesTheList()
{
    Fixture f(FourCurries);
    // The new recipe is written after the program started, so only a refresh brings the count to
    // 5.
    f.folder.addRecipe(u"ラーメン"_qs);
    QWidget *viewport = f.list()->CookListView->reportView()->viewport();
    // Mouse events go straight to the list's viewport with matching global positions, so no real
    // pointer is needed.
    const QPoint o(100, 150);
    const auto mouse = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    // The gesture: press, move up 60 pixels in 5-pixel steps, then come back down to the start,
    // all with the left button held.
    mouse(QEvent::MouseButtonPress, o, Qt::LeftButton, Qt::LeftButton);
    for (int y = 5; y <= 60; y += 5)
        mouse(QEvent::MouseMove, o - QPoint(0, y), Qt::NoButton, Qt::LeftButton);
    for (int y = 55; y >= 0; y -= 5)
        mouse(QEvent::MouseMove, o - QPoint(0, y), Qt::NoButton, Qt::LeftButton);
    // While the button is still held, status panel 1 names the gesture about to run.
    QCOMPARE(f.main()->StatusPanels.at(1)->text(), u"UD [更新]"_qs);
    mouse(QEvent::MouseButtonRelease, o, Qt::LeftButton, Qt::NoButton);
    // Release runs the refresh: five recipes are listed and the hint is cleared.
    QCOMPARE(f.listed().size(), 5);
    QCOMPARE(f.main()->StatusPanels.at(1)->text(), QString());

    // Not in reference mode.
    f.main()->SetReferenceMode(true);
    f.folder.addRecipe(u"うどん"_qs);
    mouse(QEvent::MouseButtonPress, o, Qt::LeftButton, Qt::LeftButton);
    for (int y = 5; y <= 60; y += 5)
        mouse(QEvent::MouseMove, o - QPoint(0, y), Qt::NoButton, Qt::LeftButton);
    for (int y = 55; y >= 0; y -= 5)
        mouse(QEvent::MouseMove, o - QPoint(0, y), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, o, Qt::LeftButton, Qt::NoButton);
    // The same gesture in reference mode leaves the list at five, though a sixth recipe is on
    // disk.
    QCOMPARE(f.listed().size(), 5);
}

QTEST_MAIN(TestFindRecipes)
#include "tst_findrecipes.moc"
