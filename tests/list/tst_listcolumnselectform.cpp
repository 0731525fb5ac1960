/*
 * Qt Test cases for TListColumnSelectForm, the dialog that edits a list of columns, each with a
 * caption, a width and a shown flag. They cover its texts and starting state, how selecting a row
 * sets the buttons and the width field, moving, showing and hiding rows, the digits-only width
 * field and when it writes back, restoring ColumnSet::Defaults, the OK check and the tab order.
 * Then miDisplayDetailConfigClick is checked applying or discarding the dialog's result on a
 * TRecipeListPanel, and the main window's action opening it. A modal dialog is driven by
 * whenModal, which polls for the active modal widget and runs a step inside that widget's own
 * event loop.
 */
#include "store/iconlists.h"
#include "app/mainform.h"
#include "app/optionform.h"
#include "list/cooklistmodel.h"
#include "list/cooklistview.h"
#include "list/listcolumnselectform.h"
#include "list/listcommands.h"
#include "list/recipelistpanel.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

QStringList captionsOf(const TColumnDatas &columns)
{
    QStringList out;
    for (const TColumnData &c : columns)
        out << c.Caption;
    return out;
}

// Clicks the centre of the row's rectangle in the viewport, so the selection goes through the same
// mouse handling as a user's click.
void clickRow(TListColumnSelectForm &d, int row)
{
    const QRect rect = d.ListView1->visualItemRect(d.ListView1->item(row));
    QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
}

// Runs `step` once the next modal window is up (the dialog or a message box).
void whenModal(std::function<void(QWidget *)> step)
{
    // exec blocks the caller, so a heap timer polls every 10 ms from inside the modal loop; it
    // keeps polling until a visible modal widget appears, then stops and deletes itself.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // The timer stops before the step runs, so a step that opens another modal loop cannot
        // fire it again.
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}

