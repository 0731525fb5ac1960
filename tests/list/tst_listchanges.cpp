// One-recipe changes reach the list row by row: after each, the rows, their
// order and the selection are what a full refill with the sort gives, and
// the model was never reset.
#include "base/options.h"
#include "list/cooklistmodel.h"
#include "list/cooklistview.h"
#include "list/listrows.h"
#include "list/recipelistpanel.h"
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/iconlists.h"
#include "store/recipecreate.h"
#include "store/statusfile.h"

#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Caption, width and shown flag for each column; a sort key's magnitude minus one names the
// column, so ±1 sorts by name, ±2 by calories and ±3 by group.
const TColumnDatas Columns{{u"料理名"_qs, 80, true}, {u"カロリー"_qs, 60, true}, {u"グループ"_qs, 60, true}};

// A status file carrying only the calorie and group values.
TStatusFile status(const QString &calorie, const QString &group)
{
    TStatusFile s;
    s.setValue(TStatusFile::CalorieKey, calorie);
    s.setValue(TStatusFile::GroupKey, group);
    return s;
}

// Rows as text: catalogue index, icon, cells.
QStringList describe(const TRecipeListPanel &panel)
{
    // One line per model row, for example "3|0|ぶり大根|350|和食": the catalogue index, the image index,
    // then the cell texts.
    QStringList out;
    const TCookListModel *model = panel.CookListView->model();
    for (const TListRow &row : model->rows())
        out << QString::number(row.index) + u'|' + QString::number(row.imageIndex) + u'|' + row.texts.join(u'|');
    return out;
}

// A temporary Cook folder together with the catalogue scanned from it and what the panel is built
// from; the panel is declared last, so it is destroyed before the members it was constructed with.
struct Collection {
    QTemporaryDir dir;
    TCookItems items;
    TOptions options;
    TIconLists icons;
    std::unique_ptr<TRecipeListPanel> panel;

    QString cook() const { return dir.path() + u"/Cook"_qs; }
    // Creates a recipe folder with fixed ingredients and method, and the given calorie and group
    // in its status file, reporting the creation error on failure.
    void make(const QString &name, const QString &calorie, const QString &group)
    {
        QString error;
        TNewRecipeFiles files;
        files.ingredients = u"卵"_qs;
        files.method = u"煮る"_qs;
        QVERIFY2(CreateRecipeFolder(cook(), name, files, status(calorie, group), &error), qPrintable(error));
    }
    void setStatus(const QString &name, const QString &calorie, const QString &group)
    {
        // Overwrites the recipe's Status.txt, changing its attributes on disk without touching the
        // catalogue.
        QVERIFY(status(calorie, group).save(cook() + u'/' + name + u"/Status.txt"_qs));
    }
    int indexOf(const QString &name) const { return int(FindCatalogueEntry(items, name)); }
    // Reloads one entry from disk into the catalogue and returns the index the call reports, or -1
    // when it reports none.
    int sync(const QString &name)
    {
        int index = -1;
        SyncCatalogueEntry(items, cook(), name, icons.tables, &index);
        return index;
    }
    // Chooses a group the way a user would: opening the drop-down, picking the entry by its text,
    // then running the change handler.
    void chooseGroup(TRecipeListPanel &p, const QString &group) const
    {
        p.ComboBoxGroupDropDown();
        p.ComboBoxGroup->setCurrentIndex(p.ComboBoxGroup->findText(group));
        p.ComboBoxGroupChange();
    }
};

} // namespace

class TestListChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeMatchesRefill_data();
    void changeMatchesRefill();
    void sortedPositionMatchesSort_data();
    void sortedPositionMatchesSort();
};

