// Creating, renaming and deleting recipes, driven through the real dialogs of a main window on a scratch program folder.
#include "lifefixture.h"

#include "store/iconlists.h"
#include "recipe/photoview.h"
#include "recipe/attributewidgets.h"
#include "recipe/elementform.h"
#include "recipe/iconform.h"
#include "recipe/newform.h"
#include "recipe/newwizardform.h"
#include "store/recipefiles.h"
#include "recipe/recipepanes.h"
#include "tests/support/timeout.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Tests that run the real add, rename, attribute and delete commands. Each slot starts from a
// fresh Program on its own scratch folder.
class TestRecipeLife : public QObject {
    Q_OBJECT
public:
    // The trash folder is computed in main from the temporary HOME, so deleteRecipe can look into
    // it.
    explicit TestRecipeLife(const QString &trash) : m_trash(trash) {}

private Q_SLOTS:
    void wizardCreatesRecipe();
    void createWithoutWizardTrimsName();
    void refusedNames_data();
    void refusedNames();
    void existingFolderIsNeverWrittenInto();
    void unsavedEditsAreAskedFor();
    void noDropsTheEdits_data();
    void noDropsTheEdits();
    void rename_data();
    void rename();
    void refusedRenameAsksNothing();
    void deleteRecipe();
    void deleteRecipeThatIsALink();
    void oneRecipeChangesReadAsARescan();

private:
    // This is where deleted recipes land for this run. deleteRecipe reads from it and then removes
    // it.
    QString m_trash;
};

