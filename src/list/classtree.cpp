/*
 * Sorts the listed recipes into classes by group, kind, amount and calorie band and returns the
 * result as plain data. Build walks the rows once. It fills one Buckets per field, merging equal
 * values, and one caption list per calorie band. It then sorts class values with a Japanese
 * collator and sorts each class's recipes by a rank computed once in that same order. Until
 * output, recipes are referred to by their position in names.
 */
#include "list/classtree.h"

#include "list/listrows.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// A class being filled: its bare value and its recipes, as positions among
// the listed rows.
struct Bucket {
    QString value;
    QList<int> recipes;
};

// Classes stay in first-seen order, and at maps each value to its slot in list so that a repeated
// value joins the existing bucket. For recipes 0, 1, 2 with groups 和食, 洋食, 和食, the result is 和食
// [0, 2] and 洋食 [1]. Empty values make no class.
struct Buckets {
    QList<Bucket> list;
    QHash<QString, qsizetype> at;
    void add(const QString &value, int recipe)
    {
        if (value.isEmpty())
            return;
        const auto it = at.constFind(value);
        if (it != at.constEnd()) {
            list[*it].recipes.append(recipe);
            return;
        }
        at.insert(value, list.size());
        list.append({value, {recipe}});
    }
};

// For example, Counted("和食", 5) gives 和食(5).
QString Counted(const QString &text, qsizetype count)
{
    return text + u'(' + QString::number(count) + u')';
}

} // namespace

namespace ClassTree {

const QStringList &CalorieBands()
{
    static const QStringList bands = {u"0kcal～99kcal"_qs, u"100kcal～199kcal"_qs, u"200kcal～499kcal"_qs,
                                      u"500kcal～999kcal"_qs, u"1000kcal以上"_qs};
    return bands;
}

// Each band includes its lower bound and excludes its upper one: 99.9 gives 0, 100 gives 1, 999
// gives 3 and 1000 or more gives 4. Text that does not parse, or a negative value, gives -1.
int CalorieBand(const QString &calorie)
{
    double x = -1;
    if (!ListRows::ParseDecimal(calorie, &x) || x < 0)
        return -1;
    if (x < 100)
        return 0;
    if (x < 200)
        return 1;
    if (x < 500)
        return 2;
    if (x < 1000)
        return 3;
    return 4;
}

TClassTree Build(const TCookItems &items, const QList<int> &rows)
{
    QStringList names;
    names.reserve(rows.size());
    Buckets groups, kinds, amounts;
    QList<QStringList> bands(CalorieBands().size());
    // Indexes outside the catalogue are skipped without taking a position, so positions stay dense
    // from 0 and index names directly.
    for (int index : rows) {
        if (index < 0 || index >= items.size())
            continue;
        const TCookItem &item = items.at(index);
        const int recipe = int(names.size());
        names.append(item.Caption);
        groups.add(item.Group, recipe);
        kinds.add(item.Kind, recipe);
        amounts.add(item.Amount, recipe);
        // Bands collect captions straight away, in list order, because bands are never sorted.
        const int band = CalorieBand(item.Calorie);
        if (band >= 0)
            bands[band].append(item.Caption);
    }

    // The locale's order, letter case counting; equal keys (あ and ア) fall
    // back to the code points so that the order never depends on chance.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto less = [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    };
    // Every recipe's place in that order, found once with collation keys:
    // the classes then sort their recipes by it.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keys.push_back(collator.sortKey(name));
    // order lists the recipe positions in collation order, and rank inverts it. For names B, A, C,
    // order is 1, 0, 2 and rank is 1, 0, 2.
    std::vector<int> order(size_t(names.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        // Equal keys fall back to the same code-unit comparison that less uses.
        return c != 0 ? c < 0 : names.at(a) < names.at(b);
    });
    std::vector<int> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rank[size_t(order[i])] = int(i);

    TClassTree tree;
    // The three field roots are handled the same way; the pointers let each Buckets' list be
    // sorted in place.
    const struct {
        const char16_t *root;
        QList<Bucket> *buckets;
    } sorted[] = {{u"[グループ]", &groups.list}, {u"[種類]", &kinds.list}, {u"[量]", &amounts.list}};
    for (const auto &s : sorted) {
        QList<Bucket> &buckets = *s.buckets;
        std::stable_sort(buckets.begin(), buckets.end(),
                         [&less](const Bucket &a, const Bucket &b) { return less(a.value, b.value); });
        TClassRoot root{QString::fromUtf16(s.root), {}};
        for (Bucket &b : buckets) {
            // Recipes are sorted by their precomputed rank instead of collating the strings again
            // for every class.
            std::stable_sort(b.recipes.begin(), b.recipes.end(),
                             [&rank](int x, int y) { return rank[size_t(x)] < rank[size_t(y)]; });
            QStringList recipes;
            recipes.reserve(b.recipes.size());
            for (int r : std::as_const(b.recipes))
                recipes.append(names.at(r));
            // add creates each bucket with one recipe, so every count here is at least 1.
            root.classes.append({Counted(b.value, recipes.size()), recipes});
        }
        tree.append(root);
    }
    // All five bands are always present, and an empty one shows (0). Field roots only list values
    // that some recipe has.
    TClassRoot calories{u"[カロリー]"_qs, {}};
    for (int i = 0; i < bands.size(); ++i)
        calories.classes.append({Counted(CalorieBands().at(i), bands.at(i).size()), bands.at(i)});
    tree.append(calories);
    return tree;
}

} // namespace ClassTree