// Nine changes times nine sorts give 81 rows that must update row by row, plus two rows where only
// a reset can keep up.
void TestListChanges::changeMatchesRefill_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("iconSort");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("oneRow"); // false: the list must refill (and still come out right)

    const QStringList changes{u"create"_qs, u"delete"_qs, u"rename"_qs, u"attributes"_qs, u"leaves group"_qs,
                              u"import several"_qs, u"outside"_qs, u"save"_qs, u"hidden"_qs};
    // key 0 leaves the list unsorted, otherwise its sign gives the direction and its magnitude the
    // column; iconSort sets the option, and a non-empty group filters the list to that group.
    const struct {
        const char *name;
        int key;
        bool iconSort;
        const char *group;
    } sorts[] = {
        {"unsorted", 0, false, ""},     {"name up", 1, false, ""},       {"name down", -1, false, ""},
        {"calories up", 2, false, ""},  {"calories down", -2, false, ""}, {"group down", -3, false, ""},
        {"icon up", 1, true, ""},       {"icon down", -1, true, ""},      {"group 和食", 2, false, "和食"},
    };
    for (const QString &change : changes)
        for (const auto &s : sorts)
            QTest::addRow("%s, %s", qPrintable(change), s.name)
                << change << s.key << s.iconSort << QString::fromUtf8(s.group) << true;
    // The list cannot follow: a sort chosen but not applied since a refill,
    // and a catalogue changed without the catalogue calls.
    QTest::newRow("sort not applied") << u"unapplied sort"_qs << 2 << false << QString() << false;
    QTest::newRow("changed directly") << u"direct"_qs << 1 << false << QString() << false;
}