void TestRecipeLife::wizardCreatesRecipe()
{
    // The photo's bytes are captured as written, so the wizard's copy can be compared byte for
    // byte.
    QByteArray jpeg;
    Program p([&](const QString &dir) {
        userIcon(dir);
        recipe(dir, u"カレー"_qs);
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QVERIFY(photo.save(dir + u"PHOTO.JPG"_qs, "JPEG"));
        jpeg = readAll(dir + u"PHOTO.JPG"_qs);
    });
    TNewWizardForm *wizard = p.life->NewWizardForm;
    TIconForm *picker = p.life->IconForm;
    // The picker has every built-in icon plus the one user icon.
    QCOMPARE(picker->CellCount(), TIconLists::BuiltInCount + 1);
    // Cell 5 ends the first row at x=176 and cell 6 starts the second at y=36. With a 35 px pitch,
    // (176−1)/35 = 5, so there are six cells to a row.
    QCOMPARE(picker->Cell(6)->pos(), QPoint(1, 36));
    QCOMPARE(picker->Cell(5)->pos(), QPoint(176, 1));

    ModalScript script;
    script.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        QCOMPARE(form->windowTitle(), u"料理名入力"_qs);
        // The wizard check box starts checked, so accepting the name leads on to the wizard.
        QVERIFY(form->CheckBoxWizard->isChecked());
        typeText(form->EditRecipeName, u"肉じゃが"_qs);
        QTest::keyClick(form->EditRecipeName, Qt::Key_Return);
    });
    script.on(is<TNewWizardForm>(), [&](QWidget *) {
        QCOMPARE(wizard->windowTitle(), u"新規作成ウィザード(1/4)"_qs);
        QCOMPARE(wizard->lblStepTitle->text(), u"1．材料登録"_qs);
        QCOMPARE(wizard->lblRecipeName->text(), u"肉じゃが"_qs);
        QVERIFY(wizard->btnBack->isHidden());
        typeText(wizard->memFoodstuff, u"じゃがいも"_qs);
        // Return in the memo starts a new line and does not press a button, as the memo text
        // checked after Back shows.
        QTest::keyClick(wizard->memFoodstuff, Qt::Key_Return);
        typeText(wizard->memFoodstuff, u"牛肉 200g"_qs);
        click(wizard->btnNext);
        QCOMPARE(wizard->windowTitle(), u"新規作成ウィザード(2/4)"_qs);
        QCOMPARE(wizard->lblStepPrompt->text(), u"料理作り方を入力してください"_qs);
        QVERIFY(!wizard->btnBack->isHidden());
        // Going back to page 0 keeps the typed ingredients.
        click(wizard->btnBack);
        QCOMPARE(wizard->m_Index, 0);
        QCOMPARE(wizard->memFoodstuff->toPlainText(), u"じゃがいも\n牛肉 200g"_qs);
        click(wizard->btnNext);
        wizard->MemoHow->setPlainText(u"煮る\n"_qs);
        click(wizard->btnNext);
        QCOMPARE(wizard->lblStepTitle->text(), u"3．料理画像登録"_qs);
        click(wizard->btnLoadPicture);
    });
    script.on(is<QFileDialog>(), [&](QWidget *w) {
        auto *chooser = static_cast<QFileDialog *>(w);
        // The chooser offers exactly four name filters.
        QCOMPARE(chooser->nameFilters().size(), 4);
        // Typed as a user would; the capital extension still loads.
        auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(name);
        // The full path is typed into the dialog's own name field, and Return accepts it the way a
        // user would.
        name->setText(p.paths.programDir + u"PHOTO.JPG"_qs);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // This handler matches only once the wizard holds the loaded photo. That is the wizard's next
    // activation after the file dialog closes.
    script.on([&](QWidget *w) { return w == wizard && !wizard->Image1->isEmpty(); }, [&](QWidget *) {
        click(wizard->btnNext);
        QCOMPARE(wizard->windowTitle(), u"新規作成ウィザード(4/4)"_qs);
        QCOMPARE(wizard->btnNext->text(), u"完了"_qs);
        settle();
        // The picker opens 10 to the left of and 12 above the icon box.
        click(wizard->IconBox);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->pos(), wizard->IconBox->mapToGlobal(wizard->IconBox->pos()) + QPoint(-10, -12));
        click(picker->Cell(5));
        QVERIFY(!picker->isVisible());
        QCOMPARE(wizard->IconBox->IndexText(), u"5"_qs);
        SetChoiceText(wizard->cmbGroup, u"1-2"_qs);
        SetChoiceText(wizard->cmbKind, u"和食"_qs);
        QVERIFY(wizard->cmbAmount->findText(u"2人前"_qs) >= 0);
        SetChoiceText(wizard->cmbAmount, u"2人前"_qs);
        // The second dot is refused as it is typed, so the file gets 350.5. The leading letter of
        // "a500" is refused too, so the file gets Price=500.
        typeText(wizard->edtCalorie, u"350.5."_qs);
        typeText(wizard->edtSalt, u"2.5"_qs);
        typeText(wizard->edtPrice, u"a500"_qs);
        wizard->edtWorkTime->setText(u"30分"_qs);
        // The third star, then the first: one star stays lit.
        click(wizard->NiceRow->star(3));
        click(wizard->NiceRow->star(1));
        QCOMPARE(wizard->NiceRow->Rating(), 1);
        // On the last page the button reads "完了", and this click finishes the wizard.
        click(wizard->btnNext);
    });
    trigger(p, u"miRecipeAdd");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());

    const QString dir = p.cook(u"肉じゃが"_qs) + u'/';
    // On disk the memo's line breaks become CR LF, and the text is encoded as CP932.
    QCOMPARE(readAll(dir + u"材料.txt"_qs), cp932(u"じゃがいも\r\n牛肉 200g"_qs));
    QCOMPARE(readAll(dir + u"方法.txt"_qs), cp932(u"煮る\r\n"_qs));
    const QString today = TodayShortDate();
    // The keys come in this fixed order: Icon, Kind, Amount, Calorie, Price, WorkTime, Date,
    // Group, Salt, NiceValue, DifficultValue.
    QCOMPARE(readAll(dir + u"Status.txt"_qs),
             cp932(u"Icon=5\r\nKind=和食\r\nAmount=2人前\r\nCalorie=350.5\r\nPrice=500\r\nWorkTime=30分\r\n"
                   u"Date="_qs + today + u"\r\nGroup=1-2\r\nSalt=2.5\r\nNiceValue=1\r\nDifficultValue=0\r\n"_qs));
    // The photo is the chosen file itself.
    QCOMPARE(readAll(dir + u"写真.jpg"_qs), jpeg);

    const int index = p.indexOf(u"肉じゃが"_qs);
    // The new entry is appended as the last entry of the catalogue.
    QCOMPARE(index, int(p.main->m_CookItems.size()) - 1);
    const TCookItem &item = p.main->m_CookItems.at(index);
    QCOMPARE(item.ImageIndex, 5);
    QCOMPARE(item.Kind, u"和食"_qs);
    QCOMPARE(item.SaveDate, today);
    // This recipe has a photo, and its entry reads "○". The recipe made without the wizard below
    // reads "×".
    QCOMPARE(item.ExistStr, u"○"_qs);
    QCOMPARE(item.NiceValue, 1);
    QCOMPARE(item.DifficultValue, 0);
    QVERIFY(item.Visible);
    // The new recipe is selected and open.
    QCOMPARE(p.main->SelectedCatalogueIndex(), index);
    QCOMPARE(p.main->panes()->pSelectedFolderPath, dir);
    QCOMPARE(TRecipePanes::PaneText(p.main->panes()->MemoHow), u"煮る\n"_qs);
    QVERIFY(!p.main->panes()->IsChanged());

    // A user icon is written with its file name; the next showing starts empty.
    ModalScript second;
    second.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        // The name field starts empty on the next showing, and so does every page of the wizard.
        QVERIFY(form->EditRecipeName->text().isEmpty());
        form->EditRecipeName->setText(u"焼き魚"_qs);
        click(form->Button1);
    });
    second.on(is<TNewWizardForm>(), [&](QWidget *) {
        QCOMPARE(wizard->m_Index, 0);
        QVERIFY(wizard->memFoodstuff->toPlainText().isEmpty());
        QVERIFY(wizard->Image1->isEmpty());
        QCOMPARE(wizard->IconBox->IndexText(), u"-1"_qs);
        QCOMPARE(wizard->NiceRow->Rating(), 0);
        // Two clicks reach the picture page, index 2.
        click(wizard->btnNext);
        click(wizard->btnNext);
        // A bitmap from the clipboard; deleting it and pasting again.
        QImage copied(20, 10, QImage::Format_RGB32);
        copied.fill(Qt::green);
        QApplication::clipboard()->setImage(copied);
        click(wizard->btnPastePicture);
        QVERIFY(!wizard->Image1->isEmpty());
        // Deleting empties the picture, and the paste after it must load the clipboard image
        // again.
        click(wizard->btnDeletePicture);
        QVERIFY(wizard->Image1->isEmpty());
        click(wizard->btnPastePicture);
        click(wizard->btnNext);
        wizard->IconBoxClick();
        click(picker->Cell(TIconLists::BuiltInCount));
        click(wizard->btnNext);
    });
    trigger(p, u"miRecipeAdd");
    QVERIFY2(second.problems.isEmpty(), qPrintable(second.problems.join(u"; ")));
    QVERIFY(second.finished());
    // Empty fields give no lines. The user icon adds ImageFileName after the ratings.
    QCOMPARE(readAll(p.cook(u"焼き魚/Status.txt"_qs)),
             cp932(u"Icon=33\r\nDate="_qs + today
                   + u"\r\nNiceValue=0\r\nDifficultValue=0\r\nImageFileName=User.bmp\r\n"_qs));
    // An empty ingredients memo still gives a file, but one of zero bytes.
    QCOMPARE(readAll(p.cook(u"焼き魚/材料.txt"_qs)), QByteArray());
    QImage written;
    QVERIFY(written.loadFromData(readAll(p.cook(u"焼き魚/写真.jpg"_qs)), "JPEG"));
    // The pasted bitmap is saved as JPEG at its own 20×10 size.
    QCOMPARE(written.size(), QSize(20, 10));

    // "キャンセル" in the wizard makes nothing.
    const qsizetype count = p.main->m_CookItems.size();
    ModalScript cancel;
    cancel.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        form->EditRecipeName->setText(u"没"_qs);
        click(form->Button1);
    });
    cancel.on(is<TNewWizardForm>(), [&](QWidget *) {
        wizard->memFoodstuff->setPlainText(u"x"_qs);
        click(wizard->btnCancel);
    });
    // The tool button opens the same name dialog as the menu command.
    trigger(p, u"ToolButtonAdd");
    QVERIFY2(cancel.problems.isEmpty(), qPrintable(cancel.problems.join(u"; ")));
    QVERIFY(cancel.finished());
    QVERIFY(!QFileInfo::exists(p.cook(u"没"_qs)));
    QCOMPARE(p.main->m_CookItems.size(), count);
}