// Closes the next message box and tells its text.
void answerMessageBox(QString *text)
{
    // Has to be armed before the click that opens the box, because that click does not return
    // until the box is closed.
    whenModal([text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

struct Shown {
    TListColumnSelectForm dialog;
    // Waits until the window is exposed so that mouse clicks land on laid-out rows.
    explicit Shown(const TColumnDatas &columns = ColumnSet::Defaults())
    {
        dialog.SetColumns(columns);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
};

// A visible catalogue item that has only a caption.
TCookItem item(const QString &caption)
{
    TCookItem i;
    i.Caption = caption;
    i.Visible = true;
    return i;
}

} // namespace

class TestListColumnSelectForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTextsAndStartsIdle();
    void selectingSetsButtons_data();
    void selectingSetsButtons();
    void upAndDownMoveTheRow();
    void showAndHide();
    void widthFieldTakesDigitsOnly();
    void clearedWidthKeepsOldWidth();
    void defaultsReplaceRows();
    void okNeedsOneShownColumn();
    void tabOrderAndNames();
    void commandAppliesAndDropsDraggedWidth();
    void commandCancelChangesNothing();
    void mainWindowCommandOpensDialog();
};

void TestListColumnSelectForm::showsTextsAndStartsIdle()
{
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    QCOMPARE(d.windowTitle(), u"詳細表示の設定[ﾚﾎﾟｰﾄ形式]"_qs);
    QCOMPARE(d.Label1->text(), u"表示する詳細を選択してください。"_qs);
    QCOMPARE(d.Label2->text(), u"詳細:"_qs);
    QCOMPARE(d.Label3->text(), u"選択した列の幅(ピクセルで):"_qs);
    QCOMPARE(d.Label4->text(), u"※ここでの設定は表示形式がレポート形式の場合のみ有効です"_qs);
    QCOMPARE(d.Button1->text(), u"上へ(&U)"_qs);
    QCOMPARE(d.Button2->text(), u"下へ(&D)"_qs);
    QCOMPARE(d.Button3->text(), u"表示(&S)"_qs);
    QCOMPARE(d.Button4->text(), u"非表示(&H)"_qs);
    QCOMPARE(d.Button5->text(), u"初期設定"_qs);
    QCOMPARE(d.BitBtn1->text(), u"O K"_qs);
    QCOMPARE(d.BitBtn2->text(), u"キャンセル"_qs);

    // The defaults have 12 columns: the first shown and the sixth hidden.
    QCOMPARE(d.ListView1->count(), 12);
    QCOMPARE(d.ListView1->item(0)->checkState(), Qt::Checked);
    QCOMPARE(d.ListView1->item(5)->checkState(), Qt::Unchecked);
    QCOMPARE(d.Columns(), ColumnSet::Defaults());

    // With no row selected the width field is empty and read-only, and only the defaults button is
    // enabled.
    QVERIFY(d.Edit1->text().isEmpty());
    QVERIFY(d.Edit1->isReadOnly());
    for (QPushButton *b : {d.Button1, d.Button2, d.Button3, d.Button4})
        QVERIFY(!b->isEnabled());
    QVERIFY(d.Button5->isEnabled());
}

void TestListColumnSelectForm::selectingSetsButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QString>("width");
    // Up is off on the first row and down on the last; show is enabled only for a hidden row and
    // hide only for a shown one; the width is that row's stored width.
    QTest::newRow("first, shown") << 0 << false << true << false << true << u"70"_qs;
    QTest::newRow("middle, shown") << 3 << true << true << false << true << u"25"_qs;
    QTest::newRow("middle, hidden") << 5 << true << true << true << false << u"40"_qs;
    QTest::newRow("last, hidden") << 11 << true << false << true << false << u"40"_qs;
}

void TestListColumnSelectForm::selectingSetsButtons()
{
    QFETCH(int, row);
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    // Selects a different row first, so the click under test replaces an existing selection.
    clickRow(d, row == 0 ? 1 : 0); // a selection before, to see it replaced
    clickRow(d, row);
    QTEST(d.Button1->isEnabled(), "up");
    QTEST(d.Button2->isEnabled(), "down");
    QTEST(d.Button3->isEnabled(), "show");
    QTEST(d.Button4->isEnabled(), "hide");
    QTEST(d.Edit1->text(), "width");
    QVERIFY(!d.Edit1->isReadOnly());
}

void TestListColumnSelectForm::upAndDownMoveTheRow()
{
    TColumnDatas columns{{u"A"_qs, 11, true}, {u"B"_qs, 22, false}, {u"C"_qs, 33, true}};
    Shown s(columns);
    TListColumnSelectForm &d = s.dialog;
    clickRow(d, 1);
    // Moving B up takes its width and flag with it, and the selection follows the row to position
    // 0.
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.Columns(), (TColumnDatas{{u"B"_qs, 22, false}, {u"A"_qs, 11, true}, {u"C"_qs, 33, true}}));
    QCOMPARE(d.ListView1->currentRow(), 0);
    QCOMPARE(d.ListView1->selectedItems().size(), 1);
    QVERIFY(!d.Button1->isEnabled()); // now the first row
    QCOMPARE(d.Edit1->text(), u"22"_qs);

    // Two moves down take B from the top to the bottom, past A and then C.
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QCOMPARE(captionsOf(d.Columns()), (QStringList{u"A"_qs, u"C"_qs, u"B"_qs}));
    QCOMPARE(d.ListView1->currentRow(), 2);
    QVERIFY(!d.Button2->isEnabled()); // now the last row
    QVERIFY(d.Button1->isEnabled());
    QCOMPARE(d.Columns().at(2), (TColumnData{u"B"_qs, 22, false}));
}

void TestListColumnSelectForm::showAndHide()
{
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    clickRow(d, 5);
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    QCOMPARE(d.ListView1->item(5)->checkState(), Qt::Checked);
    QVERIFY(!d.Button3->isEnabled());
    QVERIFY(d.Button4->isEnabled());
    QTest::mouseClick(d.Button4, Qt::LeftButton);
    QCOMPARE(d.ListView1->item(5)->checkState(), Qt::Unchecked);
    QVERIFY(d.Button3->isEnabled());
    QVERIFY(!d.Button4->isEnabled());
}

