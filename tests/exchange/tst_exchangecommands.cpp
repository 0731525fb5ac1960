// The exchange commands as the main window runs them: the ".ulr" export
// and import, the single-recipe HTML page and the handheld pages.
#include "base/progressform.h"
#include "exchange/exchangecommands.h"
#include "exchange/mailfile.h"
#include "exchange/recipejson.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"
#include "tests/support/modalscript.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QMessageBox>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // Test inputs and expected files live under the exchange folder of UL_TEST_DATA.
    return QStringLiteral(UL_TEST_DATA "/exchange/") + name;
}

TRecipeExchange *exchange(TRunningProgram &run)
{
    // The exchange object is found by object name so a test can replace its chooser functions and
    // no dialog opens.
    return run.main()->findChild<TRecipeExchange *>(u"RecipeExchange"_qs);
}

int indexOf(TRunningProgram &run, const QString &caption)
{
    // A linear search by caption that returns the first match, or -1 when none matches.
    const TCookItems &items = run.main()->cookItems();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).Caption == caption)
            return i;
    return -1;
}

} // namespace

class TestExchangeCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mailExportWritesTheShownRecipe();
    void mailImportListsAndSelects();
    void mailImportRefusals();
    void htmlExportOfTheSelectedRecipe();
    void handheldExportFollowsTheList();
    void jsonThereAndBack_data();
    void jsonThereAndBack();
};

void TestExchangeCommands::initTestCase()
{
    SetUpApplication(*qApp);
}

// Attributes from the catalogue, texts as the panes show them (an edit not
// saved yet included), the photo from the folder; the file is exactly the
// one written out by hand.
void TestExchangeCommands::mailExportWritesTheShownRecipe()
{
    TProgramFolder folder;
    // The status text holds a decimal calorie value and an "&" in the group, and a photo is copied
    // in beside the recipe files.
    folder.addRecipe(u"肉じゃが"_qs, u"saved\r\n"_qs, u"saved\r\n"_qs,
                     u"Icon=3\r\nKind=和食\r\nCalorie=420.5\r\nWorkTime=40分\r\nDate=2024/05/06\r\nGroup=A&B\r\n"_qs);
    QVERIFY(QFile::copy(fixture(u"photo.jpg"_qs), folder.cookDir() + u"/肉じゃが/写真.jpg"_qs));
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    run.main()->SetCookItems(indexOf(run, u"肉じゃが"_qs));
    TRecipePanes *panes = run.main()->panes();
    // These unsaved edits include <, >, %, * and a tab, which the export has to carry exactly as
    // the expected file does.
    panes->memFoodstuff->setPlainText(u"じゃがいも\n牛肉 <200g>"_qs);
    panes->MemoHow->setPlainText(u"煮る\t20分\n[弱火]で 50%*～"_qs);
    panes->RichEditComment->clear();

    const QString out = folder.file(u"out"_qs);
    QVERIFY(QDir().mkpath(out));
    ModalScript script;
    // The chooser offers only the .ulr filter and suggests the recipe name. The script types a
    // full path and presses Return, and the .ulr extension is added.
    script.on(is<QFileDialog>(), [&](QWidget *w) {
        auto *chooser = static_cast<QFileDialog *>(w);
        QCOMPARE(chooser->nameFilters(), QStringList{u"メール添付用レシピファイル (*.ulr)"_qs});
        auto *name = chooser->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(name);
        QCOMPARE(name->text(), u"肉じゃが"_qs);
        name->setText(out + u"/肉じゃが"_qs);
        QTest::keyClick(name, Qt::Key_Return);
    });
    run.main()->action(u"miMailExport"_qs)->trigger();
    QVERIFY(script.finished());
    QCOMPARE(script.problems, QStringList());
    // The written file must match the expected file byte for byte.
    QCOMPARE(TProgramFolder::readBytes(out + u"/肉じゃが.ulr"_qs), TProgramFolder::readBytes(fixture(u"export.ulr"_qs)));
    // The recipe on disk is untouched by the export.
    QCOMPARE(TProgramFolder::readBytes(folder.cookDir() + u"/肉じゃが/材料.txt"_qs), QByteArray("saved\r\n"));

    // Without a selection the command cannot be reached.
    run.main()->SetCookItems(-1);
    QVERIFY(!run.main()->action(u"miMailExport"_qs)->isEnabled());
    QVERIFY(!run.main()->action(u"miExportSelected"_qs)->isEnabled());
    run.main()->panes()->ClearChanged();
    QVERIFY(run.closeAndFinish());
}

