/*
 * Checks the pure row logic behind the recipe list: ListRows::CellText picks a recipe field by
 * column caption, Build turns a catalogue into rows filtered by group and visibility, NumericValue
 * reads a cell as a number, and Sort and SortOrder order rows by a signed one-based column key.
 * Every row is tagged with its start position in index, so each expectation is written as the list
 * of those tags after the call.
 */
#include "list/listrows.h"

#include <QtTest>

namespace {

// Rows of one text column each (icon index given separately), tagged by
// their start position so a result reads as the order of the tags.
QList<TListRow> rowsOf(const QStringList &texts, const QList<int> &icons = {})
{
    // texts[0] is "row<i>", so a first-column text sort keeps start order and the given text lands
    // in the second column; icons.value falls back to -1 for rows past the icon list.
    QList<TListRow> rows;
    for (int i = 0; i < texts.size(); ++i) {
        TListRow r;
        r.index = i;
        r.imageIndex = icons.value(i, -1);
        r.texts = {u"row"_qs + QString::number(i), texts.at(i)};
        rows.append(r);
    }
    return rows;
}

// Maps rows back to their start tags, which is the form every expected order takes.
QList<int> order(const QList<TListRow> &rows)
{
    QList<int> out;
    for (const TListRow &r : rows)
        out << r.index;
    return out;
}

} // namespace

class TestListRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data();
    void cellText();
    void buildFilters();
    void buildWithoutColumnsGivesNoRows();
    void numericValue_data();
    void numericValue();
    void sortSecondColumn_data();
    void sortSecondColumn();
    void iconSortFirstColumn_data();
    void iconSortFirstColumn();
    void sortOrderMatchesSort();
};

void TestListRows::cellText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Each caption reads its own field; タイトル reads the same field as 料理名.
    QTest::newRow("料理名") << u"料理名"_qs << u"肉じゃが"_qs;
    QTest::newRow("タイトル") << u"タイトル"_qs << u"肉じゃが"_qs;
    QTest::newRow("種類") << u"種類"_qs << u"主菜"_qs;
    QTest::newRow("量") << u"量"_qs << u"2人前"_qs;
    QTest::newRow("画") << u"画"_qs << u"○"_qs;
    QTest::newRow("登録日付") << u"登録日付"_qs << u"2024/05/01"_qs;
    QTest::newRow("カロリー") << u"カロリー"_qs << u"350"_qs;
    QTest::newRow("費用") << u"費用"_qs << u"500"_qs;
    QTest::newRow("調理時間") << u"調理時間"_qs << u"30分"_qs;
    QTest::newRow("グループ") << u"グループ"_qs << u"和食"_qs;
    QTest::newRow("塩分") << u"塩分"_qs << u"2.5"_qs;
    QTest::newRow("むずかしさ") << u"むずかしさ"_qs << u"3"_qs;
    // NiceValue -1 gives an empty cell, while DifficultValue 3 gives "3".
    QTest::newRow("おいしさ unset") << u"おいしさ"_qs << QString();
    QTest::newRow("unknown caption") << u"メモ"_qs << QString();
    // The caption carries a trailing blank, so it matches no column and the cell is empty.
    QTest::newRow("case of the caption matters") << u"料理名 "_qs << QString();
}

void TestListRows::cellText()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TCookItem item;
    item.Caption = u"肉じゃが"_qs;
    item.Kind = u"主菜"_qs;
    item.Amount = u"2人前"_qs;
    item.ExistStr = u"○"_qs;
    item.SaveDate = u"2024/05/01"_qs;
    item.Calorie = u"350"_qs;
    item.Price = u"500"_qs;
    item.WorkTime = u"30分"_qs;
    item.Group = u"和食"_qs;
    item.Salt = u"2.5"_qs;
    item.DifficultValue = 3;
    item.NiceValue = -1;
    QCOMPARE(ListRows::CellText(item, caption), text);
}