void TestListColumnSelectForm::widthFieldTakesDigitsOnly()
{
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    clickRow(d, 0);
    d.Edit1->setFocus();
    d.Edit1->selectAll();
    // Only the digits are kept: "1x2 3" becomes "123".
    QTest::keyClicks(d.Edit1, u"1x2 3"_qs);
    QCOMPARE(d.Edit1->text(), u"123"_qs);
    // Kana typed directly or through the input method are refused too.
    QKeyEvent kana(QEvent::KeyPress, 0, Qt::NoModifier, u"ｱ"_qs);
    QApplication::sendEvent(d.Edit1, &kana);
    QInputMethodEvent composed;
    composed.setCommitString(u"あ"_qs);
    QApplication::sendEvent(d.Edit1, &composed);
    QCOMPARE(d.Edit1->text(), u"123"_qs);
    // Pasted letters are refused as a whole.
    QGuiApplication::clipboard()->setText(u"abc"_qs);
    QTest::keyClick(d.Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(d.Edit1->text(), u"123"_qs);
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    QCOMPARE(d.Edit1->text(), u"12"_qs);

    // Leaving the field stores the width in the row it belongs to.
    clickRow(d, 2);
    QCOMPARE(d.Columns().at(0).Width, 12);
    QCOMPARE(d.Edit1->text(), u"40"_qs);
}

void TestListColumnSelectForm::clearedWidthKeepsOldWidth()
{
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    clickRow(d, 1);
    d.Edit1->setFocus();
    d.Edit1->selectAll();
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    QVERIFY(d.Edit1->text().isEmpty());
    clickRow(d, 3);
    // An empty field leaves row 1 at its stored 50.
    QCOMPARE(d.Columns().at(1).Width, 50);

    // A value past the integer range is ignored as well.
    d.Edit1->setFocus();
    d.Edit1->selectAll();
    // Eleven digits overflow int, so row 3 keeps its 25.
    QTest::keyClicks(d.Edit1, u"99999999999"_qs);
    clickRow(d, 0);
    QCOMPARE(d.Columns().at(3).Width, 25);
}

void TestListColumnSelectForm::defaultsReplaceRows()
{
    // Two custom columns; the defaults button restores all 12 rows and leaves nothing selected.
    Shown s({{u"むずかしさ"_qs, 10, true}, {u"料理名"_qs, 300, false}});
    TListColumnSelectForm &d = s.dialog;
    clickRow(d, 1);
    QVERIFY(d.Button1->isEnabled());
    QTest::mouseClick(d.Button5, Qt::LeftButton);
    QCOMPARE(d.Columns(), ColumnSet::Defaults());
    QVERIFY(d.ListView1->selectedItems().isEmpty());
    QVERIFY(!d.Button1->isEnabled());
    QVERIFY(d.Edit1->isReadOnly());
}

void TestListColumnSelectForm::okNeedsOneShownColumn()
{
    // With no column shown, OK shows a message and the dialog stays open, not accepted.
    Shown s({{u"料理名"_qs, 70, false}, {u"種類"_qs, 50, false}});
    TListColumnSelectForm &d = s.dialog;
    QString message;
    answerMessageBox(&message);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    QCOMPARE(message, u"表示する項目は一つ以上選択して下さい。"_qs);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    clickRow(d, 1);
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestListColumnSelectForm::tabOrderAndNames()
{
    Shown s;
    TListColumnSelectForm &d = s.dialog;
    // Walks the focus chain from the list back round to itself, keeping only these controls in the
    // order met, and each of them needs an accessible name.
    const QList<QWidget *> expected{d.ListView1, d.Button1, d.Button2, d.Button3, d.Button4,
                                    d.Button5,   d.Edit1,   d.BitBtn1, d.BitBtn2};
    QList<QWidget *> chain;
    QWidget *w = d.ListView1;
    do {
        if (expected.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != d.ListView1);
    QCOMPARE(chain, expected);
    for (QWidget *control : expected)
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
}

void TestListColumnSelectForm::commandAppliesAndDropsDraggedWidth()
{
    TCookItems items{item(u"a"_qs), item(u"b"_qs)};
    TOptions options;
    TIconLists icons;
    TRecipeListPanel panel(items, options, icons);
    panel.fColumnDatas = ColumnSet::Defaults();
    panel.BuildListColumns();
    panel.SetCookItems(1);
    QHeaderView *header = panel.CookListView->reportView()->header();
    // The dragged width changes only the header, not fColumnDatas.
    header->resizeSection(0, 150); // as a drag leaves it
    TListColumnSelectForm dialog;

    QString shownWidth;
    // Inside the dialog's loop: reads the width shown for row 0, shows カロリー, moves it up one place
    // and accepts.
    whenModal([&](QWidget *w) {
        QCOMPARE(w, static_cast<QWidget *>(&dialog));
        clickRow(dialog, 0);
        shownWidth = dialog.Edit1->text();
        clickRow(dialog, 5); // カロリー
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    // Returns true when the dialog was accepted and its columns applied.
    QVERIFY(miDisplayDetailConfigClick(panel, dialog));

    QCOMPARE(shownWidth, u"70"_qs); // the stored width, not the dragged one
    TColumnDatas expected = ColumnSet::Defaults();
    expected[5].Use = true;
    // カロリー is shown and moved from position 5 to 4.
    expected.move(5, 4);
    QCOMPARE(panel.fColumnDatas, expected);
    QCOMPARE(header->count(), 6);
    QCOMPARE(panel.CookListView->model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
             u"カロリー"_qs);
    // The widths come from the stored column data, so the dragged 150 is gone.
    QCOMPARE(panel.CookListView->columnWidths(), (QList<int>{70, 50, 40, 25, 40, 75}));
    QCOMPARE(panel.RowCount(), 2);
    // Applying the columns leaves no row selected.
    QCOMPARE(panel.SelectedIndex(), -1);

    // Taking the widths back from the view stores 70, so the drag did not survive in the view
    // either.
    panel.TakeOverColumnWidths();
    QCOMPARE(panel.fColumnDatas.at(0).Width, 70);
}

void TestListColumnSelectForm::commandCancelChangesNothing()
{
    TCookItems items{item(u"a"_qs)};
    TOptions options;
    TIconLists icons;
    TRecipeListPanel panel(items, options, icons);
    panel.fColumnDatas = ColumnSet::Defaults();
    panel.BuildListColumns();
    panel.SetCookItems(0);
    TListColumnSelectForm dialog;
    // Hides the first column and then cancels: nothing is applied and the selection stays on row
    // 0.
    whenModal([&](QWidget *) {
        clickRow(dialog, 0);
        QTest::mouseClick(dialog.Button4, Qt::LeftButton);
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    });
    QVERIFY(!miDisplayDetailConfigClick(panel, dialog));
    QCOMPARE(panel.fColumnDatas, ColumnSet::Defaults());
    QCOMPARE(panel.SelectedIndex(), 0);
}

void TestListColumnSelectForm::mainWindowCommandOpensDialog()
{
    // Program folder and ini file both sit in a temporary folder that is removed after the test.
    QTemporaryDir dir;
    TProgramPaths paths;
    paths.programDir = dir.path() + u'/';
    paths.iniPath = dir.filePath(u"UmamiLedger.ini"_qs);
    TOptionForm options;
    TMainForm form(paths, &options);
    InstallListCommands(form, *form.listPanel());
    QString title;
    // Records the title of whatever modal window opens, checks that it is the column dialog, and
    // closes it.
    whenModal([&title](QWidget *w) {
        title = w->windowTitle();
        QVERIFY(qobject_cast<TListColumnSelectForm *>(w));
        static_cast<QDialog *>(w)->reject();
    });
    form.action(u"miDisplayDetailConfig"_qs)->trigger();
    QCOMPARE(title, u"詳細表示の設定[ﾚﾎﾟｰﾄ形式]"_qs);
}

QTEST_MAIN(TestListColumnSelectForm)
#include "tst_listcolumnselectform.moc"