void TestExchangeCommands::mailImportListsAndSelects()
{
    TProgramFolder folder;
    folder.addRecipe(u"Aaa"_qs);
    const QString file = folder.file(u"mail/肉じゃが.ulr"_qs);
    // The imported file is a copy of the fixture named after the recipe.
    TProgramFolder::writeBytes(file, TProgramFolder::readBytes(fixture(u"windows.ulr"_qs)));
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    exchange(run)->ChooseImportFile = [&] { return file; };
    run.main()->action(u"miMailImport"_qs)->trigger();

    QCOMPARE(run.main()->cookItems().size(), 2);
    QCOMPARE(run.main()->SelectedCatalogueIndex(), 1);
    QCOMPARE(run.main()->listPanel()->RowCount(), 2);
    // After the import the new recipe is added, selected and listed with "○", where a recipe
    // without a photo shows "×".
    QCOMPARE(run.main()->cookItems().at(1).ExistStr, u"○"_qs);
    TRecipePanes *panes = run.main()->panes();
    // Text comes back with "\n" line ends, and the full-width blank is kept.
    QCOMPARE(panes->memFoodstuff->toPlainText(), u"豚肉　200g\n醤油 大さじ1\n～お好みで～\n"_qs);
    QCOMPARE(panes->RichEditComment->toPlainText(), u"美味しい！\n"_qs);
    QVERIFY(!panes->IsChanged());
    QVERIFY(run.closeAndFinish());
}

void TestExchangeCommands::mailImportRefusals()
{
    TProgramFolder folder;
    folder.addRecipe(u"Curry"_qs);
    const QString taken = folder.file(u"mail/Curry.ulr"_qs);
    TProgramFolder::writeBytes(taken, TProgramFolder::readBytes(fixture(u"windows.ulr"_qs)));
    const QString broken = folder.file(u"mail/Broken.ulr"_qs);
    TProgramFolder::writeBytes(broken, "<root><Material>");
    const QString badPhoto = folder.file(u"mail/Photo.ulr"_qs);
    TProgramFolder::writeBytes(badPhoto, "<?xml version=\"1.0\"?><root><Material>m</Material><Picture>AAAA</Picture></root>");
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    TMessageBoxAnswerer answerer;
    QString chosen;
    exchange(run)->ChooseImportFile = [&] { return chosen; };

    // A file whose recipe name already exists is refused with a single message.
    chosen = taken;
    run.main()->action(u"miMailImport"_qs)->trigger();
    QCOMPARE(answerer.texts, QStringList{u"既に存在する料理名ですので取り込めません。"_qs});
    chosen = broken;
    // A broken file adds a second message; no folder is created and the list is not changed.
    run.main()->action(u"miMailImport"_qs)->trigger();
    QCOMPARE(answerer.texts.size(), 2);
    QCOMPARE(QDir(folder.cookDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"Curry"_qs});
    QCOMPARE(run.main()->cookItems().size(), 1);

    // The texts stay and the recipe is listed, without a photo.
    chosen = badPhoto;
    // The recipe name comes from the file name, Photo. The Picture element gives no usable photo,
    // so the texts are saved and the recipe is listed without one.
    run.main()->action(u"miMailImport"_qs)->trigger();
    QCOMPARE(answerer.texts.size(), 3);
    QCOMPARE(run.main()->cookItems().size(), 2);
    QCOMPARE(run.main()->cookItems().last().Caption, u"Photo"_qs);
    QCOMPARE(run.main()->cookItems().last().ExistStr, u"×"_qs);
    QVERIFY(QFile::exists(folder.cookDir() + u"/Photo/材料.txt"_qs));
    QVERIFY(!QFile::exists(folder.cookDir() + u"/Photo/写真.jpg"_qs));

    // A cancelled chooser does nothing.
    chosen.clear();
    // An empty choice counts as cancelling; no message is added.
    run.main()->action(u"miMailImport"_qs)->trigger();
    QCOMPARE(answerer.texts.size(), 3);
    QVERIFY(run.closeAndFinish());
}

