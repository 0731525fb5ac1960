/*
 * Drives the servings dialog, the shopping-list dialog and their wiring into the main window
 * through Qt Test, checking both on-screen text and files on disk. Most cases build a throwaway
 * program folder with Program and recipeWith. They then install the kitchen with InstallKitchen
 * and a printer that only writes PDF. Modal message boxes are answered by a ModalScript armed
 * before the click that raises them. Injected callbacks such as onPreview, askServings and
 * askFileName stand in for dialogs, so each result can be compared directly.
 */
#include "kitchen/kitchen.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "kitchen/servingsform.h"
#include "kitchen/shoppinglistform.h"
#include "print/pagedprint.h"
#include "recipe/recipepanes.h"
#include "tests/print/pdftext.h"
#include "print/printcommands.h"
#include "tests/recipe/lifefixture.h"
#include "tests/support/program.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Shared ingredient text with counts, grams, a spoon, a bracketed section line and an unmeasured
// line, so scaling can be seen to change only the measured lines.
const QString Nikujaga = u"じゃがいも 3個\n牛肉 200g\n【A】\nしょうゆ 大さじ2\n塩 少々"_qs;

// Top-level captions of the item tree, each followed by its children.
QStringList tree(const QTreeWidget *t)
{
    // Groups and children are read in display order, so one list comparison also checks how the
    // tree is sorted.
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = t->topLevelItem(i);
        out << u"# "_qs + group->text(0);
        // Marking each child by its check state lets a single comparison cover order, text and
        // purchase state together.
        for (int k = 0; k < group->childCount(); ++k)
            out << (group->child(k)->checkState(0) == Qt::Checked ? u"[x] "_qs : u"[ ] "_qs) + group->child(k)->text(0);
    }
    return out;
}

// Returns the first child, in group order, whose caption starts with the prefix, or null when none
// does; a prefix is enough because captions carry the merged amount after the name.
QTreeWidgetItem *itemNamed(const QTreeWidget *t, const QString &prefix)
{
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        for (int k = 0; k < t->topLevelItem(i)->childCount(); ++k)
            if (t->topLevelItem(i)->child(k)->text(0).startsWith(prefix))
                return t->topLevelItem(i)->child(k);
    return nullptr;
}

// Writes one recipe folder under Cook/ with ingredient, method and Status files, all encoded as
// cp932; the ingredient text first passes through TextCodec::toFileText.
void recipeWith(const QString &programDir, const QString &name, const QString &amount, const QString &ingredients)
{
    const QString dir = programDir + u"Cook/"_qs + name + u'/';
    put(dir + u"材料.txt"_qs, cp932(TextCodec::toFileText(ingredients)));
    put(dir + u"方法.txt"_qs, cp932(u"煮る。"_qs));
    // Status lines end in CRLF; applyIsAnUnsavedChange later compares this file byte for byte,
    // expecting only the Amount value to change.
    put(dir + u"Status.txt"_qs, cp932(u"Kind=主菜\r\nAmount="_qs + amount + u"\r\nGroup=和食\r\n"_qs));
}

// Gives the kitchen a printer that calls PrintPaintedPages with no parent widget, passing title,
// PDF path, painter and error through unchanged.
TPagePrinter pdfOnly()
{
    return [](const QString &title, const QString &pdfPath, const TPagePainter &paint, QString *error) {
        return PrintPaintedPages(nullptr, title, pdfPath, paint, error);
    };
}

} // namespace

class TestKitchenForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void servingsLive();
    void servingsWithoutNumber();
    void applyIsAnUnsavedChange();
    void shoppingList();
    void shoppingListOut();
    void wiredIntoTheProgram();
    void savedByTheSelectionGuard();
};