void TestRecipeLife::createWithoutWizardTrimsName()
{
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    ModalScript script;
    script.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        // Unchecked, the name dialog creates the recipe directly, without the wizard.
        click(form->CheckBoxWizard);
        QVERIFY(!form->CheckBoxWizard->isChecked());
        // Blanks and control characters go, a full-width blank stays.
        form->EditRecipeName->setText(u"\t 親子丼\u3000 "_qs);
        click(form->Button1);
    });
    trigger(p, u"miRecipeAdd");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());

    // The tab and the ASCII spaces are trimmed away, but the ideographic space U+3000 stays part
    // of the name.
    const QString name = u"親子丼\u3000"_qs;
    const QString dir = p.cook(name) + u'/';
    // Without the wizard, Status.txt holds only the Date line, and both text files are empty.
    QCOMPARE(readAll(dir + u"Status.txt"_qs), cp932(u"Date="_qs + TodayShortDate() + u"\r\n"_qs));
    QCOMPARE(readAll(dir + u"材料.txt"_qs), QByteArray());
    QCOMPARE(readAll(dir + u"方法.txt"_qs), QByteArray());
    // The folder holds exactly these three files, hidden ones included.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);
    const int index = p.indexOf(name);
    QVERIFY(index >= 0);
    const TCookItem &item = p.main->m_CookItems.at(index);
    // Keys missing from Status.txt read as −1 in the catalogue.
    QCOMPARE(item.ImageIndex, -1);
    QCOMPARE(item.NiceValue, -1);
    QCOMPARE(item.DifficultValue, -1);
    QCOMPARE(item.ExistStr, u"×"_qs);
    QCOMPARE(item.SaveDate, TodayShortDate());
    QCOMPARE(p.main->SelectedCatalogueIndex(), index);

    // The check box keeps its state for the next recipe.
    ModalScript again;
    again.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        QVERIFY(!form->CheckBoxWizard->isChecked());
        // Button2 closes the dialog. The test only checks that the check box kept its unchecked
        // state.
        click(form->Button2);
    });
    // Ctrl+N in the main window opens the name dialog as well.
    shortcut(p, Qt::Key_N);
    QVERIFY2(again.problems.isEmpty(), qPrintable(again.problems.join(u"; ")));
    QVERIFY(again.finished());
}

