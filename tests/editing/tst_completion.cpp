// Ctrl+Space completion in the recipe panes, through the real menu.
#include "editfixture.h"

#include "editing/materialcompletion.h"

#include <QKeyEvent>
#include <QScreen>

namespace {

const QString kMaterial = u"//*********************************************************************//\r\n"
                          u"【野菜】\r\n[た行]\r\nたまねぎ 玉葱\r\nたけのこ_水煮 筍\r\n"
                          u"【肉】\r\nたん&ハツ 牛タン\r\n"_qs;

// Runs `act` on the completion menu once it is open.
void onMenu(const std::function<void(QMenu *)> &act)
{
    // The menu runs its own event loop once the key opens it, so this check must be queued before
    // the key is sent. QTRY_VERIFY then spins events until the popup exists, and only then hands
    // it to `act`.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        act(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    });
}

// The key goes to the pane itself, so each test gives the pane focus first and places the caret
// where the word should end.
void typeCtrlSpace(QTextEdit *pane)
{
    QTest::keyClick(pane, Qt::Key_Space, Qt::ControlModifier);
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs once for the whole class. Each test then builds its own EditFixture, so every test
    // starts from a fresh program folder and a fresh recipe.
    void initTestCase() { SetUpApplication(*qApp); }
    void choosingAnEntryReplacesTheWord();
    void underscoreBecomesABlank();
    void nothingMatchesPutsTheCaretBack();
    void dismissingKeepsTheWordSelected();
    void commentPaneHasNoCompletion();
    void missingFileOffersNothing();
    void longEntryIsCut();
    void secondKeyAndPaneMenu();
};

// Worked case: the text is "牛肉、たま" with the caret at 5, so the word is "たま" starting at 3.
// Choosing "たまねぎ 玉葱" inserts only the text before the blank, "たまねぎ". That gives "牛肉、たまねぎ" with the
// caret at 3 + 4 = 7.
void TestCompletion::choosingAnEntryReplacesTheWord()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs, u"牛肉、たま"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    QStringList captions;
    QColor colour;
    QRect itemRect;
    // The menu callback is registered before the key press at the end, because the key press does
    // not return while the menu is open.
    onMenu([&](QMenu *menu) {
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), u"PopupInputMaterial"_qs);
        for (QAction *a : menu->actions())
            captions << a->text();
        // Each entry carries its category's colour as an action property. For this first category
        // the test expects (0, 128, 0).
        colour = menu->actions().first()->property("menuTextColour").value<QColor>();
        QVERIFY(!menu->actions().first()->icon().isNull());
        // The menu opens at the caret, ten pixels to the right.
        const QPoint caret = pane->viewport()->mapToGlobal(pane->cursorRect().topLeft());
        QCOMPARE(menu->pos().x(), caret.x() + 10);
        itemRect = menu->actionGeometry(menu->actions().first());
        // The entry is chosen by clicking the centre of its item, as a user would.
        QTest::mouseClick(menu, Qt::LeftButton, {}, itemRect.center());
    });
    typeCtrlSpace(pane);
    // The caption is the category's [] label, two blanks, then the whole line from the file.
    QCOMPARE(captions, QStringList{u"[た行]  たまねぎ 玉葱"_qs});
    QCOMPARE(colour, QColor(0, 128, 0));
    QCOMPARE(TRecipePanes::PaneText(pane), u"牛肉、たまねぎ"_qs);
    // After the replacement there is no selection, the caret sits after the inserted text, and the
    // recipe is marked changed.
    QVERIFY(!pane->textCursor().hasSelection());
    QCOMPARE(pane->textCursor().position(), 7);
    QVERIFY(f.panes()->IsChanged());
}

