#include "app/hintticker.h"
#include "base/inifile.h"
#include "app/mainform.h"
#include "base/progressform.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// A program with three recipes, shown, the first row selected.
struct Fixture {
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
    QTreeView *report() const { return main()->listPanel()->CookListView->reportView(); }
    void clickRow(int row) const
    {
        const QModelIndex index = report()->model()->index(row, 0);
        QTest::mouseClick(report()->viewport(), Qt::LeftButton, {}, report()->visualRect(index).center());
        QCoreApplication::processEvents();
    }
    int selectedRow() const { return main()->listPanel()->CookListView->selectedRow(); }
    QByteArray ingredients(const QString &recipe) const
    {
        return TProgramFolder::readBytes(folder.cookDir() + QLatin1Char('/') + recipe + QStringLiteral("/材料.txt"));
    }

    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> run;
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void selectionFollowsTheList();
    void leavingAChangedRecipe_data();
    void leavingAChangedRecipe();
    void referenceModeAsksNothing();
    void closeGuard_data();
    void closeGuard();
    void saveWithoutSelection();
    void wordWrapKeepsTheChangeMark();
    void smallestTextSize();
    void menuKeysComeFirst();
    void hintTickerShowsEveryHint();
    void progressWindow();
};

void TestMainForm::selectionFollowsTheList()
{
    Fixture f;
    QCOMPARE(f.selectedRow(), -1);
    QVERIFY(!f.main()->action(QStringLiteral("miRecipeDelete"))->isEnabled());
    QVERIFY(f.main()->action(QStringLiteral("miRecipeAdd"))->isEnabled());
    QVERIFY(f.panes()->memFoodstuff->isReadOnly());
    QCOMPARE(f.main()->StatusPanels.at(0)->text(), QStringLiteral("表示数 : 3 / 3"));

    f.clickRow(1);
    QCOMPARE(f.selectedRow(), 1);
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("bbb\n"));
    QVERIFY(!f.panes()->memFoodstuff->isReadOnly());
    for (const char *name : {"miRecipeDelete", "miRecipeRename", "miRecipeSave", "miPrint", "E2", "L1", "miExportSelected"})
        QVERIFY2(f.main()->action(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(f.main()->action(QStringLiteral("miPrint"))->text(), QStringLiteral("【b】の印刷(&P)"));
    QCOMPARE(f.main()->action(QStringLiteral("PrintPreview1"))->text(), QStringLiteral("【b】の印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."));
    QCOMPARE(f.panes()->lblRecipeName->text(), QStringLiteral("b"));

    // A refill without a selection empties the panes and disables the commands.
    f.main()->SetCookItems(-1);
    QCOMPARE(f.main()->action(QStringLiteral("miPrint"))->text(), QStringLiteral("印刷(&P)"));
    QVERIFY(!f.main()->action(QStringLiteral("miRecipeSave"))->isEnabled());
    QVERIFY(f.panes()->pSelectedFolderPath.isEmpty());
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QString());
    QCOMPARE(f.panes()->lblRecipeName->text(), QStringLiteral("-----"));
}

void TestMainForm::leavingAChangedRecipe_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::newRow("cancel keeps the recipe and its edits") << int(QMessageBox::Cancel) << 0 << QByteArray("aaa\r\n");
    QTest::newRow("no discards the edits") << int(QMessageBox::No) << 1 << QByteArray("aaa\r\n");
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
    f.panes()->memFoodstuff->selectAll();
    QTest::keyClicks(f.panes()->memFoodstuff, QStringLiteral("edited"));
    QVERIFY(f.panes()->IsChanged());

    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    f.clickRow(1);
    QTRY_COMPARE(answers.texts, QStringList{QStringLiteral("レシピが変更されています、保存しますか？")});
    QTRY_COMPARE(f.selectedRow(), rowAfter);
    QCOMPARE(f.ingredients(QStringLiteral("a")), fileAfter);
    if (rowAfter == 0) {
        QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("edited"));
        QVERIFY(f.panes()->IsChanged());
        // The current row went back too, so the keyboard starts from it.
        QTRY_COMPARE(f.report()->currentIndex().row(), 0);
        f.panes()->ClearChanged();
    } else {
        QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("bbb\n"));
        QVERIFY(!f.panes()->IsChanged());
    }
}