void TestRecipeLife::refusedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    const QString empty = u"料理名称を入力してください。"_qs;
    const QString exists = u"既に存在する料理名です。"_qs;
    const QString bad = u"料理名に使用できない文字が含まれています。"_qs;
    QTest::newRow("empty") << QString() << empty;
    QTest::newRow("blanks only") << u" \t "_qs << empty;
    QTest::newRow("existing") << u"カレー"_qs << exists;
    // "stew" is refused because "Stew" exists, so the comparison ignores letter case.
    QTest::newRow("existing, other case") << u"stew"_qs << exists;
    // A plain file in the recipe folder takes the name as surely as a recipe folder does.
    QTest::newRow("existing plain file") << u"memo.txt"_qs << exists;
    QTest::newRow("separator") << u"../escape"_qs << bad;
    QTest::newRow("backslash") << u"a\\b"_qs << bad;
    QTest::newRow("dot") << u"."_qs << bad;
    QTest::newRow("dot dot") << u".."_qs << bad;
    QTest::newRow("hidden") << u".secret"_qs << bad;
    QTest::newRow("nul") << u"a\0b"_qs << bad;
    // A line break or a tab would split the name in every line-based text.
    QTest::newRow("tab inside") << u"卵\t焼き"_qs << bad;
    QTest::newRow("line feed inside") << u"卵\n焼き"_qs << bad;
    QTest::newRow("carriage return inside") << u"卵\r焼き"_qs << bad;
    QTest::newRow("delete character") << u"卵\x7f焼き"_qs << bad;
    QTest::newRow("line separator") << u"卵\u2028焼き"_qs << bad;
    // A name of 86 characters is refused as too long.
    QTest::newRow("too long") << QString(86, QChar(u'あ')) << u"料理名が長すぎます。"_qs;
}

void TestRecipeLife::refusedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs);
        recipe(dir, u"Stew"_qs);
        put(dir + u"Cook/memo.txt"_qs, "memo");
    });
    // The listing includes hidden entries, so a refused name cannot leave even a dot-file behind.
    const QStringList before = QDir(p.cook()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const qsizetype items = p.main->m_CookItems.size();
    ModalScript script;
    script.on(is<TNewForm>(), [typed](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        form->EditRecipeName->setText(typed);
        click(form->Button1);
    });
    script.on(box(warning), press(QMessageBox::Ok));
    // The dialog stays open with the focus on the name.
    script.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        QCOMPARE(form->focusWidget(), form->EditRecipeName);
        form->reject();
    });
    trigger(p, u"miRecipeAdd");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    QCOMPARE(QDir(p.cook()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // "../escape" would resolve to a sibling of the recipe folder inside the scratch program
    // folder. Nothing may appear there.
    QVERIFY(!QFileInfo::exists(p.dir.filePath(u"escape"_qs)));
    QCOMPARE(p.main->m_CookItems.size(), items);
}

void TestRecipeLife::existingFolderIsNeverWrittenInto()
{
    // A name that is taken by the time the folder is made: nothing is
    // written into the other recipe and nothing is added.
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs);
        recipe(dir, u"シチュー"_qs);
    });
    p.select(u"シチュー"_qs);
    const QByteArray before = readAll(p.cook(u"カレー/材料.txt"_qs));
    ModalScript script;
    script.on([](QWidget *w) { return qobject_cast<QMessageBox *>(w); }, press(QMessageBox::Ok));
    // This calls CreateEmpty directly with a taken name, which the name dialog would have refused.
    // Any message box it shows is answered OK, and it must return false.
    QVERIFY(!p.life->CreateEmpty(u"カレー"_qs));
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    QCOMPARE(readAll(p.cook(u"カレー/材料.txt"_qs)), before);
    QVERIFY(!QFile::exists(p.cook(u"カレー/Status.txt"_qs)));
    // Both original recipes remain, and nothing is added.
    QCOMPARE(p.main->m_CookItems.size(), 2);
    // The recipe that was open is open again.
    QCOMPARE(p.main->SelectedCatalogueIndex(), p.indexOf(u"シチュー"_qs));
    QCOMPARE(TRecipePanes::PaneText(p.main->panes()->memFoodstuff), u"材料 of シチュー"_qs);
}

