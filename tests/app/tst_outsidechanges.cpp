// Another program changing "Cook" under the running program (a sync tool,
// a second copy): the list, the searches and the open recipe follow, and a
// save never writes over what the other program wrote unasked.
#include "app/outsidechanges.h"
#include "base/textcodec.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "recipe/conflictform.h"
#include "recipe/recipepanes.h"
#include "store/catalogue.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// Sets up three recipes in a program folder, starts the program on them and shows its window, then
// keeps the outside-change watcher found by object name. Each test builds its own Fixture, so no
// state carries from one test to the next.
struct Fixture {
    Fixture()
    {
        // Set before the program starts, so the XDG data location, and with it the trash, lies
        // under folder.path() + "data". That is where conflictCopy counts the file that was moved
        // aside.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + u"data"_qs));
        // Arguments after the name are the ingredients (材料.txt), method (方法.txt) and status
        // (Status.txt) texts, all with CRLF line ends. Sorted descending, the calories 300, 100
        // and 200 give あじ, さば, かぶ.
        folder.addRecipe(u"あじ"_qs, u"鯵\r\n"_qs, u"焼く\r\n"_qs, u"Calorie=300\r\n"_qs);
        folder.addRecipe(u"かぶ"_qs, u"蕪\r\n"_qs, u"煮る\r\n"_qs, u"Calorie=100\r\n"_qs);
        folder.addRecipe(u"さば"_qs, u"鯖\r\n"_qs, u"焼く\r\n"_qs, u"Calorie=200\r\n"_qs);
        // The program starts only after all three recipes exist, so its first read sees them.
        run = std::make_unique<TRunningProgram>(folder);
        main()->show();
        QTest::qWaitForWindowExposed(main());
        // Stays null if no child has that object name; listFollowsKeepingSortAndSelection checks
        // it, and the other tests use it through outside().
        changes = main()->findChild<TOutsideChanges *>(u"OutsideChanges"_qs);
    }
    TMainForm *main() const { return run->main(); }
    TRecipePanes *panes() const { return main()->panes(); }
    TRecipeListPanel *list() const { return main()->listPanel(); }
    QString dir(const QString &recipe) const { return folder.cookDir() + u'/' + recipe + u'/'; }
    QStringList rows() const
    {
        QStringList out;
        // Maps each index the list shows back into the program's cook items, giving captions in
        // on-screen order.
        for (int index : list()->ListedIndexes())
            out << main()->cookItems().at(index).Caption;
        return out;
    }
    QString selected() const
    {
        const int index = list()->SelectedIndex();
        // A negative index means no row is selected, which gives an empty string.
        return index < 0 ? QString() : main()->cookItems().at(index).Caption;
    }
    void select(const QString &recipe)
    {
        // A failure in either check returns only from select, so the calling test still runs on.
        // The second check makes sure the panes switched to that recipe's folder.
        QVERIFY(list()->SelectRow(list()->FindCaption(recipe)));
        QCOMPARE(panes()->pSelectedFolderPath, dir(recipe));
    }
    // Runs a shell script as another program would, and waits until the
    // program has applied what it did.
    void outside(const QString &script)
    {
        // The count is taken before the script runs, so the wait below ends only on a change
        // applied after this point.
        const int before = changes->appliedCount();
        QProcess p;
        // Scripts use paths relative to the cook folder.
        p.setWorkingDirectory(folder.cookDir());
        p.start(u"/bin/sh"_qs, {u"-c"_qs, script});
        // Allows up to 30 seconds and requires exit code 0, so any failing command in an && chain
        // fails the test.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // Then allows up to 2 seconds for the watcher to report at least one more applied change.
        QTRY_VERIFY_WITH_TIMEOUT(changes->appliedCount() > before, 2000);
        // What a slower writer still does counts too.
        QTest::qWait(300);
    }
    QString file(const QString &recipe, const QString &name) const
    {
        // Decodes the bytes with the program's codec, so tests compare text, not the encoding on
        // disk.
        return TextCodec::decode(TProgramFolder::readBytes(dir(recipe) + name)).text;
    }
    void type(QTextEdit *pane, const QString &text)
    {
        pane->setFocus();
        // Appends at the end, as typing would, and then requires the panes to mark themselves
        // changed.
        pane->moveCursor(QTextCursor::End);
        pane->textCursor().insertText(text);
        QVERIFY(panes()->IsChanged());
    }

