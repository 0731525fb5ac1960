/*
 * Drives the recipe list panel the way a user does, through header clicks, row clicks, key
 * presses, the group drop-down and the view-style buttons, and checks which catalogue entries it
 * shows, in what order and which is selected. Each test builds a Fixture that owns the catalogue,
 * options and icon lists the panel reads, so a test can change the catalogue and see the panel
 * pick that up on its next fill or refresh. SetCookItems fills the list and selects the given
 * catalogue index, with -1 selecting nothing. Signal spies check how often selection, count and
 * refresh signals fire.
 */
#include "store/iconlists.h"
#include "base/options.h"
#include "list/cooklistmodel.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "tests/support/accessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Image, nice and difficulty values start at -1, the unset value, so only the fields passed in
// reach the cells.
TCookItem item(const QString &caption, const QString &group = {}, const QString &calorie = {}, bool visible = true)
{
    TCookItem i;
    i.Caption = caption;
    i.Group = group;
    i.Calorie = calorie;
    i.Visible = visible;
    i.ImageIndex = -1;
    i.NiceValue = -1;
    i.DifficultValue = -1;
    return i;
}

// The panel over its own catalogue, shown so that clicks land.
struct Fixture {
    // Tests change items in place and the panel sees it, so these members must outlive the panel:
    // declared before it, they are constructed first and destroyed after it.
    TCookItems items;
    TOptions options;
    TIconLists icons;
    std::unique_ptr<TRecipeListPanel> panel;

    // The columns must be assigned before BuildListColumns, which creates the header sections from
    // them.
    explicit Fixture(TCookItems catalogue, const TColumnDatas &columns = ColumnSet::Defaults())
        : items(std::move(catalogue))
    {
        panel = std::make_unique<TRecipeListPanel>(items, options, icons);
        panel->fColumnDatas = columns;
        panel->BuildListColumns();
        panel->resize(700, 400);
        panel->show();
    }
    QTreeView *report() const { return panel->CookListView->reportView(); }
    QHeaderView *header() const { return report()->header(); }
    // Catalogue index behind each displayed row, from top to bottom.
    QList<int> shown() const
    {
        QList<int> out;
        for (int r = 0; r < panel->RowCount(); ++r)
            out << panel->CatalogueIndexAt(r);
        return out;
    }
    void clickHeader(int section) const
    {
        // Clicks 8 pixels inside the section's left edge at mid-height, clear of the resize zone
        // on its borders.
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {},
                          QPoint(header()->sectionViewportPosition(section) + 8, header()->height() / 2));
    }
    void clickRow(int row) const
    {
        // Aims at the centre of the row's first cell.
        const QRect rect = report()->visualRect(panel->CookListView->model()->index(row, 0));
        QTest::mouseClick(report()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QStringList captions() const
    {
        QStringList out;
        for (int c = 0; c < header()->count(); ++c)
            out << panel->CookListView->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
};

// The third field true makes a column shown; noColumnsNoRows passes false and gets no header
// section.
const TColumnDatas NameAndCalories{{u"料理名"_qs, 80, true}, {u"カロリー"_qs, 60, true}};

TCookItems groupCatalogue()
{
    // Same shape as the row tests' catalogue: B carries a trailing blank, C has no group and D is
    // hidden.
    return {item(u"A"_qs, u"和食"_qs), item(u"B"_qs, u"和食 "_qs), item(u"C"_qs),
            item(u"D"_qs, u"和食"_qs, {}, false), item(u"E"_qs, u"洋食"_qs), item(u"F"_qs, u"和食"_qs)};
}

// Chooses a group the way a user does: open the drop-down, pick, confirm.
void chooseGroup(QComboBox *combo, const QString &group)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // Exact, case-sensitive match, because groupDropDown lists entries that differ only in case.
    const int at = combo->findText(group, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(at >= 0, qPrintable(group));
    view->setCurrentIndex(combo->model()->index(at, 0));
    // Return on the popup's current entry commits it as a user choice does, so the panel's
    // reaction to the combo runs.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(combo->currentText(), group);
}

} // namespace

class TestRecipeListPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyCatalogue();
    void groupFilterIsExact();
    void selectIndexHiddenSelectsNothing();
    void noColumnsNoRows();
    void headerClicksSort();
    void sortKeepsSelectedRecipe();
    void refillIsCatalogueOrderRefreshSortsAgain();
    void rowColoursFollowPosition();
    void groupDropDown();
    void viewStyles();
    void rowSizesFollowTheIconsNotTheFirstRow_data();
    void rowSizesFollowTheIconsNotTheFirstRow();
    void reportRowsAfterTheIconViews_data();
    void reportRowsAfterTheIconViews();
    void startColumnsAndDraggedWidthReachFile();
    void guardRefusalKeepsRow();
    void guardAllowsMove();
};