void TestRecipeLife::unsavedEditsAreAskedFor()
{
    // A command that reloads the open recipe asks about its edits first.
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    p.main->panes()->memFoodstuff->setPlainText(u"玉ねぎ"_qs);
    QVERIFY(p.main->panes()->IsChanged());
    const QString question = u"レシピが変更されています、保存しますか？"_qs;

    ModalScript cancel;
    // Cancel stops the whole command. The edits stay, the dialog never shows, and no Status.txt is
    // written.
    cancel.on(box(question), press(QMessageBox::Cancel));
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(cancel.problems.isEmpty(), qPrintable(cancel.problems.join(u"; ")));
    QVERIFY(cancel.finished());
    QVERIFY(p.main->panes()->IsChanged());
    QVERIFY(!QFile::exists(p.cook(u"カレー/Status.txt"_qs)));

    ModalScript save;
    // Yes saves the edits first, then the attribute dialog opens and its OK writes Status.txt.
    save.on(box(question), press(QMessageBox::Yes));
    save.on(is<TElementForm>(), [&](QWidget *) { click(p.life->ElementForm->Button1); });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(save.problems.isEmpty(), qPrintable(save.problems.join(u"; ")));
    QVERIFY(save.finished());
    // The saved ingredients are written in CP932 and stay in the pane.
    QCOMPARE(readAll(p.cook(u"カレー/材料.txt"_qs)), cp932(u"玉ねぎ"_qs));
    QCOMPARE(TRecipePanes::PaneText(p.main->panes()->memFoodstuff), u"玉ねぎ"_qs);
    QVERIFY(QFile::exists(p.cook(u"カレー/Status.txt"_qs)));
}

void TestRecipeLife::noDropsTheEdits_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("add, then cancel") << u"miRecipeAdd"_qs;
    QTest::newRow("attributes, then cancel") << u"miRecipeAttrEdit"_qs;
}

void TestRecipeLife::noDropsTheEdits()
{
    // "No" to the save question: the panes show the recipe as it is on
    // disk again, so a later keystroke and save cannot write the edits.
    QFETCH(QString, command);
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs);
        recipe(dir, u"シチュー"_qs);
    });
    p.select(u"カレー"_qs);
    TRecipePanes *panes = p.main->panes();
    panes->memFoodstuff->setPlainText(u"玉ねぎ"_qs);
    panes->RichEditComment->setPlainText(u"下書き"_qs);
    QVERIFY(panes->IsChanged());

    ModalScript script;
    script.on(box(u"レシピが変更されています、保存しますか？"_qs), press(QMessageBox::No));
    // Only the dialog of the command under test gets a handler, and it is rejected.
    if (command == u"miRecipeAdd"_qs)
        script.on(is<TNewForm>(), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    if (command == u"miRecipeAttrEdit"_qs)
        script.on(is<TElementForm>(), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // command.utf16() gives the QString's null-terminated UTF-16 text, cast to the type trigger
    // takes.
    trigger(p, reinterpret_cast<const char16_t *>(command.utf16()));
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());

    // Both panes are read back from disk: the file's ingredients, and an empty comment.
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), u"材料 of カレー"_qs);
    QCOMPARE(TRecipePanes::PaneText(panes->RichEditComment), QString());
    QVERIFY(!panes->IsChanged());
    QCOMPARE(panes->pSelectedFolderPath, p.cook(u"カレー"_qs) + u'/');
    // A new keystroke marks the panes changed. Saving then writes only what the panes show now,
    // never the dropped draft.
    typeText(panes->MemoHow, u"!"_qs);
    QVERIFY(panes->IsChanged());
    p.main->miSaveClick();
    QCOMPARE(readAll(p.cook(u"カレー/材料.txt"_qs)), cp932(u"材料 of カレー"_qs));
    QCOMPARE(readAll(p.cook(u"カレー/コメント.txt"_qs)), QByteArray());
}