void TestKitchenForms::servingsLive()
{
    TServingsForm form;
    QString previewed, previewedAmount;
    // Records what the preview button hands on, so it can be compared with the scaled pane later.
    form.onPreview = [&](const QString &ingredients, const QString &amount) {
        previewed = ingredients;
        previewedAmount = amount;
    };
    form.SetRecipe(u"肉じゃが"_qs, u"2人分"_qs, Nikujaga, true);
    form.show();
    // 2人分 holds a number, so the original servings field is read-only at 2, and until a target is
    // chosen the scaled text equals the original.
    QVERIFY(form.edtFrom->isReadOnly());
    QCOMPARE(form.edtFrom->value(), 2.0);
    QCOMPARE(form.memScaled->toPlainText(), Nikujaga);

    // Doubling from 2 gives 4 servings: じゃがいも 3個 becomes 6個, 牛肉 200g becomes 400g and 大さじ2 becomes
    // 大さじ4, while 【A】 and 塩 少々 stay; the original pane is untouched.
    click(form.btnDouble);
    QCOMPARE(form.edtTo->value(), 4);
    QCOMPARE(form.memScaled->toPlainText(),
             u"じゃがいも 6個\n牛肉 400g\n【A】\nしょうゆ 大さじ4\n塩 少々"_qs);
    QCOMPARE(form.memOriginal->toPlainText(), Nikujaga);

    // Typed into the spin box, the scaled text follows at once.
    form.edtTo->setFocus();
    form.edtTo->selectAll();
    // Typing 3 over the selection gives factor 3/2 = 1.5: 3個 × 1.5 = 4.5 is written 4と1/2個, and
    // 200g becomes 300g.
    QTest::keyClicks(form.edtTo, u"3"_qs);
    QCOMPARE(form.edtTo->value(), 3);
    QCOMPARE(form.memScaled->toPlainText(),
             u"じゃがいも 4と1/2個\n牛肉 300g\n【A】\nしょうゆ 大さじ3\n塩 少々"_qs);

    // Two halvings from 3 are expected to land on 1 serving, factor 1/2: 3個 gives 1と1/2個 and 牛肉
    // gives 100g.
    click(form.btnHalf);
    click(form.btnHalf);
    QCOMPARE(form.edtTo->value(), 1);
    QCOMPARE(form.memScaled->toPlainText(),
             u"じゃがいも 1と1/2個\n牛肉 100g\n【A】\nしょうゆ 大さじ1\n塩 少々"_qs);

    // Copy and preview both hand over the scaled text; the preview also gets the amount rewritten
    // for 1 serving, and the dialog stays open afterwards.
    click(form.btnCopy);
    QCOMPARE(QApplication::clipboard()->text(), form.memScaled->toPlainText());
    click(form.btnPreview);
    QCOMPARE(previewed, form.memScaled->toPlainText());
    QCOMPARE(previewedAmount, u"1人分"_qs);
    QVERIFY(form.isVisible());
}

void TestKitchenForms::servingsWithoutNumber()
{
    TServingsForm form;
    // たっぷり carries no number, so the original servings are unknown: the field is editable, Apply
    // is off, the amount is kept and the hint asks for the original amount.
    form.SetRecipe(u"おにぎり"_qs, u"たっぷり"_qs, u"ご飯 2合\n塩 少々"_qs, true);
    form.show();
    QVERIFY(!form.edtFrom->isReadOnly());
    QVERIFY(!form.btnApply->isEnabled());
    QCOMPARE(form.ScaledAmount(), u"たっぷり"_qs);
    QCOMPARE(form.memScaled->toPlainText(), u"ご飯 2合\n塩 少々"_qs);
    QVERIFY(form.lblHint->text().contains(u"元の量"_qs));
    form.edtTo->setValue(4);
    // Still unknown: nothing is scaled on a guess.
    QCOMPARE(form.memScaled->toPlainText(), u"ご飯 2合\n塩 少々"_qs);
    // Entering 2 as the original makes the factor 4/2 = 2, so ご飯 2合 becomes 4合, the amount becomes
    // 4人分 and Apply is enabled.
    form.edtFrom->setFocus();
    form.edtFrom->selectAll();
    QTest::keyClicks(form.edtFrom, u"2"_qs);
    QCOMPARE(form.memScaled->toPlainText(), u"ご飯 4合\n塩 少々"_qs);
    QCOMPARE(form.ScaledAmount(), u"4人分"_qs);
    QVERIFY(form.btnApply->isEnabled());
    // A recipe that may not be changed never offers it.
    form.SetRecipe(u"おにぎり"_qs, u"2人分"_qs, u"ご飯 2合"_qs, false);
    QVERIFY(!form.btnApply->isEnabled());
}

