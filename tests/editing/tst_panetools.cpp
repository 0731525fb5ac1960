// The pane menu's editing commands: copy, paste, digits, alignment and
// which entries the menu offers.
#include "editfixture.h"

#include <QClipboard>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>

class TestPaneTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void menuOrderAndLook();
    void alignEntriesFollowTheIngredientsSelection();
    void alignOnTheSelection();
    void alignRefusals_data();
    void alignRefusals();
    void digitsInThePaneOfTheMenu();
    void copyAndPaste();
};

// Separators are written as "-" so that the whole menu, accelerators included, compares as one
// list.
void TestPaneTools::menuOrderAndLook()
{
    // The lambda fills the fixture's folder: here, one recipe with no text.
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    QStringList order;
    for (QAction *a : f.main()->PanePopupMenu->actions())
        order << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(order, (QStringList{u"コピー(&C)"_qs, u"貼り付け(&P)"_qs, u"-"_qs, u"[数字]全角を半角へ置き換え(&T)"_qs,
                                 u"入力補完(&H)"_qs, u"-"_qs, u"選択されたテキストに画像をリンクする"_qs, u"任意のリンクを削除する"_qs,
                                 u"すべてのリンクを削除する..."_qs, u"-"_qs, u"選択された文字で揃える"_qs,
                                 u"選択された文字で揃えて置き換える"_qs, u"-"_qs, u"分量を変える(&S)..."_qs}));
    // The program's own menu look on all of them and their submenus.
    for (QMenu *menu : {f.main()->PanePopupMenu, f.main()->PicturePopupMenu, f.main()->ListPopupMenu,
                        f.submenu(u"miLinkPicture"_qs), f.submenu(u"miLinkDelete"_qs)})
        QVERIFY2(menu->style()->inherits("TMenuLookStyle"), qPrintable(menu->objectName()));
    // Without a recipe copy, paste and digits are off.
    for (const QString &name : {u"C1"_qs, u"P1"_qs, u"T1"_qs})
        QVERIFY(!f.action(name)->isEnabled());
    // Opening a recipe turns on copy, paste and the digits command.
    f.select(0);
    for (const QString &name : {u"C1"_qs, u"P1"_qs, u"T1"_qs})
        QVERIFY(f.action(name)->isEnabled());
}

// The align entries depend on a selection in the ingredients pane, whichever pane the menu is
// opened on.
void TestPaneTools::alignEntriesFollowTheIngredientsSelection()
{
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs, u"塩:1\r\n砂糖:2"_qs, u"煮る:5分"_qs); });
    f.select(0);
    QTextEdit *food = f.panes()->memFoodstuff;
    QTextEdit *how = f.panes()->MemoHow;
    QVERIFY(f.openPaneMenu(food));
    QVERIFY(!f.action(u"miAlign"_qs)->isEnabled());
    QVERIFY(!f.action(u"miAlignReplace"_qs)->isEnabled());
    // Each command is triggered after the menu has closed, as a click on it would be.
    f.main()->PanePopupMenu->close();

    // A selection in the ingredients counts wherever the menu opens.
    selectRange(food, 1, 2);
    QVERIFY(f.openPaneMenu(how));
    QVERIFY(f.action(u"miAlign"_qs)->isEnabled());
    QVERIFY(f.action(u"miAlignReplace"_qs)->isEnabled());
    f.main()->PanePopupMenu->close();
    f.action(u"miAlign"_qs)->trigger();
    // The stored CRLF comes back as "\n". The first name is one full-width character, two
    // half-width columns, against four for the second, so two spaces line up the colons. The
    // method pane is left alone.
    QCOMPARE(TRecipePanes::PaneText(food), u"塩  :1\n砂糖:2"_qs);
    QCOMPARE(TRecipePanes::PaneText(how), u"煮る:5分"_qs);
    QVERIFY(f.panes()->IsChanged());
}

void TestPaneTools::alignOnTheSelection()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"salt:1\r\nsugar:2\r\nwater\r\n"_qs, u"x"_qs);
    });
    f.select(0);
    QTextEdit *food = f.panes()->memFoodstuff;
    // Text outside the changed lines keeps its colour.
    QTextCursor c(food->document());
    // With one position per line break, 15 to 20 covers the last line, which has no colon and is
    // not changed.
    c.setPosition(15);
    c.setPosition(20, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    c.mergeCharFormat(red);
    selectRange(food, 4, 5);
    QVERIFY(f.openPaneMenu(food));
    f.main()->PanePopupMenu->close();
    f.action(u"miAlignReplace"_qs)->trigger();
    // Each colon is replaced by padding: the first line grows by three characters and the second
    // by two, so the red line moves from 15 to 20. The next check reads its first character there.
    QCOMPARE(TRecipePanes::PaneText(food), u"salt .. 1\nsugar . 2\nwater\n"_qs);
    QCOMPARE(formatAt(food, 20).foreground().color(), QColor(Qt::red));
    // One undo step takes it all back.
    food->undo();
    QCOMPARE(TRecipePanes::PaneText(food), u"salt:1\nsugar:2\nwater\n"_qs);
}

