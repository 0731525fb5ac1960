// The attribute dialog "属性変更画面" and the icon picker it opens: the
// fields, the keyboard, accessible names, and what reaches "Status.txt".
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

// A QtTest suite whose private slots QTest::qExec runs one by one. Each test builds its own
// Program, so no recipe, file or form state carries over from one test to the next. Each test
// drives TElementForm through a ModalScript while the dialog is modal inside trigger. Failures
// raised inside a handler are gathered in the script's problems list, which is checked once
// trigger returns.
class TestElementForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void attributeDialogOkAndCancel();
    void attributeDialogKeyboard();
    void dialogsStartOnTheirFirstField();
    // QtTest runs returnPressesOk once for each row added here, with that row's object name in the
    // "focus" column.
    void returnPressesOk_data();
    void returnPressesOk();
    void accessibleNamesAndRoles();
    void attributeDialogKeepsByteOrderMark();
    void attributeDialogLeavesASpecialStatusFileAlone();
};

// Shows the attribute dialog three times on one recipe: once cancelled, then accepted with the
// user icon, then accepted with a built-in icon. After each showing it checks the exact bytes of
// Status.txt and the catalogue entry.
void TestElementForm::attributeDialogOkAndCancel()
{
    // "Extra" is a key the dialog has no field for, so the expected file below can show that
    // unknown lines are kept in their place. NiceValue=9 is above the five stars the row can show.
    const QByteArray original = cp932(u"Icon=3\r\nKind=洋食\r\nExtra=keep\r\nNiceValue=9\r\n"_qs);
    // The prepare callback runs before any form is built, so the icon lists already find the user
    // icon when they load.
    Program p([&](const QString &dir) {
        userIcon(dir);
        recipe(dir, u"カレー"_qs, original);
    });
    p.select(u"カレー"_qs);
    // The same form objects serve every showing in this test, so these pointers stay valid across
    // all three triggers. That reuse is also why the second showing must prove that nothing of the
    // first one is left.
    TElementForm *form = p.life->ElementForm;
    TIconForm *picker = p.life->IconForm;
    const QString status = p.cook(u"カレー/Status.txt"_qs);

    // Cancel leaves file and catalogue alone.
    ModalScript cancel;
    cancel.on(is<TElementForm>(), [&](QWidget *) {
        QCOMPARE(form->windowTitle(), u"属性変更画面"_qs);
        QCOMPARE(form->Panel1->IndexText(), u"3"_qs);
        QCOMPARE(form->ComboBox1->currentText(), u"洋食"_qs);
        // The file's NiceValue=9 is shown as the full five stars.
        QCOMPARE(form->NiceRow->Rating(), 5);
        QCOMPARE(form->DifficultRow->Rating(), 0);
        // Edit1 is the calories field: "12.5" typed here ends up as the Calorie line below. It
        // starts empty because the file has no Calorie key.
        QVERIFY(form->Edit1->text().isEmpty());
        typeText(form->Edit1, u"100"_qs);
        click(form->NiceRow->star(2));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // "E2" opens the same dialog as miRecipeAttrEdit, which the later showings use.
    trigger(p, u"E2");
    QVERIFY2(cancel.problems.isEmpty(), qPrintable(cancel.problems.join(u"; ")));
    QVERIFY(cancel.finished());
    QCOMPARE(readAll(status), original);
    // The catalogue keeps 9, not the 5 the dialog showed. Only OK writes anything back, to the
    // file or to the entry.
    QCOMPARE(p.main->m_CookItems.at(0).Calorie, QString());
    QCOMPARE(p.main->m_CookItems.at(0).NiceValue, 9);

    ModalScript ok;
    ok.on(is<TElementForm>(), [&](QWidget *) {
        // Nothing of the cancelled showing survives.
        QVERIFY(form->Edit1->text().isEmpty());
        // The rating is read again from the file (9 shown as 5), not kept from star 2, which was
        // clicked in the cancelled showing.
        QCOMPARE(form->NiceRow->Rating(), 5);
        // Clearing the kind removes the "Kind=" line altogether instead of writing it with an
        // empty value.
        SetChoiceText(form->ComboBox1, QString());
        // The second dot is refused as it is typed, so the field holds "12.5" and the file gets
        // "Calorie=12.5".
        typeText(form->Edit1, u"12.5."_qs);
        settle();
        click(form->Panel1);
        QVERIFY(picker->isVisible());
        // The expected spot is the icon box's mapped position moved 10 px left and 12 px down. The
        // wizard places the picker with a vertical offset of −12 instead.
        QCOMPARE(picker->pos(), form->Panel1->mapToGlobal(form->Panel1->pos()) + QPoint(-10, 12));
        // Cell(TIconLists::BuiltInCount) is the first cell after the built-in icons, which here is
        // the one user icon. Choosing it hides the picker.
        click(picker->Cell(TIconLists::BuiltInCount));
        QVERIFY(!picker->isVisible());
        // Enter in a field presses "O K".
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(ok.problems.isEmpty(), qPrintable(ok.problems.join(u"; ")));
    QVERIFY(ok.finished());
    // Existing lines are rewritten where they stood: Icon is now 33, Extra stays, and NiceValue
    // becomes 5. Kind is gone. The new keys are appended in this order: Calorie, DifficultValue,
    // Date, and ImageFileName naming the user icon's file.
    QCOMPARE(readAll(status), cp932(u"Icon=33\r\nExtra=keep\r\nNiceValue=5\r\nCalorie=12.5\r\nDifficultValue=0\r\n"
                                    u"Date="_qs + TodayShortDate() + u"\r\nImageFileName=User.bmp\r\n"_qs));
    const TCookItem &item = p.main->m_CookItems.at(0);
    QCOMPARE(item.ImageIndex, 33);
    QCOMPARE(item.Kind, QString());
    QCOMPARE(item.Calorie, u"12.5"_qs);
    QCOMPARE(item.NiceValue, 5);
    QCOMPARE(item.DifficultValue, 0);
    // The entry reads as a rescan gives it, with the date just written.
    QCOMPARE(item.SaveDate, TodayShortDate());
    // The edited recipe, the only one here, stays selected at catalogue index 0.
    QCOMPARE(p.main->SelectedCatalogueIndex(), 0);

    // A built-in icon takes the user icon's file name away again.
    ModalScript builtIn;
    builtIn.on(is<TElementForm>(), [&](QWidget *) {
        QCOMPARE(form->Panel1->IndexText(), u"33"_qs);
        // This opens the picker the way a click on the icon box does. Cell 7 is a built-in icon.
        form->Image1Click();
        click(picker->Cell(7));
        click(form->Button1);
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(builtIn.problems.isEmpty(), qPrintable(builtIn.problems.join(u"; ")));
    QVERIFY(builtIn.finished());
    // With a built-in icon the ImageFileName line is dropped, and the Icon line is rewritten in
    // place as the first line.
    QVERIFY(!readAll(status).contains("ImageFileName"));
    QVERIFY(readAll(status).startsWith("Icon=7\r\n"));
}

void TestElementForm::attributeDialogKeyboard()
{
    // No status argument, so the recipe has no Status.txt. OK has to create one.
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    TElementForm *form = p.life->ElementForm;
    TIconForm *picker = p.life->IconForm;
    ModalScript script;
    script.on(is<TElementForm>(), [&](QWidget *) {
        // Tab visits every control in the order they are seen.
        const QStringList expected = {
            u"Panel1"_qs, u"ComboBox3"_qs, u"ComboBox1"_qs, u"ComboBox2"_qs, u"Edit1"_qs, u"Edit4"_qs,
            u"Edit2"_qs,  u"Edit3"_qs,     u"Image5"_qs,    u"Image6"_qs,    u"Image7"_qs, u"Image8"_qs,
            u"Image9"_qs, u"Image2"_qs,    u"Image3"_qs,    u"Image4"_qs,    u"Image10"_qs, u"Image11"_qs,
            u"Button1"_qs, u"Button2"_qs, u"Panel1"_qs,
        };
        form->Panel1->setFocus();
        QStringList seen;
        // It takes expected.size() samples, which is 21. The last one must be Panel1 again, which
        // shows that Tab wraps around from Button2.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget *f = QApplication::focusWidget();
            // An editable combo box keeps its focus on its inner line edit, so the combo box's own
            // name is recorded instead.
            if (f && qobject_cast<QComboBox *>(f->parentWidget()))
                f = f->parentWidget();
            seen << (f ? f->objectName() : u"-"_qs);
            // The key goes to whichever widget holds the focus now, not to the form.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(seen, expected);
        QCOMPARE(form->NiceRow->star(3)->accessibleName(), u"おいしさ 3"_qs);
        QCOMPARE(form->Panel1->accessibleName(), u"アイコン"_qs);
        // Stars and the icon box work from the keyboard.
        form->DifficultRow->star(4)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(form->DifficultRow->Rating(), 4);
        form->Panel1->setFocus();
        QTest::keyClick(form->Panel1, Qt::Key_Space);
        QVERIFY(picker->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), picker->Cell(0));
        // The picker lays out six cells to a row (cell 6 starts the second row). So Down moves
        // 0→6, Right moves 6→7, and Return picks icon 7.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!picker->isVisible());
        QCOMPARE(form->Panel1->IndexText(), u"7"_qs);
        // After a pick, the focus comes back to the icon box once the dialog is active again. QTRY
        // waits for that to happen.
        QTRY_COMPARE(QApplication::focusWidget(), form->Panel1);
        // Escape closes the picker without a pick.
        QTest::keyClick(form->Panel1, Qt::Key_Space);
        QVERIFY(picker->isVisible());
        // This waits until the picker is the active window, so the Escape below reaches the picker
        // and not the dialog.
        QTRY_COMPARE(QApplication::activeWindow(), picker);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
        QCOMPARE(form->Panel1->IndexText(), u"7"_qs);
        // So does turning to the dialog (a click there activates it).
        click(form->Panel1);
        QVERIFY(picker->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), picker);
        // Clicking a dialog field and activating the dialog hides the picker without changing the
        // icon. The hiding follows the change of activation, so QTRY is needed to wait for it.
        click(form->Edit3);
        form->activateWindow();
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(form->Panel1->IndexText(), u"7"_qs);
        click(form->Button1);
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    // No "Status.txt" before: OK makes one with today's date.
    QCOMPARE(readAll(p.cook(u"カレー/Status.txt"_qs)),
             cp932(u"Icon=7\r\nNiceValue=0\r\nDifficultValue=4\r\nDate="_qs + TodayShortDate() + u"\r\n"_qs));
}

// Opens the attribute dialog twice and the wizard twice. Each showing must start on its first
// field, even when the last showing ended with the focus on a star.
void TestElementForm::dialogsStartOnTheirFirstField()
{
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    TElementForm *form = p.life->ElementForm;
    TNewWizardForm *wizard = p.life->NewWizardForm;
    const auto focused = [] {
        QWidget *f = QApplication::focusWidget();
        if (f && qobject_cast<QComboBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : u"-"_qs;
    };
    // A focused star shows it, also when the focus did not come by Tab.
    const auto ringShown = [](TStarImage *star) {
        const QImage shown = star->grab().toImage();
        const QColor ring = star->palette().color(QPalette::Highlight);
        return shown.pixelColor(0, 0) == ring && shown.pixelColor(17, 9) == ring;
    };

    // The attribute dialog, twice: the focus left on a star is not kept.
    for (int round = 0; round < 2; ++round) {
        ModalScript script;
        script.on(is<TElementForm>(), [&](QWidget *) {
            // The first focus is the group combo box, even though Tab order starts at the icon
            // box.
            QCOMPARE(focused(), u"ComboBox3"_qs);
            TStarImage *star = form->NiceRow->star(2);
            QVERIFY(!ringShown(star));
            // MouseFocusReason shows that the ring appears for any focus reason, not only for
            // focus reached by Tab.
            star->setFocus(Qt::MouseFocusReason);
            QVERIFY(ringShown(star));
            form->reject();
        });
        trigger(p, u"miRecipeAttrEdit");
        QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
        QVERIFY(script.finished());
    }

    // The wizard's last page, reached by keyboard, twice likewise.
    for (int round = 0; round < 2; ++round) {
        ModalScript script;
        // Return in the name field accepts the name dialog. With the wizard check box left as it
        // starts, this leads on to the wizard.
        script.on(is<TNewForm>(), [](QWidget *w) {
            auto *name = static_cast<TNewForm *>(w);
            name->EditRecipeName->setText(u"新作"_qs);
            QTest::keyClick(name->EditRecipeName, Qt::Key_Return);
        });
        script.on(is<TNewWizardForm>(), [&](QWidget *) {
            // The wizard has to be active so that the Alt+N mnemonic reaches it.
            wizard->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(wizard));
            // The mnemonic clicks its button a moment later, as a click shows.
            for (int page = 1; page <= 3; ++page) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
                // Three presses move m_Index from 0 to 1, 2 and 3, the last page. QTRY waits
                // because the mnemonic clicks the button a moment later.
                QTRY_COMPARE(wizard->m_Index, page);
            }
            QCOMPARE(focused(), u"cmbGroup"_qs);
            // The focus is left on a star before cancelling, so the second round can show that it
            // is not restored.
            wizard->DifficultRow->star(4)->setFocus(Qt::MouseFocusReason);
            click(wizard->btnCancel);
        });
        trigger(p, u"miRecipeAdd");
        QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
        QVERIFY(script.finished());
    }
}

void TestElementForm::returnPressesOk_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("icon box") << u"Panel1"_qs;
    QTest::newRow("group") << u"ComboBox3"_qs;
    QTest::newRow("calories") << u"Edit1"_qs;
    QTest::newRow("cooking time") << u"Edit3"_qs;
    // Image7 is a star of the tastiness row, as in the Tab order above. Return must not rate with
    // it.
    QTest::newRow("tastiness star") << u"Image7"_qs;
}

void TestElementForm::returnPressesOk()
{
    // Return presses the default button "O K" wherever the focus is; it
    // neither opens the icon picker nor changes a rating.
    QFETCH(QString, focus);
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    TElementForm *form = p.life->ElementForm;
    bool pickerOpened = false;
    ModalScript script;
    script.on(is<TElementForm>(), [&](QWidget *) {
        // The control is looked up by its object name from the data row.
        QWidget *target = form->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QVERIFY(target->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The picker's state is read before the dialog can be rejected below, so a picker opened
        // by Return is still caught.
        pickerOpened = p.life->IconForm->isVisible();
        // If Return did not close the dialog, rejecting it lets trigger return. The result check
        // below then fails.
        if (form->isVisible())
            form->reject();
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    QVERIFY(!pickerOpened);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // With no icon ever chosen the file records Icon=-1, and both ratings are 0.
    QCOMPARE(readAll(p.cook(u"カレー/Status.txt"_qs)),
             cp932(u"Icon=-1\r\nNiceValue=0\r\nDifficultValue=0\r\nDate="_qs + TodayShortDate() + u"\r\n"_qs));
}

void TestElementForm::accessibleNamesAndRoles()
{
    Program p([](const QString &dir) { recipe(dir, u"カレー"_qs); });
    p.select(u"カレー"_qs);
    TElementForm *form = p.life->ElementForm;
    TIconForm *picker = p.life->IconForm;
    const auto name = [](QObject *o) {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o);
        return i ? i->text(QAccessible::Name) : u"<none>"_qs;
    };

    // The change mark is heard by what it says.
    TRecipePanes *panes = p.main->panes();
    // The change mark has no name while the panes are unchanged, and it is named "変更有り" once they
    // are.
    QCOMPARE(name(panes->PanelStatus), QString());
    panes->memFoodstuff->setPlainText(u"玉ねぎ"_qs);
    QCOMPARE(name(panes->PanelStatus), u"変更有り"_qs);
    // This clears the mark so that the command below does not first ask whether to save the edits.
    panes->ClearChanged();

    ModalScript script;
    script.on(is<TElementForm>(), [&](QWidget *) {
        // A choice field is found by its label, whatever value it holds.
        const struct {
            QComboBox *box;
            QString label;
        } fields[] = {{form->ComboBox3, u"グループ名"_qs}, {form->ComboBox1, u"種類"_qs}, {form->ComboBox2, u"量"_qs}};
        for (const auto &f : fields) {
            // All three boxes get the same text, so only a name taken from the label, not from the
            // value, can tell them apart.
            f.box->setEditText(u"和食"_qs);
            QCOMPARE(name(f.box->lineEdit()), f.label);
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.box);
            QStringList labels;
            // Each box must report exactly one Label relation, and it must be its own label.
            for (const auto &rel : box->relations(QAccessible::Label))
                labels << rel.first->text(QAccessible::Name);
            QCOMPARE(labels, QStringList{f.label});
        }
        // A star is a check box: checked when lit, and pressing it rates.
        QAccessibleInterface *star = QAccessible::queryAccessibleInterface(form->NiceRow->star(3));
        QCOMPARE(star->role(), QAccessible::CheckBox);
        QCOMPARE(star->text(QAccessible::Name), u"おいしさ 3"_qs);
        QVERIFY(!star->state().checked);
        QVERIFY(star->actionInterface());
        star->actionInterface()->doAction(star->actionInterface()->actionNames().first());
        // QTRY allows for the press taking effect after doAction returns. The stars up to 3 then
        // read as checked, and star 4 does not.
        QTRY_COMPARE(form->NiceRow->Rating(), 3);
        QVERIFY(star->state().checked);
        QVERIFY(QAccessible::queryAccessibleInterface(form->NiceRow->star(2))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(form->NiceRow->star(4))->state().checked);
        // The icon picker is a window of the application, in reach of the tools.
        QTest::keyClick(form->Panel1, Qt::Key_Space);
        QVERIFY(picker->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), picker);
        QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
        bool listed = false;
        // The picker must be among the accessible children of the application object itself.
        for (int i = 0; i < app->childCount(); ++i)
            listed = listed || app->child(i)->object() == picker;
        QVERIFY(listed);
        QCOMPARE(name(picker), u"アイコン選択"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        form->reject();
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
}

// The status file here is the lower-case "status.txt", encoded as UTF-8 and starting with the byte
// order mark. The dialog must write back into that file, keeping the mark.
void TestElementForm::attributeDialogKeepsByteOrderMark()
{
    // UTF-8 with its mark, a user icon named by file only.
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + u"Kind=和食\r\nDate=2020/01/02\r\nImageFileName=user.bmp\r\n"_qs.toUtf8();
    Program p([&](const QString &dir) {
        userIcon(dir);
        // A null status argument makes recipe() write no Status.txt, so the lower-case file put
        // below is the only status file.
        recipe(dir, u"カレー"_qs, QByteArray());
        put(dir + u"Cook/カレー/status.txt"_qs, utf8);
    });
    p.select(u"カレー"_qs);
    TElementForm *form = p.life->ElementForm;
    ModalScript script;
    script.on(is<TElementForm>(), [&](QWidget *) {
        // The lower-case "user.bmp" still matches the user icon file, which is icon 33.
        QCOMPARE(form->Panel1->IndexText(), u"33"_qs);
        QCOMPARE(form->ComboBox1->currentText(), u"和食"_qs);
        click(form->Button1);
    });
    trigger(p, u"miRecipeAttrEdit");
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(script.finished());
    QVERIFY(!QFile::exists(p.cook(u"カレー/Status.txt"_qs)));
    // The existing lines keep their order, including the old Date. The file name is written back
    // as "User.bmp", the case of the actual icon file. The new keys are appended, still in UTF-8
    // with the mark.
    QCOMPARE(readAll(p.cook(u"カレー/status.txt"_qs)),
             QByteArray("\xEF\xBB\xBF")
                 + u"Kind=和食\r\nDate=2020/01/02\r\nImageFileName=User.bmp\r\nIcon=33\r\nNiceValue=0\r\n"
                   u"DifficultValue=0\r\n"_qs.toUtf8());
}

void TestElementForm::attributeDialogLeavesASpecialStatusFileAlone()
{
    Program p([](const QString &dir) {
        recipe(dir, u"カレー"_qs);
        // Status.txt is made a FIFO, not a regular file. Opening a FIFO can block until the other
        // end is opened.
        QVERIFY(MakeFifo(dir + u"Cook/カレー/Status.txt"_qs));
    });
    const QString fifo = p.cook(u"カレー/Status.txt"_qs);
    // Only a message box that names this file and says it is not a regular file counts as the
    // notice.
    const auto isProblem = [fifo](QWidget *w) {
        auto *b = qobject_cast<QMessageBox *>(w);
        return b && b->text().contains(u"通常のファイルではない"_qs) && b->text().contains(fifo);
    };
    // At the end the test requires fired() to be false.
    TFifoWatchdog watchdog(fifo, 5000);
    ModalScript script;
    // Opening the recipe, then showing the dialog, tell of the file once each.
    script.on(isProblem, press(QMessageBox::Ok));
    script.on(isProblem, press(QMessageBox::Ok));
    script.on(is<TElementForm>(), [&](QWidget *) {
        TElementForm *form = p.life->ElementForm;
        // The dialog could not read the file, so its fields start empty.
        QVERIFY(form->Edit1->text().isEmpty());
        form->Edit1->setText(u"300"_qs);
        click(form->Button1);
    });
    // "O K" writes nothing over it and the dialog stays.
    script.on(isProblem, press(QMessageBox::Ok));
    // After the third notice the dialog is still shown, and it is rejected to end the command.
    script.on(is<TElementForm>(), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // The script is already set up before select, because opening the recipe shows the first
    // notice.
    p.select(u"カレー"_qs);
    trigger(p, u"miRecipeAttrEdit");
    // QTRY waits in case the script's last steps finish after trigger has returned.
    QTRY_VERIFY(script.finished());
    QVERIFY2(script.problems.isEmpty(), qPrintable(script.problems.join(u"; ")));
    QVERIFY(!watchdog.fired());
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    // The 300 typed in the dialog never reached the catalogue.
    QCOMPARE(p.main->m_CookItems.at(0).Calorie, QString());
}

int main(int argc, char **argv)
{
    // QApplication must exist before any widget, so it is created before qExec runs the tests.
    QApplication app(argc, argv);
    TestElementForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_elementform.moc"
