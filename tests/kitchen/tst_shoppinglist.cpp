/*
 * Qt Test cases for the shopping list model: recipes with their wanted and base servings are
 * merged into items, grouped by material categories, written to and read from a file and turned
 * into plain text. categories() builds one fixed category list shared by the cases. itemTexts
 * flattens items into one string with checked ones marked, so a whole merge result is a single
 * comparison.
 */
#include "kitchen/shoppinglist.h"
#include "tests/support/fulldisk.h"
#include "tests/support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Splits the text on LF into the recipe's lines; servings is the count wanted and base the
// recipe's own count, with 0 meaning unknown.
TShoppingRecipe recipe(const QString &name, int servings, double base, const QString &lines)
{
    return {name, servings, base, lines.split(u'\n')};
}

TMaterialCategories categories()
{
    TMaterialCategories c;
    // Bracketed 【】 lines open categories in order, 野菜 0, 肉 1 and so on, and a line with two words
    // lists synonyms; [た行] opens none, since 豚肉ロース still falls in category 1.
    c.setLines({u"【野菜】"_qs, u"[た行]"_qs, u"たまねぎ 玉葱"_qs, u"にんじん"_qs, u"【肉】"_qs, u"豚肉"_qs,
                u"鶏もも肉"_qs, u"【調味料】"_qs, u"しょうゆ"_qs, u"塩"_qs, u"砂糖"_qs, u"【材料】"_qs, u"卵"_qs});
    return c;
}

QString itemTexts(const QList<TShoppingItem> &items)
{
    QStringList out;
    for (const TShoppingItem &i : items)
        out << (i.checked ? u"x "_qs : QString()) + i.text();
    return out.join(u" | "_qs);
}

} // namespace

class TestShoppingList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void merge_data();
    void merge();
    void categoryOf_data();
    void categoryOf();
    void checkedGoLast();
    void roundTrip();
    void plainText();
    void notAListFile();
    void fullDiskKeepsTheOldFile();
};

void TestShoppingList::merge_data()
{
    QTest::addColumn<QList<TShoppingRecipe>>("recipes");
    QTest::addColumn<QString>("items");

    // 卵, たまご and 玉子 count as one item: 2 + 1 + 1 = 4個.
    QTest::newRow("synonyms merge")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"卵 2個"_qs), recipe(u"B"_qs, 2, 2, u"たまご 1個"_qs),
                                  recipe(u"C"_qs, 2, 2, u"玉子 1個"_qs)}
        << u"卵 4個"_qs;
    // Different units are not converted and stay joined with +.
    QTest::newRow("units side by side")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"卵 3個"_qs), recipe(u"B"_qs, 2, 2, u"卵 100g"_qs)}
        << u"卵 3個 + 100g"_qs;
    // 1kg + 200g = 1.2kg, kept in kilograms.
    QTest::newRow("kilograms and grams add")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"豚肉 1kg"_qs), recipe(u"B"_qs, 2, 2, u"豚肉 200g"_qs)}
        << u"豚肉 1.2kg"_qs;
    // Servings 4 over base 2 doubles each line, and 野菜 sorts before 調味料.
    QTest::newRow("servings scale")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 4, 2, u"しょうゆ 大さじ1\n玉ねぎ 1/2個"_qs)}
        << u"玉ねぎ 1個 | しょうゆ 大さじ2"_qs;
    // Base 0 means unknown, so the line is not scaled.
    QTest::newRow("unknown base taken as written")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 4, 0, u"にんじん 1本"_qs)} << u"にんじん 1本"_qs;
    // Section lines are left out; the unmeasured 少々 goes after the measured amount.
    QTest::newRow("sections skipped, notes kept")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"【A】\n塩 少々\n●調味料\n砂糖 小さじ1"_qs),
                                  recipe(u"B"_qs, 2, 2, u"塩 小さじ1/2"_qs)}
        << u"塩 小さじ1/2 + 少々 | 砂糖 小さじ1"_qs;
    // Only the first amount counts: 1枚 + 2枚 = 3枚, and the 300g is dropped.
    QTest::newRow("size and weight: first amount")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"鶏もも肉 1枚（300g）"_qs),
                                  recipe(u"B"_qs, 2, 2, u"鶏もも肉 2枚"_qs)}
        << u"鶏もも肉 3枚"_qs;
    // A range adds to both ends: 2〜3 + 1 = 3〜4.
    QTest::newRow("ranges add")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"トマト 2〜3個"_qs), recipe(u"B"_qs, 2, 2, u"トマト 1個"_qs)}
        << u"トマト 3〜4個"_qs;
    // Items follow category order, and パセリ, in no category, comes last.
    QTest::newRow("grouped by category")
        << QList<TShoppingRecipe>{recipe(u"A"_qs, 2, 2, u"豚肉 100g\nパセリ 1枝\nたまねぎ 1個\n卵 1個"_qs)}
        << u"たまねぎ 1個 | 豚肉 100g | 卵 1個 | パセリ 1枝"_qs;
}

void TestShoppingList::merge()
{
    QFETCH(QList<TShoppingRecipe>, recipes);
    QFETCH(QString, items);
    TShoppingList list;
    list.recipes = recipes;
    QCOMPARE(itemTexts(list.items(categories())), items);
}