void TestRecipeListPanel::emptyCatalogue()
{
    Fixture f({});
    QSignalSpy count(f.panel.get(), &TRecipeListPanel::countChanged);
    QSignalSpy deselected(f.panel.get(), &TRecipeListPanel::recipeDeselected);
    QSignalSpy cleared(f.panel.get(), &TRecipeListPanel::changeMarkCleared);
    // Even with nothing to show, one fill emits one count text, one deselection and at least one
    // change-mark clear.
    f.panel->SetCookItems(-1);
    QCOMPARE(f.panel->RowCount(), 0);
    QCOMPARE(count.size(), 1);
    // The count text is shown rows over catalogue size.
    QCOMPARE(count.at(0).at(0).toString(), u"表示数 : 0 / 0"_qs);
    QCOMPARE(deselected.size(), 1);
    QVERIFY(cleared.size() >= 1);
}

void TestRecipeListPanel::groupFilterIsExact()
{
    Fixture f(groupCatalogue());
    f.panel->SetCookItems(-1);
    QCOMPARE(f.shown(), (QList<int>{0, 1, 2, 4, 5}));
    // Hidden D still counts in the total of 6.
    QCOMPARE(f.panel->CountText(), u"表示数 : 5 / 6"_qs);

    QSignalSpy changed(f.panel.get(), &TRecipeListPanel::groupFilterChanged);
    chooseGroup(f.panel->ComboBoxGroup, u"和食"_qs);
    QCOMPARE(changed.size(), 1);
    // Not the trailing-blank spelling, not the empty group, not the hidden one.
    QCOMPARE(f.shown(), (QList<int>{0, 5}));
    QCOMPARE(f.panel->CountText(), u"表示数 : 2 / 6"_qs);

    chooseGroup(f.panel->ComboBoxGroup, u"すべてのグループを表示"_qs);
    QCOMPARE(f.shown(), (QList<int>{0, 1, 2, 4, 5}));
}

void TestRecipeListPanel::selectIndexHiddenSelectsNothing()
{
    Fixture f(groupCatalogue());
    chooseGroup(f.panel->ComboBoxGroup, u"和食"_qs);
    QSignalSpy selected(f.panel.get(), &TRecipeListPanel::recipeSelected);
    QSignalSpy deselected(f.panel.get(), &TRecipeListPanel::recipeDeselected);

    // Catalogue 5 is the second of the two 和食 rows, 0 and 5, so it lands on row 1.
    f.panel->SetCookItems(5);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 5);
    QCOMPARE(f.panel->SelectedIndex(), 5);
    QCOMPARE(f.panel->CookListView->selection()->currentIndex().row(), 1);

    // Each index exists in the catalogue but is not on screen, so asking for it clears the
    // selection and emits one deselection and no selection.
    for (int hidden : {4, 3, 2}) { // other group, refinement flag, empty group
        deselected.clear();
        f.panel->SetCookItems(hidden);
        QCOMPARE(f.panel->SelectedIndex(), -1);
        QCOMPARE(deselected.size(), 1);
    }
    QCOMPARE(selected.size(), 1);
}

void TestRecipeListPanel::noColumnsNoRows()
{
    Fixture f({item(u"A"_qs), item(u"B"_qs)}, {{u"料理名"_qs, 70, false}});
    f.panel->SetCookItems(0);
    // The only column is not shown, so there is no header section and no row, though the count
    // still reports 2 entries.
    QCOMPARE(f.header()->count(), 0);
    QCOMPARE(f.panel->RowCount(), 0);
    QCOMPARE(f.panel->SelectedIndex(), -1);
    QCOMPARE(f.panel->CountText(), u"表示数 : 0 / 2"_qs);
}