void TestListChanges::changeMatchesRefill()
{
    QFETCH(QString, change);
    QFETCH(int, key);
    QFETCH(bool, iconSort);
    QFETCH(QString, group);
    QFETCH(bool, oneRow);

    Collection c;
    QVERIFY(QDir().mkpath(c.cook()));
    c.options.m_USE_ICONSORT = iconSort;
    // Equal calories and groups, so ties show their order.
    const struct {
        // The calories repeat (200 twice, 350 three times, 600 twice) and the names mix Latin
        // case, kana and kanji, so the tie order and script order are both visible.
        const char16_t *name, *calorie, *group;
    } start[] = {{u"あじの塩焼き", u"200", u"和食"}, {u"Curry", u"600", u"洋食"}, {u"curry soup", u"200", u""},
                 {u"ぶり大根", u"350", u"和食"},      {u"オムレツ", u"350", u"洋食"}, {u"肉じゃが", u"400", u"和食"},
                 {u"親子丼", u"600", u"和食"},        {u"Zuppa", u"", u""},          {u"やきとり", u"350", u"和食"}};
    for (const auto &r : start)
        c.make(QString::fromUtf16(r.name), QString::fromUtf16(r.calorie), QString::fromUtf16(r.group));
    QVERIFY(ScanCookFolder(c.cook(), c.icons.tables, c.items));
    // 肉じゃが is hidden before the panel is built, so it is already missing from the list when the
    // change happens.
    if (change == u"hidden")
        c.items[c.indexOf(u"肉じゃが"_qs)].Visible = false; // refined away

    c.panel = std::make_unique<TRecipeListPanel>(c.items, c.options, c.icons);
    TRecipeListPanel &panel = *c.panel;
    panel.fColumnDatas = Columns;
    panel.BuildListColumns();
    panel.resize(600, 400);
    panel.show();
    if (!group.isEmpty())
        c.chooseGroup(panel, group);
    // Fills the list with ぶり大根 selected, before any sort is applied, as a startup would.
    panel.SetCookItems(c.indexOf(u"ぶり大根"_qs));
    // For example -2 gives column 1, the calories, descending.
    if (key != 0) {
        panel.fColumnToSort = std::abs(key) - 1;
        panel.fSortAscend = key > 0;
        panel.ReapplySort();
    }
    if (change == u"unapplied sort")
        panel.SetCookItems(c.indexOf(u"ぶり大根"_qs)); // as a refinement leaves it
    // Every case starts with ぶり大根 selected, whatever sort or group filter is in force.
    QCOMPARE(panel.SelectedIndex(), c.indexOf(u"ぶり大根"_qs));

    // A modelReset means the list was refilled rather than changed row by row; the other two spies
    // count the selection signals a refill would send.
    QSignalSpy resets(panel.CookListView->model(), &QAbstractItemModel::modelReset);
    QSignalSpy selected(&panel, &TRecipeListPanel::recipeSelected);
    QSignalSpy deselected(&panel, &TRecipeListPanel::recipeDeselected);
    int select = -1;
    bool save = false;
    // The new recipe ties on calories and group with three existing ones, so its place among ties
    // is tested.
    if (change == u"create" || change == u"unapplied sort") {
        c.make(u"いわしの梅煮"_qs, u"350"_qs, u"和食"_qs);
        select = c.sync(u"いわしの梅煮"_qs);
    } else if (change == u"delete") {
        // Deletes the selected recipe, so select stays -1 and the reference list has no selection
        // either.
        QVERIFY(QDir(c.cook() + u"/ぶり大根"_qs).removeRecursively());
        c.sync(u"ぶり大根"_qs);
    } else if (change == u"rename") {
        QVERIFY(QDir(c.cook()).rename(u"ぶり大根"_qs, u"Amberjack"_qs));
        // The Latin name moves the entry a long way in a name sort; the rename call reports the
        // entry's new index into select.
        RenameCatalogueEntry(c.items, c.cook(), u"ぶり大根"_qs, u"Amberjack"_qs, c.icons.tables, &select);
    } else if (change == u"attributes") {
        c.setStatus(u"ぶり大根"_qs, u"150"_qs, u"和食"_qs);
        select = c.sync(u"ぶり大根"_qs);
    } else if (change == u"leaves group") {
        c.setStatus(u"ぶり大根"_qs, u"350"_qs, u"中華"_qs);
        select = c.sync(u"ぶり大根"_qs);
    } else if (change == u"import several") {
        c.make(u"Aioli"_qs, u"600"_qs, u"洋食"_qs);
        c.make(u"わかめご飯"_qs, u"200"_qs, u"和食"_qs);
        c.make(u"ZZ"_qs, u""_qs, u""_qs);
        c.sync(u"Aioli"_qs);
        c.sync(u"わかめご飯"_qs);
        select = c.sync(u"ZZ"_qs);
    } else if (change == u"outside") {
        // Another recipe changed on disk: one comes, one goes, one changes.
        c.setStatus(u"オムレツ"_qs, u"100"_qs, u"和食"_qs);
        c.make(u"Bagel"_qs, u"350"_qs, u"和食"_qs);
        QVERIFY(QDir(c.cook() + u"/Curry"_qs).removeRecursively());
        c.sync(u"オムレツ"_qs);
        c.sync(u"Bagel"_qs);
        c.sync(u"Curry"_qs);
        select = c.indexOf(u"ぶり大根"_qs);
    } else if (change == u"save") {
        c.setStatus(u"ぶり大根"_qs, u"50"_qs, u"和食"_qs);
        select = c.sync(u"ぶり大根"_qs);
        save = true;
    } else if (change == u"hidden") {
        // The change is to a hidden recipe, which must stay out of the list.
        c.setStatus(u"肉じゃが"_qs, u"1"_qs, u"和食"_qs);
        c.sync(u"肉じゃが"_qs);
        select = c.indexOf(u"ぶり大根"_qs);
    } else if (change == u"direct") {
        // Inserting straight into the catalogue shifts every index without going through the
        // catalogue calls, so the panel has no way to follow row by row.
        TCookItem extra = c.items.first();
        extra.Caption = u"ああ"_qs;
        c.items.insert(0, extra);
        select = c.indexOf(u"ぶり大根"_qs);
        c.make(u"いわしの梅煮"_qs, u"350"_qs, u"和食"_qs);
        c.sync(u"いわしの梅煮"_qs);
    }
    if (save)
        panel.RefreshEntry(select);
    else
        panel.RefillAfterChange(select);

    // The same catalogue refilled and sorted from scratch.
    TCookItems copy = c.items;
    TRecipeListPanel reference(copy, c.options, c.icons);
    reference.fColumnDatas = Columns;
    reference.BuildListColumns();
    if (!group.isEmpty())
        c.chooseGroup(reference, group);
    reference.SetCookItems(select);
    if (key != 0) {
        reference.fColumnToSort = std::abs(key) - 1;
        reference.fSortAscend = key > 0;
        reference.ReapplySort();
    }
    QCOMPARE(describe(panel), describe(reference));
    QCOMPARE(panel.SelectedIndex(), reference.SelectedIndex());
    // No reset exactly for the rows marked as one-row changes.
    QCOMPARE(resets.count() == 0, oneRow);
    if (save) {
        // The recipe stays open as it is.
        QCOMPARE(selected.count() + deselected.count(), 0);
    } else if (reference.SelectedIndex() >= 0) {
        // Selected (and so opened) again, once, as a refill does.
        QCOMPARE(selected.count(), 1);
        // The first argument of recipeSelected is the catalogue index of the row selected.
        QCOMPARE(selected.first().first().toInt(), reference.SelectedIndex());
    } else {
        QCOMPARE(selected.count(), 0);
        QCOMPARE(deselected.count(), 1);
    }
    QCOMPARE(panel.CountText(), reference.CountText());
    // The list keeps following after a change.
    c.make(u"ん"_qs, u"350"_qs, u"和食"_qs);
    const int last = c.sync(u"ん"_qs);
    panel.RefillAfterChange(last);
    TCookItems copy2 = c.items;
    TRecipeListPanel again(copy2, c.options, c.icons);
    again.fColumnDatas = Columns;
    again.BuildListColumns();
    if (!group.isEmpty())
        c.chooseGroup(again, group);
    again.SetCookItems(last);
    if (key != 0) {
        again.fColumnToSort = std::abs(key) - 1;
        again.fSortAscend = key > 0;
        again.ReapplySort();
    }
    QCOMPARE(describe(panel), describe(again));
    QCOMPARE(panel.SelectedIndex(), again.SelectedIndex());
}