void TestListRows::buildFilters()
{
    const QString all = u"すべてのグループを表示"_qs;
    // Item 3 is hidden, item 1 differs from 和食 only by a trailing blank and item 2 has no group.
    TCookItems items(6);
    const QStringList groups{u"和食"_qs, u"和食 "_qs, QString(), u"和食"_qs, u"洋食"_qs, u"和食"_qs};
    for (int i = 0; i < items.size(); ++i) {
        items[i].Caption = QString::number(i);
        items[i].Group = groups.at(i);
        items[i].Visible = i != 3;
        items[i].ImageIndex = 10 + i;
    }
    const QStringList captions{u"料理名"_qs, u"グループ"_qs};

    // Passing the all-groups text as the group shows every visible item in catalogue order; the
    // last argument gets the same text in each call here.
    const QList<TListRow> everyGroup = ListRows::Build(items, captions, all, all);
    QCOMPARE(order(everyGroup), (QList<int>{0, 1, 2, 4, 5}));
    // Texts follow the caption list, Caption then Group, and the group keeps its trailing blank.
    QCOMPARE(everyGroup.at(1).texts, (QStringList{u"1"_qs, u"和食 "_qs}));
    QCOMPARE(everyGroup.at(1).imageIndex, 11);

    // Exact group only: no trailing blank, no empty group, no hidden entry.
    QCOMPARE(order(ListRows::Build(items, captions, u"和食"_qs, all)), (QList<int>{0, 5}));
    // The spelling with the blank matches only item 1.
    QCOMPARE(order(ListRows::Build(items, captions, u"和食 "_qs, all)), (QList<int>{1}));
}

void TestListRows::buildWithoutColumnsGivesNoRows()
{
    TCookItems items(3);
    for (TCookItem &i : items)
        i.Visible = true;
    // With no captions Build returns nothing, even though all three items are visible.
    QVERIFY(ListRows::Build(items, {}, u"x"_qs, u"x"_qs).isEmpty());
}

void TestListRows::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << u"120"_qs << 120.0;
    QTest::newRow("decimal") << u"80.5"_qs << 80.5;
    QTest::newRow("negative") << u"-2.5"_qs << -2.5;
    // These cases all read as 0.0: the whole text must be a number, so letters, units, commas, a
    // second point and full-width digits all fail.
    QTest::newRow("letters") << u"abc"_qs << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("unit") << u"350kcal"_qs << 0.0;
    QTest::newRow("thousands comma") << u"1,200"_qs << 0.0;
    QTest::newRow("two points") << u"1.2.3"_qs << 0.0;
    QTest::newRow("full-width digits") << u"１２０"_qs << 0.0;
}

void TestListRows::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ListRows::NumericValue(text), value);
}

void TestListRows::sortSecondColumn_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("expected");

    const QStringList calories{u"120"_qs, u"abc"_qs, QString(), u"80.5"_qs};
    // Key 2 sorts column 2 ascending and -2 the same column descending. Values are 120, 0, 0 and
    // 80.5; ascending gives the two zeros ("abc", empty) in start order 1, 2, then 3, 0, and
    // descending gives 0, 3 and again 1 before 2.
    QTest::newRow("カロリー ascending") << u"カロリー"_qs << calories << 2 << QList<int>{1, 2, 3, 0};
    QTest::newRow("カロリー descending") << u"カロリー"_qs << calories << -2 << QList<int>{0, 3, 1, 2};
    QTest::newRow("費用 is numeric") << u"費用"_qs << QStringList{u"1000"_qs, u"200"_qs} << 2 << QList<int>{1, 0};
    QTest::newRow("塩分 is numeric") << u"塩分"_qs << QStringList{u"10.5"_qs, u"9"_qs} << 2 << QList<int>{1, 0};
    // Not numeric, so "10" sorts before "9" as text.
    QTest::newRow("調理時間 is text") << u"調理時間"_qs << QStringList{u"9"_qs, u"10"_qs} << 2 << QList<int>{1, 0};
    // The empty text sorts first, then "10", then "5".
    QTest::newRow("おいしさ is text") << u"おいしさ"_qs << QStringList{u"5"_qs, u"10"_qs, QString()} << 2
                                     << QList<int>{2, 1, 0};
    // Each lowercase letter sorts before its uppercase, a, A, b, B; descending reverses this fully
    // to B, b, A, a.
    QTest::newRow("text with case, ascending")
        << u"種類"_qs << QStringList{u"b"_qs, u"B"_qs, u"a"_qs, u"A"_qs} << 2 << QList<int>{2, 3, 0, 1};
    QTest::newRow("text with case, descending")
        << u"種類"_qs << QStringList{u"b"_qs, u"B"_qs, u"a"_qs, u"A"_qs} << -2 << QList<int>{1, 0, 3, 2};
    QTest::newRow("kana order") << u"料理名"_qs << QStringList{u"さば"_qs, u"あじ"_qs, u"かつお"_qs} << 2
                                << QList<int>{1, 2, 0};
    // Key 5 names no column, so the rows stay in start order.
    QTest::newRow("key past the columns changes nothing")
        << u"種類"_qs << QStringList{u"b"_qs, u"a"_qs} << 5 << QList<int>{0, 1};
}