void TestKitchenForms::applyIsAnUnsavedChange()
{
    // Two recipes are needed so the last step can move the selection away from the open one.
    Program p([](const QString &dir) {
        recipeWith(dir, u"親子丼"_qs, u"2人前"_qs, u"卵 3個\n鶏もも肉 200g\n砂糖 小さじ3"_qs);
        recipeWith(dir, u"天丼"_qs, u"1人前"_qs, u"えび 2尾"_qs);
    });
    TKitchen *kitchen = InstallKitchen(*p.main, pdfOnly());
    p.select(u"親子丼"_qs);
    QVERIFY(p.main->action(u"S1"_qs)->isEnabled());
    TRecipePanes *panes = p.main->panes();
    const QString status = p.cook(u"親子丼/Status.txt"_qs);
    // The Status.txt bytes are kept to prove that Apply alone writes nothing.
    const QByteArray statusBefore = readAll(status);

    trigger(p, u"miServings");
    TServingsForm *form = kitchen->ServingsForm;
    QVERIFY(form->isVisible());
    QCOMPARE(form->edtTo->value(), 2);
    // Double from 2人前, then Apply: 卵 3→6, 鶏もも肉 200g→400g, and 砂糖 小さじ3 × 2 = 小さじ6 is written as
    // 大さじ2; the amount line in the recipe pane becomes 4人前 and the dialog hides.
    click(form->btnDouble);
    click(form->btnApply);
    QVERIFY(!form->isVisible());
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), u"卵 6個\n鶏もも肉 400g\n砂糖 大さじ2"_qs);
    QVERIFY(panes->IsChanged());
    QVERIFY(TRecipePanes::PaneText(panes->RichEdit1).contains(u"【量】　　　4人前"_qs));
    // Nothing on disk until the user saves.
    QCOMPARE(readAll(status), statusBefore);
    QVERIFY(readAll(p.cook(u"親子丼/材料.txt"_qs)).contains(cp932(u"卵 3個"_qs)));

    // Saving writes both files: Status keeps its other lines with Amount=4人前, the ingredient file
    // gets CRLF line ends, and the catalogue entry's Amount follows.
    trigger(p, u"miRecipeSave");
    QVERIFY(!panes->IsChanged());
    QCOMPARE(readAll(status), cp932(u"Kind=主菜\r\nAmount=4人前\r\nGroup=和食\r\n"_qs));
    QCOMPARE(readAll(p.cook(u"親子丼/材料.txt"_qs)), cp932(u"卵 6個\r\n鶏もも肉 400g\r\n砂糖 大さじ2"_qs));
    QCOMPARE(p.main->m_CookItems.at(p.indexOf(u"親子丼"_qs)).Amount, u"4人前"_qs);

    // Open on one recipe, the dialog closes when another one opens.
    trigger(p, u"S2");
    QVERIFY(form->isVisible());
    // Selecting the other recipe hides the dialog that was visible after S2.
    p.select(u"天丼"_qs);
    QVERIFY(!form->isVisible());
}