void TestRecipeLife::rename_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("warning");
    // The folder's name after the command, which is also the name the entry must be found under.
    QTest::addColumn<QString>("result"); // the folder's name afterwards
    QTest::newRow("new name") << true << u"ハヤシ"_qs << QString() << u"ハヤシ"_qs;
    // Changing only the letter case is allowed and is not taken as a clash with the recipe itself.
    QTest::newRow("letter case only") << true << u"CURRY"_qs << QString() << u"CURRY"_qs;
    const QString taken = u"既に存在する料理名です。"_qs;
    const QString bad = u"料理名に使用できない文字が含まれています。"_qs;
    QTest::newRow("existing name") << true << u"シチュー"_qs << taken << u"Curry"_qs;
    QTest::newRow("existing name, other case") << true << u"しちゅー"_qs << taken << u"Curry"_qs;
    QTest::newRow("a tab inside") << true << u"Curry\tRice"_qs << bad << u"Curry"_qs;
    // An empty answer changes nothing and shows no warning.
    QTest::newRow("empty answer") << true << QString() << QString() << u"Curry"_qs;
    QTest::newRow("cancel") << false << u"ハヤシ"_qs << QString() << u"Curry"_qs;
    QTest::newRow("out of the folder") << true << u"../x"_qs << bad << u"Curry"_qs;
}

void TestRecipeLife::rename()
{
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    QFETCH(QString, warning);
    QFETCH(QString, result);
    Program p([](const QString &dir) {
        recipe(dir, u"Curry"_qs);
        recipe(dir, u"シチュー"_qs);
        // Both spellings exist as folders, so either answer names a taken recipe.
        recipe(dir, u"しちゅー"_qs);
    });
    p.select(u"Curry"_qs);
    const int index = p.indexOf(u"Curry"_qs);
    ModalScript script;
    // The input dialog opens with the current name filled in.
    script.on(is<QInputDialog>(), [&](QWidget *w) {
        auto *input = static_cast<QInputDialog *>(w);
        QCOMPARE(input->windowTitle(), u"料理名"_qs);
        QCOMPARE(input->labelText(), u"変更したい名称を入力して下さい"_qs);
        QCOMPARE(input->textValue(), u"Curry"_qs);
        input->setTextValue(answer);
        if (accept)
            input->accept();
        else
            input->reject();
    });
    if (!warning.isEmpty())
        script.on(box(warning), press(QMessageBox::Ok));
    // Ctrl+R in the main window opens the rename prompt.
    shortcut(p, Qt::Key_R);
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());

    // The entry stands where a scan lists the new name.
    QCOMPARE(captions(p.main->m_CookItems), captions(rescan(p)));
    // The entry's Zairyo holds the file's text with a CR LF after it.
    QCOMPARE(p.main->m_CookItems.at(p.indexOf(result)).Zairyo, u"材料 of Curry\r\n"_qs);
    QCOMPARE(readAll(p.cook(result) + u"/材料.txt"_qs), cp932(u"材料 of Curry"_qs));
    QCOMPARE(readAll(p.cook(u"シチュー/材料.txt"_qs)), cp932(u"材料 of シチュー"_qs));
    QCOMPARE(readAll(p.cook(u"しちゅー/材料.txt"_qs)), cp932(u"材料 of しちゅー"_qs));
    // There are still three folders, whatever the answer was.
    QCOMPARE(QDir(p.cook()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    // When the name is kept, the selection stays on the old index.
    QCOMPARE(p.main->SelectedCatalogueIndex(), result == u"Curry"_qs ? index : p.indexOf(result));
    QCOMPARE(p.main->panes()->pSelectedFolderPath, p.cook(result) + u'/');
}

void TestRecipeLife::refusedRenameAsksNothing()
{
    // The name is refused before the edits are asked about: they stay in
    // the panes, unsaved and still marked.
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs);
        recipe(dir, u"シチュー"_qs);
    });
    p.select(u"カレー"_qs);
    TRecipePanes *panes = p.main->panes();
    panes->memFoodstuff->setPlainText(u"玉ねぎ"_qs);
    ModalScript script;
    script.on(is<QInputDialog>(), [](QWidget *w) {
        auto *input = static_cast<QInputDialog *>(w);
        input->setTextValue(u"シチュー"_qs);
        input->accept();
    });
    script.on(box(u"既に存在する料理名です。"_qs), press(QMessageBox::Ok));
    trigger(p, u"miRecipeRename");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    // The edits are neither saved nor dropped, because no save question came before the refusal.
    QVERIFY(panes->IsChanged());
    QCOMPARE(TRecipePanes::PaneText(panes->memFoodstuff), u"玉ねぎ"_qs);
    QCOMPARE(readAll(p.cook(u"カレー/材料.txt"_qs)), cp932(u"材料 of カレー"_qs));
    // This clears the mark before the Program is destroyed.
    panes->ClearChanged();
}