void TestListRows::sortSecondColumn()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    QFETCH(int, key);
    QFETCH(QList<int>, expected);
    QList<TListRow> rows = rowsOf(texts);
    // Column 1 is always 料理名 here, so only the second caption decides how column 2 compares.
    ListRows::Sort(rows, {u"料理名"_qs, caption}, key, true);
    QCOMPARE(order(rows), expected);
}

void TestListRows::iconSortFirstColumn_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("iconSort");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("expected");
    // Captions row0..row3 would keep their order as text; icons 3, 1, 3, 2.
    // Equal icons are never equal: ascending keeps them, descending turns them.
    QTest::newRow("icons ascending") << u"料理名"_qs << true << 1 << QList<int>{1, 3, 0, 2};
    // Descending puts icon 3 first with tag 2 before tag 0, the exact reverse of ascending.
    QTest::newRow("icons descending") << u"料理名"_qs << true << -1 << QList<int>{2, 0, 3, 1};
    // With the option on, column 1 sorts by icon even when its caption is numeric.
    QTest::newRow("icons whatever the column shows") << u"カロリー"_qs << true << 1 << QList<int>{1, 3, 0, 2};
    // Without the option the captions row0..row3 decide, so key -1 just reverses them.
    QTest::newRow("text without the option") << u"料理名"_qs << false << -1 << QList<int>{3, 2, 1, 0};
}

void TestListRows::iconSortFirstColumn()
{
    QFETCH(QString, caption);
    QFETCH(bool, iconSort);
    QFETCH(int, key);
    QFETCH(QList<int>, expected);
    // All second-column texts are equal, so only the first column or the icons can separate rows.
    QList<TListRow> rows = rowsOf({u"x"_qs, u"x"_qs, u"x"_qs, u"x"_qs}, {3, 1, 3, 2});
    ListRows::Sort(rows, {caption, u"種類"_qs}, key, iconSort);
    QCOMPARE(order(rows), expected);
}

void TestListRows::sortOrderMatchesSort()
{
    // A numeric first column compares its captions as numbers.
    QList<TListRow> rows;
    for (const QString &t : {u"120"_qs, u"9"_qs, u"x"_qs}) {
        TListRow r;
        r.index = int(rows.size());
        r.texts = {t};
        rows.append(r);
    }
    // SortOrder returns the tags in sorted order without moving rows; "120", "9" and "x" read as
    // 120, 9 and 0, so ascending gives 2, 1, 0, and Sort must then produce the same order.
    QCOMPARE(ListRows::SortOrder(rows, {u"カロリー"_qs}, 1, false), (QList<int>{2, 1, 0}));
    ListRows::Sort(rows, {u"カロリー"_qs}, 1, false);
    QCOMPARE(order(rows), (QList<int>{2, 1, 0}));
}

// These tests build no widgets, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestListRows)
#include "tst_listrows.moc"
