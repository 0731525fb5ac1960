// Times the shopping list: 50 recipes picked out of a catalogue of N
// (default 50000), their ingredients merged, grouped by a "Material.dat" of
// a few hundred names, shown in the window and kept in "ShoppingList.dat".
// Usage: bench_shopping [N]. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; the catalogue is built in memory as a scan would fill it.

#include "collection.h"
#include "kitchen/shoppinglist.h"
#include "kitchen/shoppinglistform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Extra ingredient lines of other shapes (fractions, a range, a bracketed group line, amounts with
// no number) that go into every third line of each generated recipe, so the merge meets more than
// one kind of line.
const char *const MoreIngredients[] = {
    "たまご　2個", "玉子　1個", "牛乳　200ml", "バター　10g", "トマト　2〜3個", "鶏もも肉　1枚（300g）",
    "【A】", "砂糖　大さじ1と1/2", "塩　小さじ½", "キャベツ　1/4個", "水　1と1/2カップ", "ごま油　適量",
};

TCookItems makeCatalogue(int n)
{
    TCookItems items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        TCookItem c;
        // Zero-padded to five digits, so recipe 7 ends in 00007.
        c.Caption = QStringLiteral("料理%1").arg(i, 5, 10, QLatin1Char('0'));
        // Every third recipe (i % 3 == 0) gets the four-serving amount; recipeOf reads its leading
        // '4' back.
        c.Amount = i % 3 == 0 ? QStringLiteral("4人分") : QStringLiteral("2人前");
        QStringList lines;
        const int count = 6 + i % 9;
        for (int k = 0; k < count; ++k)
            lines << QString::fromUtf8(k % 3 == 2 ? MoreIngredients[(i + k) % 12] : bench::Ingredients[(i + k) % 14]);
        c.Zairyo = TextCodec::joinLines(lines);
        items.append(c);
    }
    return items;
}

// Lines of the material-category file: six headers, each followed by 60 filler names that match no
// ingredient, then 15 lines that repeat three headers with names the catalogue does use; 6 × 61 +
// 15 = 381 lines.
QStringList materialLines()
{
    QStringList lines;
    const char *const headers[] = {"【野菜】", "【肉】", "【果物】", "【調味料】", "【材料】", "【麺】"};
    for (int h = 0; h < 6; ++h) {
        lines << QString::fromUtf8(headers[h]);
        for (int k = 0; k < 60; ++k)
            lines << QStringLiteral("食材%1_%2 説明").arg(h).arg(k);
    }
    lines << QStringLiteral("【野菜】") << QStringLiteral("玉ねぎ") << QStringLiteral("にんじん")
          << QStringLiteral("じゃがいも") << QStringLiteral("長ねぎ") << QStringLiteral("しょうが")
          << QStringLiteral("【肉】") << QStringLiteral("豚バラ肉") << QStringLiteral("鶏もも肉")
          << QStringLiteral("【調味料】") << QStringLiteral("しょうゆ") << QStringLiteral("みりん")
          << QStringLiteral("砂糖") << QStringLiteral("塩") << QStringLiteral("酒");
    return lines;
}

// Sorts its own copy and returns the upper of the two middle values for an even count; it needs at
// least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs work seven times and returns the median in milliseconds, the fourth of the sorted runs, so
// one slow round does not move the figure.
double timeIt(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer t;
        t.start();
        work();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(runs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least 50 recipes, so that the 50 picks below fit in the catalogue; with no argument,
    // 50000.
    const int n = argc > 1 ? std::max(50, std::atoi(argv[1])) : 50000;
    const TCookItems catalogue = makeCatalogue(n);
    QList<int> picked;
    // Spreads the picks over the catalogue with a step of 7919, wrapped by % n: for n = 50000 they
    // are 13, 7932, 15851 and so on.
    for (int k = 0; k < 50; ++k)
        picked << int((k * 7919LL + 13) % n);

    QTemporaryDir dir;
    const QString programDir = dir.path() + u'/';
    // Material.dat goes on disk for the window built from programDir below; the same lines also go
    // into categories, so the timed merge needs no file.
    TextCodec::writeFile(programDir + QStringLiteral("Material.dat"), TextCodec::joinLines(materialLines()));

    TMaterialCategories categories;
    categories.setLines(materialLines());
    const auto recipeOf = [&](int index) {
        const TCookItem &c = catalogue.at(index);
        TShoppingRecipe r;
        r.name = c.Caption;
        r.servings = 3;
        // Base servings come from the amount's first character: four for every third recipe, two
        // otherwise. With servings fixed at 3, every recipe is scaled, by 3/4 or by 3/2.
        r.baseServings = c.Amount.startsWith(u'4') ? 4 : 2;
        r.lines = TextCodec::splitLines(c.Zairyo);
        return r;
    };

    TShoppingList list;
    // Clears the list first, so each of the seven rounds ends with exactly the 50 picked recipes
    // that the merge and save timings then use.
    const double build = timeIt([&] {
        list.clear();
        for (int index : std::as_const(picked))
            list.recipes.append(recipeOf(index));
    });
    QList<TShoppingItem> items;
    const double merge = timeIt([&] { items = list.items(categories); });
    const QString path = programDir + TShoppingList::FileName;
    const double save = timeIt([&] { list.save(path); });
    // A fresh list each round, so a load never adds to the recipes of an earlier one.
    const double load = timeIt([&] {
        TShoppingList back;
        back.load(path);
    });

    // The window as the user drives it: one recipe after the other, each
    // written to the file and shown at once.
    std::vector<double> windowRuns;
    for (int round = 0; round < 3; ++round) {
        // Each round starts with no saved list, so the form loads nothing and the 50 adds build
        // the list from empty.
        QFile::remove(path);
        TShoppingListForm form(programDir);
        form.LoadFiles();
        form.show();
        // Lets the first show and paint finish before the timer starts, so only the adds and the
        // final repaint are timed.
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (int index : std::as_const(picked))
            form.AddRecipe(recipeOf(index));
        form.repaint();
        QApplication::processEvents();
        windowRuns.push_back(t.nsecsElapsed() / 1e6);
    }

    std::printf("%s\n", bench::loadText().c_str());
    // Counts the raw ingredient lines of the 50 recipes, to set beside the number of merged items
    // they became.
    std::printf("catalogue %d recipes, 50 on the list: %lld ingredient lines, %lld merged items\n", n,
                qlonglong(std::accumulate(list.recipes.cbegin(), list.recipes.cend(), qsizetype(0),
                                          [](qsizetype s, const TShoppingRecipe &r) { return s + r.lines.size(); })),
                qlonglong(items.size()));
    std::printf("take the 50 recipes        %8.2f ms\n", build);
    std::printf("merge, scale, group        %8.2f ms\n", merge);
    std::printf("write ShoppingList.dat     %8.2f ms\n", save);
    std::printf("read ShoppingList.dat      %8.2f ms\n", load);
    std::printf("window, 50 adds one by one %8.2f ms (each saved and shown; median of 3)\n", median(windowRuns));
    return 0;
}