void TestPaneTools::alignRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<QString>("message");
    QTest::newRow("word wrap on") << u"a:1\nbb:2"_qs << 1 << 2 << true
                                  << u"自動改行のオンの状態ではこの機能は使用出来ません。\r\n使用するには自動改行をオフにしてください"_qs;
    // Positions 1 to 5 select four full-width characters.
    QTest::newRow("four full-width") << u"一二三四五\nあ一二三四"_qs << 1 << 5 << false
                                     << u"選択されている文字数が多すぎます。\r\n半角6文字全角3文字までで選択してください。"_qs;
    // Positions 1 to 8 select seven colons.
    QTest::newRow("seven half-width") << u"a:::::::1\nbb:::::::2"_qs << 1 << 8 << false
                                      << u"選択されている文字数が多すぎます。\r\n半角6文字全角3文字までで選択してください。"_qs;
    // Positions 1 to 4 select three characters, which also begin at index 2 of the second line.
    // One full-width character in front in the first line against two in the second gives the two
    // spaces in the expected text.
    QTest::newRow("three full-width pass") << u"一二三四五\nあ一二三四"_qs << 1 << 4 << false << QString();
}

void TestPaneTools::alignRefusals()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, wordWrap);
    QFETCH(QString, message);
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    QTextEdit *food = f.panes()->memFoodstuff;
    // The text is set straight into the pane, bypassing the stored recipe.
    food->setPlainText(text);
    f.panes()->tbtnWordWrap->setChecked(wordWrap);
    selectRange(food, from, to);
    // Any message shown while this object lives is read back from answers.texts.
    TMessageBoxAnswerer answers;
    f.action(u"miAlign"_qs)->trigger();
    if (message.isEmpty()) {
        QVERIFY(answers.texts.isEmpty());
        QCOMPARE(TRecipePanes::PaneText(food), u"一  二三四五\nあ一二三四"_qs);
    } else {
        // QTRY_COMPARE retries until its timeout, so a message shown after trigger returns is
        // still caught. After a refusal the text must be unchanged.
        QTRY_COMPARE(answers.texts, QStringList{message});
        QCOMPARE(TRecipePanes::PaneText(food), text);
    }
}

void TestPaneTools::digitsInThePaneOfTheMenu()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"水２００ｍｌ"_qs, u"１０分\r\n煮る"_qs);
    });
    f.select(0);
    QTextEdit *how = f.panes()->MemoHow;
    QVERIFY(f.openPaneMenu(how));
    f.main()->PanePopupMenu->close();
    // The digits command works on the pane where the menu last opened: the method text changes and
    // the ingredients keep their full-width digits.
    f.action(u"T1"_qs)->trigger();
    QCOMPARE(TRecipePanes::PaneText(how), u"10分\n煮る"_qs);
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), u"水２００ｍｌ"_qs);
    QVERIFY(f.panes()->IsChanged());
}

void TestPaneTools::copyAndPaste()
{
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs, u"牛肉 200g"_qs, u"焼く"_qs); });
    f.select(0);
    QTextEdit *food = f.panes()->memFoodstuff;
    QTextEdit *how = f.panes()->MemoHow;
    // Positions 0 to 2 select the first two characters, the meat's name.
    selectRange(food, 0, 2);
    QVERIFY(f.openPaneMenu(food));
    f.main()->PanePopupMenu->close();
    f.action(u"C1"_qs)->trigger();
    QTRY_COMPARE(QApplication::clipboard()->text(), u"牛肉"_qs);
    // Copying leaves the change mark off.
    QVERIFY(!f.panes()->IsChanged());

    how->moveCursor(QTextCursor::End);
    QVERIFY(f.openPaneMenu(how));
    f.main()->PanePopupMenu->close();
    f.action(u"P1"_qs)->trigger();
    // The change mark is set at once, while the pasted text is waited for.
    QVERIFY(f.panes()->IsChanged());
    QTRY_COMPARE(TRecipePanes::PaneText(how), u"焼く牛肉"_qs);

    // Pasting with nothing to paste still marks the recipe as changed.
    f.panes()->ClearChanged();
    QApplication::clipboard()->clear();
    QVERIFY(f.openPaneMenu(how));
    f.main()->PanePopupMenu->close();
    f.action(u"P1"_qs)->trigger();
    QVERIFY(f.panes()->IsChanged());
}

QTEST_MAIN(TestPaneTools)
#include "tst_panetools.moc"