void TestRecipeListPanel::headerClicksSort()
{
    Fixture f({item(u"b"_qs, {}, u"120"_qs), item(u"a"_qs, {}, u"abc"_qs), item(u"c"_qs),
               item(u"d"_qs, {}, u"80.5"_qs)},
              NameAndCalories);
    f.panel->SetCookItems(-1);
    QVERIFY(QTest::qWaitForWindowExposed(f.panel.get()));

    // Clicking a new column sorts it ascending: "abc" and the empty calorie read as 0 and keep
    // catalogue order, then 80.5 and 120.
    f.clickHeader(1);
    QCOMPARE(f.panel->fColumnToSort, 1);
    QVERIFY(f.panel->fSortAscend);
    QCOMPARE(f.shown(), (QList<int>{1, 2, 3, 0}));

    // Clicking the same column again turns it to descending.
    f.clickHeader(1);
    QVERIFY(!f.panel->fSortAscend);
    QCOMPARE(f.shown(), (QList<int>{0, 3, 1, 2}));

    // Moving to another column starts ascending again; names b, a, c, d give 1, 0, 2, 3.
    f.clickHeader(0);
    QCOMPARE(f.panel->fColumnToSort, 0);
    QVERIFY(f.panel->fSortAscend);
    QCOMPARE(f.shown(), (QList<int>{1, 0, 2, 3}));
}

void TestRecipeListPanel::sortKeepsSelectedRecipe()
{
    Fixture f({item(u"c"_qs), item(u"a"_qs), item(u"b"_qs)}, NameAndCalories);
    f.panel->SetCookItems(0);
    QSignalSpy selected(f.panel.get(), &TRecipeListPanel::recipeSelected);
    QSignalSpy deselected(f.panel.get(), &TRecipeListPanel::recipeDeselected);
    // Calls the header-click handler directly; "c" moves from row 0 to row 2 and stays selected.
    f.panel->CookListViewColumnClick(0);
    QCOMPARE(f.shown(), (QList<int>{1, 2, 0}));
    QCOMPARE(f.panel->SelectedIndex(), 0);
    QCOMPARE(f.panel->CookListView->selection()->currentIndex().row(), 2);
    // Moving with its row is no new selection: the open recipe is not reloaded.
    QCOMPARE(selected.size(), 0);
    QCOMPARE(deselected.size(), 0);
}

void TestRecipeListPanel::refillIsCatalogueOrderRefreshSortsAgain()
{
    Fixture f({item(u"a"_qs, {}, u"1"_qs), item(u"b"_qs, {}, u"3"_qs), item(u"c"_qs, {}, u"2"_qs)}, NameAndCalories);
    f.panel->SetCookItems(-1);
    // Two clicks on the calorie column leave it sorted descending: 3, 2, 1.
    f.panel->CookListViewColumnClick(1);
    f.panel->CookListViewColumnClick(1);
    QCOMPARE(f.shown(), (QList<int>{1, 2, 0}));

    // A plain fill lists catalogue order again, even though the descending calorie sort is still
    // set.
    f.panel->SetCookItems(-1);
    QCOMPARE(f.shown(), (QList<int>{0, 1, 2}));

    // The refresh rescans, keeps the selected catalogue index and sorts again.
    f.panel->SetCookItems(2);
    QSignalSpy enabled(f.panel.get(), &TRecipeListPanel::updateEnabledChanged);
    QSignalSpy refreshed(f.panel.get(), &TRecipeListPanel::refreshed);
    // The callback appends a recipe with calorie 9 during the refresh; the rescan shows all four
    // sorted descending again, 9, 3, 2, 1, and keeps catalogue index 2 selected. The refresh
    // control goes disabled while it runs and enabled afterwards, hence two signals, false then
    // true.
    f.panel->miUpdateClick(nullptr, [&f] { f.items.append(item(u"d"_qs, {}, u"9"_qs)); });
    QCOMPARE(f.shown(), (QList<int>{3, 1, 2, 0}));
    QCOMPARE(f.panel->SelectedIndex(), 2);
    QCOMPARE(f.panel->CountText(), u"表示数 : 4 / 4"_qs);
    QCOMPARE(enabled.size(), 2);
    QCOMPARE(enabled.at(0).at(0).toBool(), false);
    QCOMPARE(enabled.at(1).at(0).toBool(), true);
    QCOMPARE(refreshed.size(), 1);
}