void TestExchangeCommands::htmlExportOfTheSelectedRecipe()
{
    TProgramFolder folder;
    folder.addRecipe(u"R&B"_qs, u"a\r\n"_qs, u"b 1\r\n"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    const QString out = folder.file(u"html"_qs);
    QVERIFY(QDir().mkpath(out));
    int asked = 0;
    // The counter shows the folder is asked for exactly once.
    exchange(run)->ChooseExportFolder = [&] { ++asked; return out; };
    run.main()->SetCookItems(0);
    run.main()->action(u"miHTMLExport"_qs)->trigger();
    QCOMPARE(asked, 1);
    const QStringList made = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    // The export makes one new folder whose name is 14 digits.
    QVERIFY(QRegularExpression(u"^\\d{14}$"_qs).match(made.first()).hasMatch());
    // The page is read as CP932. The "&" in the title is escaped, and a digit in the method is
    // wrapped in a red font tag.
    const QString page = TextCodec::decodeCp932(TProgramFolder::readBytes(out + u'/' + made.first() + u"/index.html"_qs));
    QVERIFY(page.contains(u"<title>R&amp;B</title>"_qs));
    QVERIFY(page.contains(u"b <font color=\"#FF0000\">1</font><br>"_qs));
    QVERIFY(run.closeAndFinish());
}

// The pages follow the list as shown (here filtered by group), with the
// progress window and bar while they are written.
void TestExchangeCommands::handheldExportFollowsTheList()
{
    TProgramFolder folder;
    folder.addRecipe(u"A"_qs, u"a\r\n"_qs, u"x\r\n"_qs, u"Group=g1\r\n"_qs);
    folder.addRecipe(u"B"_qs, u"b\r\n"_qs, u"x\r\n"_qs, u"Group=g2\r\n"_qs);
    folder.addRecipe(u"C"_qs, u"c\r\n"_qs, u"x\r\n"_qs, u"Group=g1\r\n"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    TRecipeListPanel *list = run.main()->listPanel();
    // After the group g1 is picked, two of the three recipes, A and C, are listed.
    list->ComboBoxGroupDropDown();
    list->ComboBoxGroup->setCurrentText(u"g1"_qs);
    list->ComboBoxGroupChange();
    QCOMPARE(list->RowCount(), 2);

    const QString out = folder.file(u"psp"_qs);
    QVERIFY(QDir().mkpath(out));
    bool progressShown = false;
    // Checked from inside the chooser: the progress window is not shown yet when the folder is
    // chosen.
    exchange(run)->ChooseExportFolder = [&] {
        // The progress window comes after the choice.
        progressShown = run.main()->progressForm()->isVisible();
        return out;
    };
    auto *bar = run.main()->findChild<QProgressBar *>(u"ProgressBar1"_qs);
    QVERIFY(bar);
    QList<int> maxima;
    QList<int> values;
    // Records each bar value together with the bar's maximum at that moment.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        values << value;
        maxima << bar->maximum();
    });
    run.main()->action(u"miPSPExport"_qs)->trigger();
    QVERIFY(!progressShown);
    QVERIFY(!run.main()->progressForm()->isVisible());
    // The bar goes to 1 with a maximum of 1, then back to 0, and the progress window is hidden
    // again.
    QCOMPARE(values, (QList<int>{1, 0}));
    QCOMPARE(maxima.value(0), 1);

    const QStringList made = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    QVERIFY(made.first().startsWith(u"PSP_COOK_"_qs));
    const QString dir = out + u'/' + made.first() + u'/';
    // One page per listed recipe, numbered from 0000 in list order, plus an index; 0001 is C
    // because A comes first.
    QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{u"0000.html"_qs, u"0001.html"_qs, u"index.html"_qs}));
    QVERIFY(TProgramFolder::readBytes(dir + u"0001.html"_qs).contains("<title>C</title>"));

    // Nothing listed (a search that found nothing): an error, no folder.
    TMessageBoxAnswerer answerer;
    // Hiding every item and rebuilding the list leaves no rows, like a search that found nothing.
    for (TCookItem &item : run.main()->cookItems())
        item.Visible = false;
    list->SetCookItems(-1);
    QCOMPARE(list->RowCount(), 0);
    run.main()->action(u"miPSPExport"_qs)->trigger();
    QCOMPARE(answerer.texts, QStringList{u"表示されているレシピがありません。"_qs});
    // The count is still 1, so no second folder was made.
    QCOMPARE(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QVERIFY(run.closeAndFinish());
}