void TestMainForm::referenceModeAsksNothing()
{
    Fixture f;
    f.main()->action(QStringLiteral("miOnlyView"))->trigger();
    QVERIFY(f.main()->fONLYVIEW_MODE);
    QVERIFY(f.main()->ControlBar1->isHidden());
    QVERIFY(!f.main()->ControlBarSimple->isHidden());
    QVERIFY(f.panes()->Panel8->isHidden());
    f.clickRow(0);
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("edited"));
    TMessageBoxAnswerer answers;
    f.clickRow(2);
    QCOMPARE(f.selectedRow(), 2);
    QVERIFY(answers.texts.isEmpty());
    QCOMPARE(f.ingredients(QStringLiteral("a")), QByteArray("aaa\r\n"));
    // Right clicks show no menu in this mode.
    QCOMPARE(f.panes()->memFoodstuff->contextMenuPolicy(), Qt::NoContextMenu);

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
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("x"));
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    QCOMPARE(f.main()->close(), closed);
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(f.main()->fWhenAppClose, closed);
    QCOMPARE(f.ingredients(QStringLiteral("a")), fileAfter);
    if (!closed)
        f.panes()->ClearChanged();
}

void TestMainForm::saveWithoutSelection()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    f.main()->miSaveClick();
    QCOMPARE(answers.texts, QStringList{QStringLiteral("選択されているレシピがありません")});
}

void TestMainForm::wordWrapKeepsTheChangeMark()
{
    Fixture f;
    f.clickRow(0);
    f.panes()->tbtnWordWrap->click();
    QCOMPARE(f.panes()->memFoodstuff->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!f.panes()->IsChanged());
    f.panes()->memFoodstuff->setPlainText(QStringLiteral("x"));
    f.panes()->tbtnWordWrap->click();
    QCOMPARE(f.panes()->memFoodstuff->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(f.panes()->IsChanged());
    f.panes()->ClearChanged();
}

void TestMainForm::smallestTextSize()
{
    Fixture f;
    f.clickRow(0);
    f.main()->action(QStringLiteral("miFontSizeMin"))->trigger();
    QCOMPARE(f.panes()->memFoodstuff->font().pointSize(), 7);
    QCOMPARE(f.panes()->RichEdit1->font().pointSize(), 7);
    QCOMPARE(f.panes()->lblRecipeName->font().pointSize(), 9);
    QVERIFY(!f.panes()->IsChanged());
    QVERIFY(f.run->closeAndFinish());
    TIniFile ini(f.folder.file(QStringLiteral("UmamiLedger.ini")));
    QCOMPARE(ini.ReadInteger(QStringLiteral("FONT"), QStringLiteral("SIZE"), 0), -2);
}

void TestMainForm::menuKeysComeFirst()
{
    Fixture f;
    int added = 0;
    int deleted = 0;
    f.main()->SetCommand(QStringLiteral("miRecipeAdd"), [&] { ++added; });
    f.main()->SetCommand(QStringLiteral("miRecipeDelete"), [&] { ++deleted; });
    f.main()->activateWindow();
    f.main()->cbSearchRefinement->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(added, 1);
    // Delete is disabled without a selection: the key does nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(deleted, 0);
    // In reference mode the menu row is hidden, yet its keys still work.
    f.main()->SetReferenceMode(true);
    f.clickRow(0);
    f.panes()->memFoodstuff->setFocus();
    QTest::keyClick(f.panes()->memFoodstuff, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(added, 2);
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), QStringLiteral("aaa\n"));
}

void TestMainForm::hintTickerShowsEveryHint()
{
    THintTicker ticker;
    QCOMPARE(ticker.text(), QStringLiteral("■使用上のヒント■"));
    QCOMPARE(ticker.x(), ticker.width());
    int next = 0;
    ticker.setRandom([&](int n) { return next++ % n; });
    QSet<QString> seen;
    for (int i = 0; i < 200000 && seen.size() < 11; ++i) {
        const QString before = ticker.text();
        ticker.tick();
        if (ticker.text() != before) {
            QCOMPARE(ticker.x(), ticker.width());
            seen.insert(ticker.text());
        }
    }
    QCOMPARE(seen.size(), 11);
    QVERIFY(seen.contains(QStringLiteral("料理画像の追加は[画像]欄にドラッグ＆ドロップすることでも追加できます。")));
}

void TestMainForm::progressWindow()
{
    Fixture f;
    TProgressForm *progress = f.main()->progressForm();
    {
        TProgressScope scope(progress, f.main(), QStringLiteral("更新中..."));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->label(), QStringLiteral("更新中..."));
        QCOMPARE(progress->size(), QSize(115, 50));
    }
    QVERIFY(!progress->isVisible());
    // The refresh command shows it and leaves its controls enabled again.
    f.main()->action(QStringLiteral("miUpdate"))->trigger();
    QVERIFY(!progress->isVisible());
    QVERIFY(f.main()->action(QStringLiteral("miUpdate"))->isEnabled());
    QCOMPARE(progress->label(), QStringLiteral("更新中..."));
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