void TestRecipeListPanel::rowColoursFollowPosition()
{
    Fixture f({item(u"b"_qs), item(u"a"_qs), item(u"c"_qs)});
    f.panel->SetCookItems(-1);
    const QAbstractItemModel *model = f.panel->CookListView->model();
    // Reads a cell's background from the model.
    const auto colour = [model](int row, int column) {
        return model->data(model->index(row, column), Qt::BackgroundRole).value<QColor>();
    };
    // Row 0 shares one colour across columns 0 and 1 and row 1 differs there, while column 2
    // alternates between two colours of its own by row.
    const auto check = [&] {
        QCOMPARE(colour(0, 0), QColor(240, 240, 255));
        QCOMPARE(colour(0, 1), QColor(240, 240, 255));
        QCOMPARE(colour(1, 0), QColor(255, 255, 255));
        QCOMPARE(colour(0, 2), QColor(230, 230, 255));
        QCOMPARE(colour(1, 2), QColor(255, 255, 215));
        QCOMPARE(colour(2, 2), QColor(230, 230, 255));
    };
    check();
    f.panel->CookListViewColumnClick(0);
    QCOMPARE(f.shown(), (QList<int>{1, 0, 2}));
    // After the sort moves recipes to other rows the same colours hold, so colour follows the row
    // position, not the recipe.
    check();
}

void TestRecipeListPanel::groupDropDown()
{
    Fixture f({item(u"1"_qs, u"italian"_qs), item(u"2"_qs), item(u"3"_qs, u"Asian"_qs, {}, false),
               item(u"4"_qs, u"ITALIAN"_qs), item(u"5"_qs, u"banana"_qs), item(u"6"_qs, u"Italian"_qs)});
    // Distinct groups of all recipes, the hidden one's Asian included, with no empty entry; the
    // three spellings of italian collapse to that of the earliest recipe.
    QCOMPARE(f.panel->GroupChoices(), (QStringList{u"Asian"_qs, u"banana"_qs, u"italian"_qs}));

    QComboBox *combo = f.panel->ComboBoxGroup;
    chooseGroup(combo, u"banana"_qs);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // The all-groups choice comes first, ahead of the group list.
    QCOMPARE(entries, (QStringList{u"すべてのグループを表示"_qs, u"Asian"_qs, u"banana"_qs, u"italian"_qs}));
    combo->hidePopup();

    // The shown group stays chosen while it exists, else the first entry.
    f.panel->ComboBoxGroupDropDown();
    QCOMPARE(combo->currentText(), u"banana"_qs);
    f.items[4].Group = u"apple"_qs;
    // Once recipe 5's group is apple, banana no longer exists, so the first entry is chosen and
    // apple takes position 1.
    f.panel->ComboBoxGroupDropDown();
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemText(1), u"apple"_qs);
}

void TestRecipeListPanel::rowSizesFollowTheIconsNotTheFirstRow_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("report") << int(TCookListView::Report);
    QTest::newRow("list") << int(TCookListView::List);
    QTest::newRow("large icons") << int(TCookListView::LargeIcon);
    QTest::newRow("small icons") << int(TCookListView::SmallIcon);
}

void TestRecipeListPanel::rowSizesFollowTheIconsNotTheFirstRow()
{
    // The first recipe has no icon and a short name: the others still get
    // room for their 32-pixel icons and their whole names.
    QFETCH(int, style);
    // Item 0 has no icon and the shortest name, so a view that sized every row from the first
    // would make the others too small.
    TCookItems catalogue{item(u"me"_qs), item(u"肉じゃがの煮込み定食"_qs), item(u"b"_qs)};
    catalogue[1].ImageIndex = 5;
    catalogue[2].ImageIndex = 3;
    Fixture f(catalogue);
    // Icons are loaded only after the panel is built; the row sizes must still follow them.
    f.icons.loadBuiltIn();
    f.panel->tbtnReportClick(style);
    f.panel->SetCookItems(-1);
    QAbstractItemView *view = f.panel->CookListView->currentView();
    // Lets the views lay out their items before their rectangles are read.
    QCoreApplication::processEvents();
    const QFontMetrics fm(view->font());
    for (int row = 0; row < 3; ++row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        const QString name = catalogue.at(row).Caption;
        QVERIFY2(rect.height() >= 32, qPrintable(name));
        if (style == TCookListView::LargeIcon) {
            // Large icons stack the name under the icon, so a row needs the icon plus one text
            // line and nearly the grid width, with 4 pixels of slack.
            QVERIFY2(rect.height() >= 32 + fm.height(), qPrintable(name));
            QVERIFY2(rect.width() >= TCookListView::LargeIconGrid.width() - 4, qPrintable(name));
        } else if (style != TCookListView::Report) {
            // List and small-icon views put the name beside the icon, so each row is at least the
            // icon plus the name wide.
            QVERIFY2(rect.width() >= 32 + fm.horizontalAdvance(name), qPrintable(name));
        }
    }
}

