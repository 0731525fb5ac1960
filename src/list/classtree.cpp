#include "list/classtree.h"

#include "list/listrows.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// A class being filled: its bare value and its recipes.
struct Bucket {
    QString value;
    QStringList recipes;
};

void Add(QList<Bucket> &buckets, const QString &value, const QString &recipe)
{
    if (value.isEmpty())
        return;
    for (Bucket &b : buckets)
        if (b.value == value) {
            b.recipes.append(recipe);
            return;
        }
    buckets.append({value, {recipe}});
}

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
    QList<Bucket> groups, kinds, amounts;
    QList<QStringList> bands(CalorieBands().size());
    for (int index : rows) {
        if (index < 0 || index >= items.size())
            continue;
        const TCookItem &item = items.at(index);
        Add(groups, item.Group, item.Caption);
        Add(kinds, item.Kind, item.Caption);
        Add(amounts, item.Amount, item.Caption);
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

    TClassTree tree;
    const struct {
        const char16_t *root;
        QList<Bucket> *buckets;
    } sorted[] = {{u"[グループ]", &groups}, {u"[種類]", &kinds}, {u"[量]", &amounts}};
    for (const auto &s : sorted) {
        QList<Bucket> &buckets = *s.buckets;
        std::stable_sort(buckets.begin(), buckets.end(),
                         [&less](const Bucket &a, const Bucket &b) { return less(a.value, b.value); });
        TClassRoot root{QString::fromUtf16(s.root), {}};
        for (Bucket &b : buckets) {
            std::stable_sort(b.recipes.begin(), b.recipes.end(), less);
            root.classes.append({Counted(b.value, b.recipes.size()), b.recipes});
        }
        tree.append(root);
    }
    TClassRoot calories{u"[カロリー]"_qs, {}};
    for (int i = 0; i < bands.size(); ++i)
        calories.classes.append({Counted(CalorieBands().at(i), bands.at(i).size()), bands.at(i)});
    tree.append(calories);
    return tree;
}

} // namespace ClassTree