    TProgramFolder folder;
    // Members are destroyed in reverse order, so the program shuts down before the folder goes.
    std::unique_ptr<TRunningProgram> run;
    TOutsideChanges *changes = nullptr;
};

} // namespace

// Each test slot builds its own Fixture, and each _data slot feeds rows to the slot of the same
// name.
class TestOutsideChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void listFollowsKeepingSortAndSelection();
    void unchangedRecipeIsReadAgain();
    void saveAsksAfterAnOutsideChange_data();
    void saveAsksAfterAnOutsideChange();
    void deletedWhileEdited_data();
    void deletedWhileEdited();
    void renamedWhileEdited();
    void conflictCopy_data();
    void conflictCopy();
};

void TestOutsideChanges::listFollowsKeepingSortAndSelection()
{
    Fixture f;
    QVERIFY(f.changes);
    // Sorted by calories, descending; "かぶ" selected.
    TColumnDatas columns = f.list()->fColumnDatas;
    for (TColumnData &c : columns)
        if (c.Caption == u"カロリー")
            c.Use = true;
    f.list()->SetColumnSet(columns);
    f.main()->SetCookItems(-1);
    // Finds the column by its header text, because which columns show, and where, depends on the
    // column set.
    int calorieColumn = -1;
    for (int c = 0; c < f.list()->CookListView->reportView()->model()->columnCount(); ++c)
        if (f.list()->CookListView->reportView()->model()->headerData(c, Qt::Horizontal).toString() == u"カロリー")
            calorieColumn = c;
    QVERIFY(calorieColumn >= 0);
    // Two clicks on the same header end in descending order, as the expected rows show: 300, 200,
    // 100.
    f.list()->CookListViewColumnClick(calorieColumn);
    f.list()->CookListViewColumnClick(calorieColumn);
    QCOMPARE(f.rows(), (QStringList{u"あじ"_qs, u"さば"_qs, u"かぶ"_qs}));
    f.select(u"かぶ"_qs);

    // One batch adds たら with 250 calories, removes さば and renames あじ to 真あじ. It also gives かぶ 50
    // calories by writing a hidden file and moving it over Status.txt.
    f.outside(u"mkdir たら && printf '\\222\\114\\r\\n' > たら/材料.txt && printf x > たら/方法.txt && "
              "printf 'Calorie=250\\r\\n' > たら/Status.txt && rm -r さば && mv あじ 真あじ && "
              "printf 'Calorie=50\\r\\n' > .part && mv .part かぶ/Status.txt"_qs);
    // The sort still holds after the batch: 真あじ 300, たら 250, かぶ 50.
    QCOMPARE(f.rows(), (QStringList{u"真あじ"_qs, u"たら"_qs, u"かぶ"_qs}));
    // The selection follows the caption, not the row position.
    QCOMPARE(f.selected(), u"かぶ"_qs);
    QCOMPARE(f.list()->CountText(), u"表示数 : 3 / 3"_qs);
    // The ingredient search sees the new recipe's text.
    const int tara = int(FindCatalogueEntry(f.main()->cookItems(), u"たら"_qs));
    // A negative index means no entry has that caption.
    QVERIFY(tara >= 0);
    QVERIFY(f.main()->cookItems().at(tara).Zairyo.contains(u"鱈"_qs));
    // The status file replaced by a move is read again as well.
    QCOMPARE(f.main()->cookItems().at(FindCatalogueEntry(f.main()->cookItems(), u"かぶ"_qs)).Calorie, u"50"_qs);
}

void TestOutsideChanges::unchangedRecipeIsReadAgain()
{
    Fixture f;
    f.select(u"かぶ"_qs);
    // The new ingredients are written to a hidden file first and then moved into place.
    f.outside(u"printf '\\203\\112\\203\\165\\r\\n' > かぶ/.p && mv かぶ/.p かぶ/材料.txt"_qs);
    // There are no edits in the panes, so the new text is loaded straight in; the pane uses \n
    // where the file has CRLF.
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), u"カブ\n"_qs);
    QVERIFY(!f.panes()->IsChanged());
    QCOMPARE(f.main()->statusBar()->currentMessage(), TOutsideChanges::ReloadedNote);
    QCOMPARE(f.selected(), u"かぶ"_qs);
}