void TestListChanges::sortedPositionMatchesSort_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("iconSort");
    // Keys 0, ±1 (name) and ±2 (calories), each with and without icon sorting: ten rows.
    for (int key : {0, 1, -1, 2, -2})
        for (bool icon : {false, true})
            QTest::addRow("key %d%s", key, icon ? " icons" : "") << key << icon;
}

// Every row taken out and put back where SortedPosition says lands where
// the full sort put it, ties and mixed scripts included.
void TestListChanges::sortedPositionMatchesSort()
{
    QFETCH(int, key);
    QFETCH(bool, iconSort);
    const QStringList captions{u"料理名"_qs, u"カロリー"_qs};
    // Names cover letter case, hiragana, katakana, kanji, half-width kana, the empty string,
    // numbers written as text and a blank; calories include non-numbers, decimals, a negative, an
    // exponent, an empty value and ties.
    const QStringList names{u"a"_qs,   u"A"_qs,  u"b"_qs,     u"あ"_qs, u"ア"_qs, u"亜"_qs,
                            u"ｱ"_qs,   u""_qs,   u"10"_qs,    u"9"_qs,  u"a b"_qs, u"ab"_qs};
    const QStringList calories{u"1"_qs, u"1"_qs, u"x"_qs, u"2.5"_qs, u""_qs, u"-3"_qs,
                               u"2.5"_qs, u"1"_qs, u"1e3"_qs, u"7"_qs, u"7"_qs, u"0"_qs};
    QList<TListRow> rows;
    for (int i = 0; i < names.size(); ++i)
        rows.append({i, i % 3, {names.at(i), calories.at(i)}});
    // After the full sort each row is already in place, so SortedPosition, given the sorted list,
    // the row's position and the row itself, must answer that same position.
    ListRows::Sort(rows, captions, key, iconSort);
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(ListRows::SortedPosition(rows, r, rows.at(r), captions, key, iconSort), r);
}

QTEST_MAIN(TestListChanges)
#include "tst_listchanges.moc"