void TestRecipeLife::deleteRecipe()
{
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs, cp932(u"Kind=洋食\r\n"_qs));
        recipe(dir, u"シチュー"_qs);
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(dir + u"Cook/カレー/写真.jpg"_qs, "JPEG"));
        // The recipe also holds a subfolder and two symbolic links that point outside it, to check
        // that deletion follows no link.
        put(dir + u"Cook/カレー/LinkPic/人参.jpg"_qs, "linked");
        put(dir + u"outside/keep.txt"_qs, "outside");
        QVERIFY(QFile::link(dir + u"outside"_qs, dir + u"Cook/カレー/folderlink"_qs));
        QVERIFY(QFile::link(dir + u"outside/keep.txt"_qs, dir + u"Cook/カレー/filelink.txt"_qs));
    });
    p.select(u"カレー"_qs);

    ModalScript no;
    no.on(box(u"カレーを削除してもよろしいですか？"_qs), press(QMessageBox::No));
    trigger(p, u"miRecipeDelete");
    QVERIFY2(no.problems.isEmpty(), qPrintable(no.problems.join(u"; ")));
    QVERIFY(no.finished());
    // After No, all seven entries remain: the three text files, the photo, LinkPic, and both
    // links.
    QCOMPARE(QDir(p.cook(u"カレー"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);

    // There is an unsaved edit, yet the Yes script answers only the delete question. No save
    // question is asked before deleting.
    p.main->panes()->memFoodstuff->insertPlainText(u"edit"_qs);
    QVERIFY(p.main->panes()->IsChanged());
    ModalScript yes;
    yes.on(box(u"カレーを削除してもよろしいですか？"_qs), press(QMessageBox::Yes));
    // Ctrl+D in the main window runs the delete command.
    shortcut(p, Qt::Key_D);
    QVERIFY2(yes.problems.isEmpty(), qPrintable(yes.problems.join(u"; ")));
    QVERIFY(yes.finished());

    QVERIFY(!QFileInfo::exists(p.cook(u"カレー"_qs)));
    // The file behind the links is left untouched.
    QCOMPARE(readAll(p.paths.programDir + u"outside/keep.txt"_qs), QByteArray("outside"));
    // The recipe goes to the trash of the temporary HOME, not out of existence. Its linked picture
    // is found under the trash's "files" folder.
    QCOMPARE(readAll(m_trash + u"/files/LinkPic/人参.jpg"_qs), QByteArray("linked"));
    QCOMPARE(captions(p.main->m_CookItems), QStringList{u"シチュー"_qs});
    // After deletion nothing is selected, and the panes hold no recipe.
    QCOMPARE(p.main->SelectedCatalogueIndex(), -1);
    QVERIFY(p.main->panes()->pSelectedFolderPath.isEmpty());
    QVERIFY(!p.main->panes()->IsChanged());
    // The trash is emptied so that later tests start without leftovers.
    QDir(m_trash).removeRecursively();
}

void TestRecipeLife::deleteRecipeThatIsALink()
{
    Program p([](const QString &dir) {
        recipe(dir, u"elsewhere"_qs);
        QVERIFY(QDir().rename(dir + u"Cook/elsewhere"_qs, dir + u"elsewhere"_qs));
        // Here the recipe folder itself is a symbolic link to a folder outside the recipe folder.
        QVERIFY(QFile::link(dir + u"elsewhere"_qs, dir + u"Cook/リンク"_qs));
    });
    p.select(u"リンク"_qs);
    QCOMPARE(TRecipePanes::PaneText(p.main->panes()->memFoodstuff), u"材料 of elsewhere"_qs);
    ModalScript yes;
    yes.on(box(u"リンクを削除してもよろしいですか？"_qs), press(QMessageBox::Yes));
    // "D2" runs the same delete command as miRecipeDelete.
    trigger(p, u"D2");
    QVERIFY2(yes.problems.isEmpty(), qPrintable(yes.problems.join(u"; ")));
    QVERIFY(yes.finished());
    // Only the link is removed. The folder it pointed to keeps its files.
    QVERIFY(!QFileInfo(p.cook(u"リンク"_qs)).isSymLink());
    QCOMPARE(readAll(p.paths.programDir + u"elsewhere/材料.txt"_qs), cp932(u"材料 of elsewhere"_qs));
    QVERIFY(p.main->m_CookItems.isEmpty());
}

// Create, rename, attributes and delete each patch one entry: afterwards the
// catalogue reads as a full rescan gives it, and the list keeps its sort.
void TestRecipeLife::oneRecipeChangesReadAsARescan()
{
    Program p([](const QString &dir) {
        recipe(dir, u"Curry"_qs, cp932(u"Calorie=700\r\nDate=2024/01/02\r\n"_qs));
        recipe(dir, u"シチュー"_qs, cp932(u"Calorie=300\r\n"_qs));
        recipe(dir, u"サラダ"_qs, cp932(u"Calorie=90\r\nKind=副菜\r\n"_qs));
        recipe(dir, u"beef"_qs, cp932(u"Calorie=500\r\n"_qs));
    });
    TRecipeListPanel *list = p.main->listPanel();
    // Sorted by calories, highest first.
    int calorieColumn = -1;
    // The calorie column is switched on before it is counted. "shown" counts only the columns in
    // use, so calorieColumn is its place among the visible columns.
    for (int c = 0, shown = 0; c < list->fColumnDatas.size(); ++c) {
        TColumnData &data = list->fColumnDatas[c];
        if (data.Caption == u"カロリー"_qs) {
            data.Use = true;
            calorieColumn = shown;
        }
        shown += data.Use ? 1 : 0;
    }
    list->BuildListColumns();
    // This rebuilds the list rows for the new set of columns.
    list->SetCookItems(-1);
    QVERIFY(calorieColumn >= 0);
    // After two clicks the order is highest first. check() verifies that by reading the row
    // calories in reverse order.
    list->CookListViewColumnClick(calorieColumn);
    list->CookListViewColumnClick(calorieColumn);
    // Rows are mapped back through CatalogueIndexAt. An empty Calorie reads as 0.
    const auto rowCalories = [&] {
        QList<double> out;
        for (int r = 0; r < list->RowCount(); ++r)
            out << p.main->m_CookItems.at(list->CatalogueIndexAt(r)).Calorie.toDouble();
        return out;
    };
    const auto check = [&](const char *step) {
        // Every field of every entry must equal a fresh scan, not just the captions.
        QCOMPARE(describe(p.main->m_CookItems), describe(rescan(p)));
        const QList<double> shown = rowCalories();
        QVERIFY2(std::is_sorted(shown.crbegin(), shown.crend()), step);
        QCOMPARE(list->RowCount(), int(p.main->m_CookItems.size()));
    };

    ModalScript create;
    create.on(is<TNewForm>(), [](QWidget *w) {
        auto *form = static_cast<TNewForm *>(w);
        // Without the wizard, the recipe is created at once with only a Date.
        form->CheckBoxWizard->setChecked(false);
        form->EditRecipeName->setText(u"Donburi"_qs);
        click(form->Button1);
    });
    trigger(p, u"miRecipeAdd");
    QVERIFY2(create.problems.isEmpty(), qPrintable(create.problems.join(u"; ")));
    check("create");
    QCOMPARE(p.main->SelectedCatalogueIndex(), p.indexOf(u"Donburi"_qs));

    // "シチュー" at 300 becomes "Aスープ".
    p.select(u"シチュー"_qs);
    ModalScript rename;
    rename.on(is<QInputDialog>(), [](QWidget *w) {
        auto *input = static_cast<QInputDialog *>(w);
        input->setTextValue(u"Aスープ"_qs);
        input->accept();
    });
    trigger(p, u"miRecipeRename");
    QVERIFY2(rename.problems.isEmpty(), qPrintable(rename.problems.join(u"; ")));
    check("rename");
    QCOMPARE(p.main->SelectedCatalogueIndex(), p.indexOf(u"Aスープ"_qs));

    ModalScript attributes;
    attributes.on(is<TElementForm>(), [&](QWidget *) {
        TElementForm *form = p.life->ElementForm;
        // At 1200 it has the highest calories, so it must move to list row 0.
        form->Edit1->setText(u"1200"_qs);
        click(form->Button1);
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(attributes.problems.isEmpty(), qPrintable(attributes.problems.join(u"; ")));
    check("attributes");
    QCOMPARE(list->CatalogueIndexAt(0), p.indexOf(u"Aスープ"_qs));
    QCOMPARE(p.main->SelectedCatalogueIndex(), p.indexOf(u"Aスープ"_qs));

    // Deleting "beef" leaves four entries.
    p.select(u"beef"_qs);
    ModalScript remove;
    remove.on(box(u"beefを削除してもよろしいですか？"_qs), press(QMessageBox::Yes));
    trigger(p, u"miRecipeDelete");
    QVERIFY2(remove.problems.isEmpty(), qPrintable(remove.problems.join(u"; ")));
    check("delete");
    // The catalogue keeps the scan's order, whatever the list's calorie sort.
    QCOMPARE(captions(p.main->m_CookItems),
             (QStringList{u"Aスープ"_qs, u"Curry"_qs, u"Donburi"_qs, u"サラダ"_qs}));
}

int main(int argc, char **argv)
{
    // The trash of this run lives in a folder of its own, never the user's.
    QTemporaryDir home;
    // Both variables are set before QApplication is created, so the trash the program finds is
    // under this temporary home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u".local/share"_qs)));
    QApplication app(argc, argv);
    // This is the trash folder under XDG_DATA_HOME, the same folder deleteRecipe reads.
    TestRecipeLife test(home.filePath(u".local/share/Trash"_qs));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recipelife.moc"