void TestOutsideChanges::saveAsksAfterAnOutsideChange_data()
{
    // Each row gives the button pressed, the expected file text, the expected pane text and
    // whether the panes stay marked changed.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("inPane");
    QTest::addColumn<bool>("marked");
    QTest::newRow("上書き") << int(QMessageBox::Yes) << "蕪と葉\n" << "蕪と葉\n" << false;
    QTest::newRow("読み直す") << int(QMessageBox::Retry) << "他で書いた" << "他で書いた" << false;
    QTest::newRow("キャンセル") << int(QMessageBox::Cancel) << "他で書いた" << "蕪と葉\n" << true;
}

void TestOutsideChanges::saveAsksAfterAnOutsideChange()
{
    QFETCH(int, answer);
    QFETCH(QString, onDisk);
    QFETCH(QString, inPane);
    QFETCH(bool, marked);
    Fixture f;
    f.select(u"かぶ"_qs);
    f.panes()->memFoodstuff->clear();
    f.type(f.panes()->memFoodstuff, u"蕪と葉\n"_qs);
    // This is written by the test itself rather than through outside(), so the wait is on the
    // status message instead of the applied count.
    QVERIFY(TProgramFolder::writeBytes(f.dir(u"かぶ"_qs) + u"材料.txt"_qs, TextCodec::encodeCp932(u"他で書いた"_qs)));
    QTRY_COMPARE_WITH_TIMEOUT(f.main()->statusBar()->currentMessage(), TOutsideChanges::ChangedNote, 2000);
    // The edits stay, and so does the mark.
    QVERIFY(f.panes()->IsChanged());
    QCOMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), u"蕪と葉\n"_qs);

    // Answers the next message box with this row's button and records each question's text.
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    f.main()->action(u"miRecipeSave"_qs)->trigger();
    // Exactly one question is asked, and it is the changed-outside one.
    QCOMPARE(answers.texts, QStringList{TRecipePanes::ChangedOutsideQuestion});
    QTRY_COMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), inPane);
    // Files hold CRLF, so every \n in the expected text becomes \r\n; 他で書いた has no newline and
    // stays as it is.
    QCOMPARE(f.file(u"かぶ"_qs, u"材料.txt"_qs), QString(onDisk).replace(u'\n', u"\r\n"_qs));
    QCOMPARE(f.panes()->IsChanged(), marked);
    // After 上書き the next save asks nothing.
    if (answer == QMessageBox::Yes) {
        f.type(f.panes()->memFoodstuff, u"塩"_qs);
        f.main()->action(u"miRecipeSave"_qs)->trigger();
        QCOMPARE(answers.texts.size(), 1);
        // The file holds 蕪と葉 plus 塩 typed at the end, written with CRLF.
        QCOMPARE(f.file(u"かぶ"_qs, u"材料.txt"_qs), u"蕪と葉\r\n塩"_qs);
    }
}

void TestOutsideChanges::deletedWhileEdited_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("上書き") << int(QMessageBox::Yes);
    QTest::newRow("キャンセル") << int(QMessageBox::Cancel);
}