void TestShoppingList::categoryOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("category");
    QTest::newRow("exact") << u"にんじん"_qs << 0;
    // 人参 is not among the lines yet resolves to the category of にんじん.
    QTest::newRow("synonym of an entry") << u"人参"_qs << 0;
    // A name containing an entry takes that entry's category.
    QTest::newRow("holds an entry") << u"豚肉ロース"_qs << 1;
    // Unknown names give -1.
    QTest::newRow("unknown") << u"パセリ"_qs << -1;
}

void TestShoppingList::categoryOf()
{
    QFETCH(QString, name);
    QFETCH(int, category);
    QCOMPARE(categories().categoryOf(name), category);
}

void TestShoppingList::checkedGoLast()
{
    TShoppingList list;
    list.recipes = {recipe(u"A"_qs, 2, 2, u"たまねぎ 1個\nにんじん 1本\n豚肉 100g"_qs)};
    // The key of 玉ねぎ matches たまねぎ, so that item is checked and moves after all unchecked ones.
    list.setChecked(TShoppingList::KeyOf(u"玉ねぎ"_qs), true);
    QCOMPARE(itemTexts(list.items(categories())), u"にんじん 1本 | 豚肉 100g | x たまねぎ 1個"_qs);
}

void TestShoppingList::roundTrip()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(TShoppingList::FileName);
    TShoppingList list;
    list.recipes = {recipe(u"肉じゃが"_qs, 4, 2, u"じゃがいも 3個\n\t牛肉 200g"_qs),
                    recipe(u"親子丼"_qs, 1, 0, u"卵 2個"_qs)};
    // Checked state is stored by key, here たまご, apart from any recipe.
    list.setChecked(u"たまご"_qs, true);
    QString error;
    QVERIFY2(list.save(path, &error), qPrintable(error));
    const QByteArray bytes = readAll(path);
    // Every LF in the file is part of a CRLF, no empty lines appear, and names are stored in
    // cp932.
    QVERIFY(bytes.contains("\r\n"));
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    QVERIFY(bytes.contains(cp932(u"肉じゃが"_qs)));

    TShoppingList back;
    QVERIFY(back.load(path, &error));
    QCOMPARE(back.recipes.size(), 2);
    QCOMPARE(back.recipes.at(0).name, u"肉じゃが"_qs);
    QCOMPARE(back.recipes.at(0).servings, 4);
    QCOMPARE(back.recipes.at(0).baseServings, 2.0);
    // A tab inside a line cannot break the file apart.
    QCOMPARE(back.recipes.at(0).lines, (QStringList{u"じゃがいも 3個"_qs, u" 牛肉 200g"_qs}));
    QCOMPARE(back.checkedKeys, QSet<QString>{u"たまご"_qs});
    QCOMPARE(back.toText(), list.toText());

    TShoppingList none;
    // A missing file loads as success with an empty list.
    QVERIFY(none.load(tmp.filePath(u"missing.dat"_qs)));
    QVERIFY(none.recipes.isEmpty());
}

void TestShoppingList::plainText()
{
    TShoppingList list;
    list.recipes = {recipe(u"カレー"_qs, 4, 2, u"たまねぎ 1個\nパセリ 適量"_qs)};
    // Doubling gives たまねぎ 2個; the checked パセリ goes under 購入済み with a filled box instead of a
    // category.
    list.setChecked(u"パセリ"_qs, true);
    QCOMPARE(list.plainText(categories()),
             u"買い物リスト\n・カレー (4人分)\n\n【野菜】\n□ たまねぎ 2個\n\n【購入済み】\n■ パセリ 適量\n"_qs);
}

void TestShoppingList::notAListFile()
{
    TShoppingList list;
    list.recipes = {recipe(u"A"_qs, 2, 2, u"卵 1個"_qs)};
    QString error;
    // Text without the expected header fails with a message and leaves the current recipes as they
    // were.
    QVERIFY(!list.fromText(u"[Something]\r\nRecipe=x\t1\t1\r\n"_qs, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(list.recipes.size(), 1);
}

void TestShoppingList::fullDiskKeepsTheOldFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(TShoppingList::FileName);
    TShoppingList old;
    old.recipes = {recipe(u"A"_qs, 2, 2, u"卵 1個"_qs)};
    QVERIFY(old.save(path));
    const QByteArray before = readAll(path);
    // The size limit sits just above the old file; the callback returns 0 only when save fails and
    // reports an error, 1 on success and 2 on a silent failure.
    const int code = RunWithFileSizeLimit(before.size() + 16, [&] {
        TShoppingList big;
        big.recipes = {recipe(u"B"_qs, 2, 2, QString(2000, u'塩'))};
        QString error;
        return big.save(path, &error) ? 1 : (error.isEmpty() ? 2 : 0);
    });
    QCOMPARE(code, 0);
    // The old bytes survive, and no temporary or hidden file is left beside the list file.
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{TShoppingList::FileName});
}

QTEST_APPLESS_MAIN(TestShoppingList)
#include "tst_shoppinglist.moc"
