#pragma once

#include "store/cookitem.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the recipe list: which catalogue entry it shows and the text
// of every shown column (the first is the row's caption).
struct TListRow {
    int index = -1;
    int imageIndex = -1;
    QStringList texts;
};

namespace ListRows {

// The text a column with this caption shows for an entry.
QString CellText(const TCookItem &item, const QString &caption);

// The row that shows catalogue entry `index`.
TListRow MakeRow(const TCookItem &item, int index, const QStringList &captions);

// The rows of the catalogue that pass the refinement flag and the group
// filter (`allGroups` shows every group), in catalogue order.
QList<TListRow> Build(const TCookItems &items, const QStringList &captions, const QString &group,
                      const QString &allGroups);

// Columns that sort by value rather than by text.
bool IsNumericCaption(const QString &caption);
// A plain decimal number: an optional sign, then digits with at most one
// "." as the point. Units, commas, blanks and exponents make it no number.
bool ParseDecimal(const QString &text, double *value);
// Such a number's value; anything else counts as 0.
double NumericValue(const QString &text);

// The order the rows take under the key a header click produced:
// k = column + 1 ascending, -(column + 1) descending. Entry i of the result
// is the current position of the row that goes to position i. `iconSort`
// makes the first column sort by icon index.
QList<int> SortOrder(const QList<TListRow> &rows, const QStringList &captions, int key, bool iconSort);
// Where `row` goes among rows already in the order SortOrder gives under
// `key` (0: catalogue order), as a sort of all of them would put it; the row
// at `exclude` (-1: none) is left out and the answer counts without it.
int SortedPosition(const QList<TListRow> &rows, int exclude, const TListRow &row, const QStringList &captions,
                   int key, bool iconSort);
// Sorts the rows in place by that order.
void Sort(QList<TListRow> &rows, const QStringList &captions, int key, bool iconSort);

} // namespace ListRows