void TestRecipeListPanel::reportRowsAfterTheIconViews_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("large icons") << int(TCookListView::LargeIcon);
    QTest::newRow("list") << int(TCookListView::List);
}

void TestRecipeListPanel::reportRowsAfterTheIconViews()
{
    // A program that starts in another view (and sets its text size there)
    // shows the report rows as tall as if it had started in the report.
    QFETCH(int, style);
    TCookItems catalogue{item(u"肉じゃが"_qs), item(u"カレー"_qs)};
    catalogue[0].ImageIndex = 5;
    Fixture reference(catalogue);
    reference.icons.loadBuiltIn();
    // The reference sets text size 13 before switching to the report view and filling it.
    reference.panel->ChangeFontSize(13);
    reference.panel->tbtnReportClick(TCookListView::Report);
    reference.panel->SetCookItems(-1);
    QCoreApplication::processEvents();
    const int height = reference.report()->visualRect(reference.report()->model()->index(0, 0)).height();
    QVERIFY(height >= 32);

    Fixture f(catalogue);
    f.icons.loadBuiltIn();
    // This panel fills in another view, changes the text size only there and switches to the
    // report last; its report rows must match the reference height exactly.
    f.panel->tbtnReportClick(style);
    f.panel->SetCookItems(-1);
    f.panel->ChangeFontSize(13);
    QCoreApplication::processEvents();
    f.panel->tbtnReportClick(TCookListView::Report);
    QCoreApplication::processEvents();
    for (int row = 0; row < 2; ++row)
        QCOMPARE(f.report()->visualRect(f.report()->model()->index(row, 0)).height(), height);
}

void TestRecipeListPanel::viewStyles()
{
    Fixture f({item(u"a"_qs)});
    // Nothing pressed until the settings say which.
    QCOMPARE(f.panel->ViewStyle(), -1);
    QCOMPARE(f.panel->CookListView->style(), TCookListView::Report);

    // Clicking the icon button gives style 2, the large-icon style and the icon widget.
    QTest::mouseClick(f.panel->tbtnIcon, Qt::LeftButton);
    QCOMPARE(f.panel->ViewStyle(), 2);
    QCOMPARE(f.panel->CookListView->style(), TCookListView::LargeIcon);
    QCOMPARE(f.panel->CookListView->currentWidget(), static_cast<QWidget *>(f.panel->CookListView->iconView()));

    // 7 is no style, so nothing changes.
    f.panel->tbtnReportClick(7);
    QCOMPARE(f.panel->ViewStyle(), 2);
    QCOMPARE(f.panel->CookListView->style(), TCookListView::LargeIcon);

    f.panel->tbtnReportClick(1);
    // The style buttons check exclusively: pressing list releases the icon button.
    QVERIFY(f.panel->tbtnList->isChecked());
    QVERIFY(!f.panel->tbtnIcon->isChecked());
    QCOMPARE(f.panel->CookListView->style(), TCookListView::List);
    f.panel->tbtnReportClick(0);
    QCOMPARE(f.panel->CookListView->currentWidget(), static_cast<QWidget *>(f.report()));
    // An assistive tool toggles the button without clicking it.
    DoAccessibleAction(f.panel->tbtnSmallIcon);
    QCOMPARE(f.panel->ViewStyle(), 3);
    QCOMPARE(f.panel->CookListView->style(), TCookListView::SmallIcon);
}

