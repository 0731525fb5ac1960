#pragma once

#include "store/cookitem.h"

#include <QList>
#include <QString>
#include <QStringList>

// The classification of the listed recipes as a tree of three levels: four
// roots ("[グループ]", "[種類]", "[量]", "[カロリー]"), class nodes whose
// text ends with their recipe count in parentheses, and recipe names.
struct TClassNode {
    QString text;          // with the count, e.g. 和食(5)
    QStringList recipes;   // recipe captions
};

struct TClassRoot {
    QString text;
    QList<TClassNode> classes;
};

using TClassTree = QList<TClassRoot>;

namespace ClassTree {

// The five calorie bands, in their fixed order.
const QStringList &CalorieBands();
// The band a calorie text falls in, 0 to 4, or -1 for none (empty or not a
// number, or below 0).
int CalorieBand(const QString &calorie);

// The tree of the list's rows, given as catalogue indexes in list order.
// Group, kind and amount classes and their recipes are sorted by the
// locale's collation with letter case; recipes in the calorie bands keep
// list order.
TClassTree Build(const TCookItems &items, const QList<int> &rows);

} // namespace ClassTree