// The caret is placed at 5, right after "たけ" in "1. たけ": the characters "1", ".", blank, "た" and
// "け" come before it.
void TestCompletion::underscoreBecomesABlank()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs, u"x"_qs, u"1. たけ\r\n2. 煮る"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->MemoHow;
    pane->setFocus();
    selectRange(pane, 5, 5);
    QStringList captions;
    onMenu([&](QMenu *menu) {
        for (QAction *a : menu->actions())
            captions << a->text();
        // Down moves onto the only entry and Return chooses it, so the keyboard path is tested as
        // well as the mouse.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    typeCtrlSpace(pane);
    QCOMPARE(captions, QStringList{u"[た行]  たけのこ_水煮 筍"_qs});
    // The chosen line "たけのこ_水煮 筍" gives the text before its blank with the underscore turned into
    // a blank. The CRLF of the recipe reads back as a single "\n".
    QCOMPARE(TRecipePanes::PaneText(pane), u"1. たけのこ 水煮\n2. 煮る"_qs);

    // "&" stays a character, not an accelerator.
    pane->moveCursor(QTextCursor::End);
    // Typing " たん" at the end makes a new word that only the 【肉】 entry matches.
    pane->insertPlainText(u" たん"_qs);
    captions.clear();
    onMenu([&](QMenu *menu) {
        for (QAction *a : menu->actions())
            captions << a->text();
        menu->close();
    });
    typeCtrlSpace(pane);
    // The label of 【野菜】 does not carry into 【肉】.
    QCOMPARE(captions, QStringList{u"  たん&&ハツ 牛タン"_qs});
}

// "タマネギ" is katakana while every entry is hiragana. The word "タマネ" before the caret at 3 therefore
// matches nothing, and the caret must end where it started, with no selection left behind.
void TestCompletion::nothingMatchesPutsTheCaretBack()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs, u"タマネギ"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    selectRange(pane, 3, 3);
    typeCtrlSpace(pane);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(pane->textCursor().position(), 3);
    QVERIFY(!pane->textCursor().hasSelection());
    // The key itself types nothing.
    QCOMPARE(TRecipePanes::PaneText(pane), u"タマネギ"_qs);
    // A failed lookup must not mark the recipe as changed.
    QVERIFY(!f.panes()->IsChanged());
    // With the caret at the start there is no word at all.
    selectRange(pane, 0, 0);
    typeCtrlSpace(pane);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(pane->textCursor().position(), 0);
}

// Escape closes the menu without a choice. The word that was looked up stays selected and the text
// is untouched.
void TestCompletion::dismissingKeepsTheWordSelected()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs, u"塩\r\nたま"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    onMenu([](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    typeCtrlSpace(pane);
    QCOMPARE(pane->textCursor().selectedText(), u"たま"_qs);
    QCOMPARE(TRecipePanes::PaneText(pane), u"塩\nたま"_qs);
}

// The comment pane is filled directly, not from the recipe file. Ctrl+Space there neither opens a
// menu nor selects the word.
void TestCompletion::commentPaneHasNoCompletion()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->RichEditComment;
    pane->setPlainText(u"たま"_qs);
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    typeCtrlSpace(pane);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!pane->textCursor().hasSelection());
}

// No Material.dat is written, so nothing can match.
void TestCompletion::missingFileOffersNothing()
{
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs, u"たま"_qs); });
    f.select(0);
    // A missing file leaves the loaded list empty rather than failing.
    QVERIFY(f.editing()->Completion->fMenuMaterialList.lines().isEmpty());
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    typeCtrlSpace(pane);
    QVERIFY(!QApplication::activePopupWidget());
    // The caret stays at 2, the end of "たま", because no selection was made.
    QCOMPARE(pane->textCursor().position(), 2);
    QVERIFY(!pane->textCursor().hasSelection());
}