void TestRecipeListPanel::startColumnsAndDraggedWidthReachFile()
{
    QTemporaryDir dir;
    const QString programDir = dir.path() + u'/';
    Fixture f({item(u"a"_qs)}, {});
    QString error;
    // The fresh folder holds no column file, yet the load succeeds and gives the five default
    // columns with widths 70, 50, 40, 25 and 75.
    QVERIFY(f.panel->LoadColumnSet(programDir, &error));
    f.panel->BuildListColumns();
    f.panel->SetCookItems(-1);
    QVERIFY(QTest::qWaitForWindowExposed(f.panel.get()));
    QCOMPARE(f.captions(), (QStringList{u"料理名"_qs, u"種類"_qs, u"量"_qs, u"画"_qs, u"登録日付"_qs}));
    QCOMPARE(f.panel->CookListView->columnWidths(), (QList<int>{70, 50, 40, 25, 75}));

    // Drag the right edge of "種類" 40 pixels to the right.
    QWidget *viewport = f.header()->viewport();
    // Last pixel of section 1, where the header offers resizing.
    const int edge = f.header()->sectionViewportPosition(1) + f.header()->sectionSize(1) - 1;
    const QPoint from(edge, f.header()->height() / 2);
    const QPoint to = from + QPoint(40, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The move event carries the left button as held, so the header treats it as a drag.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // 50 plus the 40 dragged pixels.
    QCOMPARE(f.header()->sectionSize(1), 90);

    // Takes the view's widths into the column data before saving; the file read back must equal
    // the defaults with only column 1 changed to 90.
    f.panel->TakeOverColumnWidths();
    QVERIFY(f.panel->SaveColumnSet(programDir, &error));
    TColumnDatas stored;
    QVERIFY(ColumnSet::Load(programDir, &stored, &error));
    TColumnDatas expected = ColumnSet::Defaults();
    expected[1].Width = 90;
    QCOMPARE(stored, expected);
}

void TestRecipeListPanel::guardRefusalKeepsRow()
{
    Fixture f({item(u"a"_qs), item(u"b"_qs), item(u"c"_qs)});
    f.panel->SetCookItems(0);
    QVERIFY(QTest::qWaitForWindowExposed(f.panel.get()));
    // This guard counts its calls and refuses every move.
    int asked = 0;
    f.panel->SetSelectionGuard([&asked] {
        ++asked;
        return false;
    });
    QSignalSpy selected(f.panel.get(), &TRecipeListPanel::recipeSelected);
    TGuardedSelectionModel *selection = f.panel->CookListView->selection();

    // A click on another row asks once, and the refusal keeps both the selection and the current
    // index on row 0.
    f.clickRow(2);
    QCOMPARE(asked, 1);
    QCOMPARE(selection->selectedRow(), 0);
    QCOMPARE(selection->currentIndex().row(), 0);

    f.report()->setFocus();
    // Keyboard moves go through the same guard.
    QTest::keyClick(f.report(), Qt::Key_Down);
    QCOMPARE(asked, 2);
    QCOMPARE(selection->selectedRow(), 0);
    QCOMPARE(selection->currentIndex().row(), 0);
    QCOMPARE(selected.size(), 0);

    // Clicking the selected row again asks nothing.
    f.clickRow(0);
    QCOMPARE(asked, 2);
}

void TestRecipeListPanel::guardAllowsMove()
{
    Fixture f({item(u"a"_qs), item(u"b"_qs), item(u"c"_qs)});
    f.panel->SetCookItems(0);
    QVERIFY(QTest::qWaitForWindowExposed(f.panel.get()));
    int asked = 0;
    // This guard counts its calls and allows every move.
    f.panel->SetSelectionGuard([&asked] {
        ++asked;
        return true;
    });
    QSignalSpy selected(f.panel.get(), &TRecipeListPanel::recipeSelected);
    TGuardedSelectionModel *selection = f.panel->CookListView->selection();

    // Allowed, the click moves the selection and emits one selection with the catalogue index,
    // equal to the row since nothing is sorted.
    f.clickRow(2);
    QCOMPARE(asked, 1);
    QCOMPARE(selection->selectedRow(), 2);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 2);

    f.report()->setFocus();
    // Up from row 2 asks again and selects row 1, a second selection.
    QTest::keyClick(f.report(), Qt::Key_Up);
    QCOMPARE(asked, 2);
    QCOMPARE(selection->selectedRow(), 1);
    QCOMPARE(selection->currentIndex().row(), 1);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(f.panel->SelectedIndex(), 1);
}

// The panel tests show widgets, so they need the full widget test main.
QTEST_MAIN(TestRecipeListPanel)
#include "tst_recipelistpanel.moc"