void TestExchangeCommands::jsonThereAndBack_data()
{
    // Yes imports the clashing recipe under another name; No skips it.
    QTest::addColumn<int>("answer");
    QTest::newRow("別名で取り込む") << int(QMessageBox::Yes);
    QTest::newRow("スキップ") << int(QMessageBox::No);
}

// The listed recipes go out as a folder each; back in, a name that is
// taken asks, and the last recipe that came in is selected.
void TestExchangeCommands::jsonThereAndBack()
{
    QFETCH(int, answer);
    TProgramFolder folder;
    folder.addRecipe(u"カレー"_qs, u"ルウ\r\n"_qs, u"煮る\r\n"_qs, u"Group=洋食\r\n"_qs);
    folder.addRecipe(u"茶"_qs, u"葉\r\n"_qs, u"淹れる\r\n"_qs, u"Group=和食\r\n"_qs);
    TRunningProgram run(folder);
    QVERIFY(run.started);
    run.main()->show();
    const QString out = folder.file(u"json"_qs);
    QVERIFY(QDir().mkpath(out));
    exchange(run)->ChooseExportFolder = [&] { return out; };
    run.main()->action(u"miJsonListExport"_qs)->trigger();
    // Each listed recipe becomes its own folder holding a recipe.json.
    QCOMPARE(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{u"カレー"_qs, u"茶"_qs}));
    QVERIFY(QFileInfo(out + u"/茶/recipe.json"_qs).isFile());

    // The tea comes back under another name in the file.
    QByteArray tea = TProgramFolder::readBytes(out + u"/茶/recipe.json"_qs);
    // Every quoted "茶" in the tea's file becomes "緑茶", so only カレー clashes on import.
    tea.replace("\"茶\"", "\"緑茶\"");
    QVERIFY(TProgramFolder::writeBytes(out + u"/茶/recipe.json"_qs, tea));
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    exchange(run)->ChooseJsonImport = [&] { return out; };
    run.main()->action(u"miJsonImport"_qs)->trigger();
    // Only the clash with カレー asks a question.
    QCOMPARE(answers.texts, QStringList{u"「カレー」は既に存在する料理名です。"_qs});
    QVERIFY(QFileInfo(folder.cookDir() + u"/緑茶/材料.txt"_qs).isFile());
    // With Yes the second カレー is stored as "カレー (2)" and keeps its group; with No there is no such
    // folder.
    QCOMPARE(QFileInfo::exists(folder.cookDir() + u"/カレー (2)"_qs), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        QVERIFY(TextCodec::decode(TProgramFolder::readBytes(folder.cookDir() + u"/カレー (2)/Status.txt"_qs))
                    .text.contains(u"Group=洋食"_qs));
    const int selected = run.main()->SelectedCatalogueIndex();
    QVERIFY(selected >= 0);
    // In both rows 緑茶, the last recipe to come in, is the one selected.
    QCOMPARE(run.main()->cookItems().at(selected).Caption, u"緑茶"_qs);
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