// Worked case: "たま" matches both "たまねぎ 玉葱" and the long line, so there are two captions. The file
// has no [] label, so each caption starts with just two blanks.
void TestCompletion::longEntryIsCut()
{
    // One 3,000-character line: the menu stays at the caret, in its colours.
    const QString longLine = u"たまご"_qs + QString(3000, u'x');
    EditFixture f([&](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs),
                                   TextCodec::encodeCp932(QString(u"【野菜】\r\nたまねぎ 玉葱\r\n"_qs + longLine + u"\r\n"_qs)));
        folder.addRecipe(u"r"_qs, u"たま"_qs);
    });
    f.select(0);
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    QStringList captions;
    QRect geometry;
    QImage shown;
    QRect longItem;
    onMenu([&](QMenu *menu) {
        for (QAction *a : menu->actions())
            captions << a->text();
        geometry = menu->geometry();
        longItem = menu->actionGeometry(menu->actions().last());
        shown = menu->grab().toImage();
        menu->close();
    });
    typeCtrlSpace(pane);
    QCOMPARE(captions.size(), 2);
    QVERIFY(captions.last().startsWith(u"  たまごxxx"_qs));
    // The long caption is cut and ends with "…", which keeps the menu within half the screen's
    // width.
    QVERIFY(captions.last().endsWith(u'…'));
    const QRect screen = pane->screen()->availableGeometry();
    QVERIFY2(geometry.width() <= screen.width() / 2, qPrintable(QString::number(geometry.width())));
    const QPoint caret = pane->viewport()->mapToGlobal(pane->cursorRect().topLeft());
    QCOMPARE(geometry.x(), caret.x() + 10);
    // The cut entry is drawn in its category's green.
    int green = 0;
    // This scans the long item's row, skipping its left edge. It counts pixels whose green beats
    // both red and blue by more than 40, so blended glyph edges still count and plain background
    // does not.
    for (int y = longItem.top(); y <= longItem.bottom(); ++y)
        for (int x = longItem.left() + 23; x < longItem.right(); ++x)
        {
            // Smoothed text: green where the glyphs are, whatever their edges.
            const QColor c = shown.pixelColor(x, y);
            green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    // More than 20 clearly green pixels means the cut entry kept its category colour.
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
}

// The recipe's method pane holds "たけ", so the pane menu's completion later offers the "たけのこ" line.
void TestCompletion::secondKeyAndPaneMenu()
{
    EditFixture f([](TProgramFolder &folder) {
        TProgramFolder::writeBytes(folder.file(u"Material.dat"_qs), TextCodec::encodeCp932(kMaterial));
        folder.addRecipe(u"r"_qs, u"牛肉、たま"_qs, u"たけ"_qs);
    });
    f.select(0);
    // Alt+/ (which no input method takes) does what Ctrl+Space does.
    QTextEdit *pane = f.panes()->memFoodstuff;
    pane->setFocus();
    pane->moveCursor(QTextCursor::End);
    onMenu([](QMenu *menu) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(pane, Qt::Key_Slash, Qt::AltModifier);
    QCOMPARE(TRecipePanes::PaneText(pane), u"牛肉、たまねぎ"_qs);

    // The pane menu offers it with that key, on the pane it was opened on.
    QTextEdit *how = f.panes()->MemoHow;
    how->setFocus();
    how->moveCursor(QTextCursor::End);
    // The pane menu is opened on the method pane after giving it focus and putting its caret at
    // the end.
    QMenu *menu = f.openPaneMenu(how);
    QVERIFY(menu);
    QAction *complete = f.action(u"miComplete"_qs);
    QVERIFY(menu->actions().contains(complete));
    // The menu item's caption, its Alt+/ shortcut and its icon are all checked. It is enabled on a
    // pane that has completion.
    QCOMPARE(complete->text(), u"入力補完(&H)"_qs);
    QCOMPARE(complete->shortcut(), QKeySequence(u"Alt+/"_qs));
    QVERIFY(!complete->icon().isNull());
    QVERIFY(complete->isEnabled());
    // The completion menu opens once the pane menu has gone.
    complete->trigger();
    // trigger() must not open the completion menu at once, since onMenu is only scheduled after
    // it. Closing the pane menu lets the deferred completion run. QTRY_COMPARE then spins events
    // until the popup has been read.
    menu->close();
    QStringList captions;
    onMenu([&](QMenu *popup) {
        for (QAction *a : popup->actions())
            captions << a->text();
        popup->close();
    });
    QTRY_COMPARE(captions, QStringList{u"[た行]  たけのこ_水煮 筍"_qs});
    // This waits until the completion popup has gone before the next menu is opened.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Not in the comment pane, which has no completion.
    QVERIFY(f.openPaneMenu(f.panes()->RichEditComment));
    // On the comment pane the same action is disabled, though the pane menu itself still opens.
    QVERIFY(!complete->isEnabled());
    f.main()->PanePopupMenu->close();
}

// QTEST_MAIN builds a full QApplication, which the widgets and menus in these tests need.
QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