void TestOutsideChanges::deletedWhileEdited()
{
    QFETCH(int, answer);
    Fixture f;
    f.select(u"かぶ"_qs);
    f.type(f.panes()->MemoHow, u"よく"_qs);
    // The whole recipe folder goes, not just one file.
    f.outside(u"rm -r かぶ"_qs);
    // The row and the edits stay.
    QCOMPARE(f.selected(), u"かぶ"_qs);
    QCOMPARE(f.main()->statusBar()->currentMessage(), TOutsideChanges::DeletedNote);
    QVERIFY(f.panes()->IsChanged());

    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    f.main()->action(u"miRecipeSave"_qs)->trigger();
    // The one question asked is the deleted-outside one.
    QCOMPARE(answers.texts, QStringList{TRecipePanes::DeletedOutsideQuestion});
    if (answer == QMessageBox::Yes) {
        // Made again from the panes, attributes included.
        QCOMPARE(f.file(u"かぶ"_qs, u"方法.txt"_qs), u"煮る\r\nよく"_qs);
        QCOMPARE(f.file(u"かぶ"_qs, u"材料.txt"_qs), u"蕪\r\n"_qs);
        QCOMPARE(f.file(u"かぶ"_qs, u"Status.txt"_qs), u"Calorie=100\r\n"_qs);
        QVERIFY(!f.panes()->IsChanged());
    } else {
        // Cancel writes nothing, so the folder stays gone and the edits stay marked.
        QVERIFY(!QFileInfo::exists(f.dir(u"かぶ"_qs)));
        QVERIFY(f.panes()->IsChanged());
    }
}

// A rename is followed rather than treated as a deletion. Saving asks nothing and writes into the
// new folder without making かぶ again.
void TestOutsideChanges::renamedWhileEdited()
{
    Fixture f;
    f.select(u"かぶ"_qs);
    f.type(f.panes()->MemoHow, u"よく"_qs);
    f.outside(u"mv かぶ 赤かぶ"_qs);
    QCOMPARE(f.selected(), u"赤かぶ"_qs);
    QCOMPARE(f.panes()->pSelectedFolderPath, f.dir(u"赤かぶ"_qs));
    QVERIFY(f.panes()->IsChanged());
    // No answer is queued: any box shown would be recorded, and none is expected.
    TMessageBoxAnswerer answers;
    f.main()->action(u"miRecipeSave"_qs)->trigger();
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(f.file(u"赤かぶ"_qs, u"方法.txt"_qs), u"煮る\r\nよく"_qs);
    QVERIFY(!QFileInfo::exists(f.dir(u"かぶ"_qs)));
}

void TestOutsideChanges::conflictCopy_data()
{
    QTest::addColumn<bool>("keepCopy");
    QTest::newRow("keep this machine's") << false;
    QTest::newRow("keep the copy") << true;
}

void TestOutsideChanges::conflictCopy()
{
    QFETCH(bool, keepCopy);
    Fixture f;
    f.select(u"あじ"_qs);
    // The file sits next to 材料.txt under a conflict-copy name.
    const QString copy = u"材料 (conflicted copy 2026-12-13 101500).txt"_qs;
    bool shown = false;
    QString left;
    QString right;
    // Handles only the conflict form. It reads the two plain-text sides in child order and then
    // clicks the button for this row.
    whenModal([&](QWidget *w) {
        auto *form = qobject_cast<TConflictForm *>(w);
        if (!form)
            return;
        shown = true;
        // Both versions, side by side.
        const QList<QPlainTextEdit *> sides = form->findChildren<QPlainTextEdit *>();
        // If the form does not have exactly two sides, left and right stay empty and the
        // comparisons below fail.
        if (sides.size() == 2) {
            left = sides.at(0)->toPlainText();
            right = sides.at(1)->toPlainText();
        }
        (keepCopy ? form->btnKeepCopy : form->btnKeepFixed)->click();
    });
    f.outside(u"printf '\\351\\313\\r\\n' > 'あじ/"_qs + copy + u"'"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(shown, 3000);
    // The left side holds the recipe's own file, and the right side holds the copy.
    QCOMPARE(left, u"鯵\n"_qs);
    QCOMPARE(right, u"鰺\n"_qs);
    // The copy file is gone whichever button was clicked.
    QTRY_VERIFY(!QFileInfo::exists(f.dir(u"あじ"_qs) + copy));
    QCOMPARE(f.file(u"あじ"_qs, u"材料.txt"_qs), keepCopy ? u"鰺\r\n"_qs : u"鯵\r\n"_qs);
    // The other version is in the trash, and the recipe shows the kept one.
    QCOMPARE(QDir(f.folder.path() + u"data/Trash/files"_qs).entryList(QDir::Files).size(), 1);
    QTRY_COMPARE(TRecipePanes::PaneText(f.panes()->memFoodstuff), keepCopy ? u"鰺\n"_qs : u"鯵\n"_qs);
}

QTEST_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"