void TestKitchenForms::shoppingList()
{
    // Material.dat defines three categories, with たまねぎ and 玉葱 on one line; たまご and 卵, in no listed
    // category, still merge under その他.
    Program p([](const QString &dir) {
        recipeWith(dir, u"親子丼"_qs, u"2人前"_qs, u"たまご 3個\n鶏肉 200g\n玉ねぎ 1/2個\n砂糖 小さじ1"_qs);
        recipeWith(dir, u"肉じゃが"_qs, u"4人分"_qs, Nikujaga + u"\n玉葱 1個\n卵 100g"_qs);
        put(dir + u"Material.dat"_qs, cp932(u"【野菜】\r\nたまねぎ 玉葱\r\nじゃがいも\r\n【肉】\r\n鶏肉\r\n牛肉\r\n【調味料】\r\n砂糖\r\nしょうゆ\r\n"_qs));
    });
    TKitchen *kitchen = InstallKitchen(*p.main, pdfOnly());
    TShoppingListForm *form = kitchen->ShoppingListForm;
    p.select(u"親子丼"_qs);
    int asked = 0;
    // Replaces the servings question: it returns 4 for 親子丼, whose base is 2, so that recipe's
    // factor is 2.
    kitchen->askServings = [&](const QString &name, const QString &amount, int suggested) {
        ++asked;
        // QCOMPARE returns from the enclosing function on failure, so it sits in an inner void
        // lambda and the outer lambda can still return an int.
        [&] {
            QCOMPARE(name, u"親子丼"_qs);
            QCOMPARE(amount, u"2人前"_qs);
            QCOMPARE(suggested, 2);
        }();
        return 4;
    };
    trigger(p, u"B2");
    QCOMPARE(asked, 1);
    QVERIFY(form->isVisible());
    // 肉じゃが is added directly with 2 servings against its base of 4, factor 0.5.
    QVERIFY(kitchen->AddToShoppingList(p.indexOf(u"肉じゃが"_qs), 2));
    QCOMPARE(form->lvRecipes->topLevelItemCount(), 2);
    QCOMPARE(form->lvRecipes->topLevelItem(0)->text(1), u"4人分"_qs);
    // Totals: 玉ねぎ 1/2個 × 2 + 玉葱 1個 × 0.5 = 1と1/2個; じゃがいも 3 × 0.5; 鶏肉 200g × 2; 砂糖 小さじ1 × 2; しょうゆ
    // 大さじ2 × 0.5; たまご 3個 × 2 and 卵 100g × 0.5 sit side by side; unlisted names go under その他 at the
    // end.
    QCOMPARE(tree(form->tvItems),
             (QStringList{u"# 野菜"_qs, u"[ ] 玉ねぎ 1と1/2個"_qs, u"[ ] じゃがいも 1と1/2個"_qs, u"# 肉"_qs,
                          u"[ ] 鶏肉 400g"_qs, u"[ ] 牛肉 100g"_qs, u"# 調味料"_qs, u"[ ] 砂糖 小さじ2"_qs,
                          u"[ ] しょうゆ 大さじ1"_qs, u"# その他"_qs, u"[ ] たまご 6個 + 50g"_qs,
                          u"[ ] 塩 少々"_qs}));

    // A checked item goes to the end and stays checked after a restart.
    QTreeWidgetItem *onion = itemNamed(form->tvItems, u"玉ねぎ"_qs);
    QVERIFY(onion);
    onion->setCheckState(0, Qt::Checked);
    // QTRY_COMPARE polls for the reordering, which may not be done when setCheckState returns.
    QTRY_COMPARE(tree(form->tvItems).constLast(), u"[x] 玉ねぎ 1と1/2個"_qs);
    QCOMPARE(tree(form->tvItems).at(tree(form->tvItems).size() - 2), u"# 購入済み"_qs);

    // A second form on the same program folder loads the saved file, showing that the recipes and
    // the checked item reached disk.
    TShoppingListForm again(p.paths.programDir);
    QVERIFY(again.LoadFiles());
    QCOMPARE(tree(again.tvItems), tree(form->tvItems));
    QCOMPARE(again.lvRecipes->topLevelItemCount(), 2);

    // Removing a recipe takes its lines away.
    form->lvRecipes->setCurrentItem(form->lvRecipes->topLevelItem(1));
    // Removing the second row, 肉じゃが, drops 牛肉, which only it supplied.
    click(form->btnRemove);
    QCOMPARE(form->lvRecipes->topLevelItemCount(), 1);
    QVERIFY(!itemNamed(form->tvItems, u"牛肉"_qs));

    // "クリア" asks first; "いいえ" keeps the list.
    ModalScript no;
    // The script is armed before the click because the question is modal and would block inside
    // click.
    no.on(box(u"買い物リストをクリアしますか？"_qs), press(QMessageBox::No));
    click(form->btnClear);
    QVERIFY(no.finished());
    QCOMPARE(form->lvRecipes->topLevelItemCount(), 1);
    ModalScript yes;
    yes.on(box(u"買い物リストをクリアしますか？"_qs), press(QMessageBox::Yes));
    click(form->btnClear);
    QVERIFY(yes.finished());
    QCOMPARE(form->lvRecipes->topLevelItemCount(), 0);
    QCOMPARE(form->tvItems->topLevelItemCount(), 0);
    // A confirmed clear also rewrites the file on disk with no recipes, not just the view.
    TShoppingList onDisk;
    QVERIFY(onDisk.load(form->filePath()));
    QVERIFY(onDisk.recipes.isEmpty());
}

void TestKitchenForms::shoppingListOut()
{
    QTemporaryDir dir;
    // The form is built on a temporary folder given with a trailing slash, in the same form as
    // programDir elsewhere.
    TShoppingListForm form(dir.path() + u'/');
    form.printPages = pdfOnly();
    // カレー at 4 servings with a base of 2 doubles its lines; 塩 is marked bought through its key
    // before any output is made.
    form.AddRecipe({u"カレー"_qs, 4, 2, {u"にんじん 1本"_qs, u"豚肉 150g"_qs, u"塩 少々"_qs}});
    form.SetItemChecked(TShoppingList::KeyOf(u"塩"_qs), true);
    QString asked;
    // Stands in for the save dialog: it records the suggested name and returns the same file name
    // inside the temporary folder.
    form.askFileName = [&](const QString &, const QString &suggested, const QString &) {
        asked = suggested;
        return dir.filePath(QFileInfo(suggested).fileName());
    };

    form.SaveText();
    QVERIFY(asked.endsWith(u".txt"_qs));
    const QByteArray text = readAll(dir.filePath(u"買い物リスト.txt"_qs));
    // The text file starts with a UTF-8 byte order mark and uses CRLF; the checked 塩 moves to 購入済み
    // with a filled box.
    QVERIFY(text.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(text.mid(3)),
             u"買い物リスト\r\n・カレー (4人分)\r\n\r\n【その他】\r\n□ にんじん 2本\r\n□ 豚肉 300g\r\n\r\n【購入済み】\r\n■ 塩 少々\r\n"_qs);

    click(form.btnCopy);
    // The clipboard gets the list's plainText for the form's categories.
    QCOMPARE(QApplication::clipboard()->text(), form.list().plainText(form.categories()));

    form.SavePdf();
    const QString pdf = dir.filePath(u"買い物リスト.pdf"_qs);
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    const QString words = PdfText(pdf);
    // PdfText returns empty when pdftotext is missing, so the text check is skipped rather than
    // failed.
    if (words.isEmpty())
        QSKIP("pdftotext is not installed");
    QVERIFY2(words.contains(u"豚肉 300g"_qs), qPrintable(words));
    QVERIFY(words.contains(u"購入済み"_qs));
}

void TestKitchenForms::wiredIntoTheProgram()
{
    // Unlike the other cases, this one starts the whole program on a prepared folder and finds the
    // kitchen and print commands by object name, so the real wiring is what gets checked.
    TProgramFolder folder;
    folder.addRecipe(u"肉じゃが"_qs, u"牛肉 200g\r\n"_qs, u"煮る。\r\n"_qs, u"Amount=2人前\r\n"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    TMainForm *main = run.main();
    main->SetCookItems(0);
    auto *kitchen = main->findChild<TKitchen *>(u"Kitchen"_qs);
    auto *commands = main->findChild<TPrintCommands *>(u"PrintCommands"_qs);
    QVERIFY(kitchen && commands);

    // The dialog's preview goes through the print subsystem.
    main->action(u"miServings"_qs)->trigger();
    // With print commands in place, preview opens the standard preview dialog and leaves the
    // servings dialog open.
    click(kitchen->ServingsForm->btnDouble);
    click(kitchen->ServingsForm->btnPreview);
    // QPointer turns null if the dialog is destroyed, so the check also catches a preview that
    // closed itself.
    QPointer<QPrintPreviewDialog> preview = commands->FQRStandardPreview;
    QVERIFY(preview && preview->isVisible());
    QVERIFY(kitchen->ServingsForm->isVisible());
    // The open windows are closed before closeAndFinish checks that the program ends.
    delete preview.data();
    kitchen->ServingsForm->close();

    main->action(u"miShoppingList"_qs)->trigger();
    QVERIFY(kitchen->ShoppingListForm->isVisible());
    kitchen->ShoppingListForm->close();
    QVERIFY(run.closeAndFinish());
}

void TestKitchenForms::savedByTheSelectionGuard()
{
    // Applied, then another row clicked: the question saves the amount and
    // the click still opens the other recipe.
    Program p([](const QString &dir) {
        recipeWith(dir, u"親子丼"_qs, u"2人前"_qs, u"卵 3個"_qs);
        recipeWith(dir, u"天丼"_qs, u"1人前"_qs, u"えび 2尾"_qs);
    });
    TKitchen *kitchen = InstallKitchen(*p.main, pdfOnly());
    p.select(u"親子丼"_qs);
    trigger(p, u"miServings");
    click(kitchen->ServingsForm->btnDouble);
    click(kitchen->ServingsForm->btnApply);
    QVERIFY(p.main->panes()->IsChanged());

    // The row of 天丼 is found by its displayed text and clicked where it is drawn, so the click
    // takes the same path as a user's.
    QTreeView *view = p.main->listPanel()->CookListView->reportView();
    int row = -1;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == u"天丼"_qs)
            row = r;
    QVERIFY(row >= 0);
    ModalScript script;
    // Answering Yes must both save the doubled amount of 親子丼 and still let the selection move to
    // 天丼.
    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::Yes));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    QTRY_VERIFY(script.finished());
    QVERIFY(script.problems.isEmpty());
    QTRY_COMPARE(p.main->panes()->lblRecipeName->text(), u"天丼"_qs);
    QCOMPARE(p.main->SelectedCatalogueIndex(), p.indexOf(u"天丼"_qs));
    QCOMPARE(p.main->m_CookItems.at(p.indexOf(u"親子丼"_qs)).Amount, u"4人前"_qs);
    QVERIFY(readAll(p.cook(u"親子丼/Status.txt"_qs)).contains(cp932(u"Amount=4人前"_qs)));
}

QTEST_MAIN(TestKitchenForms)
#include "tst_kitchenforms.moc"
