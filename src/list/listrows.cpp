/*
 * Builds display rows from cook items for a list of column captions, then orders them. Build skips
 * hidden items and, unless every group is chosen, items of other groups. Each row records its
 * item's index, which serves as catalogue order. SortOrder makes a stable order by icon, number or
 * collated text, with the sign of the key giving the direction. SortedPosition finds, by binary
 * search, where one row belongs among rows already in that order, and ties break the same way as
 * in SortOrder.
 */
#include "list/listrows.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <vector>

namespace ListRows {

// An unknown caption gives an empty cell. Both 料理名 and タイトル show the dish name.
QString CellText(const TCookItem &item, const QString &caption)
{
    if (caption == u"料理名" || caption == u"タイトル")
        return item.Caption;
    if (caption == u"種類")
        return item.Kind;
    if (caption == u"量")
        return item.Amount;
    if (caption == u"画")
        return item.ExistStr;
    if (caption == u"登録日付")
        return item.SaveDate;
    if (caption == u"カロリー")
        return item.Calorie;
    if (caption == u"費用")
        return item.Price;
    if (caption == u"調理時間")
        return item.WorkTime;
    if (caption == u"グループ")
        return item.Group;
    if (caption == u"塩分")
        return item.Salt;
    // -1 means no value and shows as an empty cell.
    if (caption == u"むずかしさ")
        return item.DifficultValue == -1 ? QString() : QString::number(item.DifficultValue);
    if (caption == u"おいしさ")
        return item.NiceValue == -1 ? QString() : QString::number(item.NiceValue);
    return QString();
}

// index is the item's position in items, not its position among the rows.
TListRow MakeRow(const TCookItem &item, int index, const QStringList &captions)
{
    TListRow row;
    row.index = index;
    row.imageIndex = item.ImageIndex;
    row.texts.reserve(captions.size());
    for (const QString &caption : captions)
        row.texts.append(CellText(item, caption));
    return row;
}

// No captions give no rows. Example: items 0–4 with item 1 hidden give rows whose indexes are 0,
// 2, 3, 4.
QList<TListRow> Build(const TCookItems &items, const QStringList &captions, const QString &group,
                      const QString &allGroups)
{
    QList<TListRow> rows;
    if (captions.isEmpty())
        return rows;
    const bool everyGroup = group == allGroups;
    rows.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const TCookItem &item = items.at(i);
        if (!item.Visible)
            continue;
        if (!everyGroup && group != item.Group)
            continue;
        rows.append(MakeRow(item, i, captions));
    }
    return rows;
}

// These three columns sort by number instead of by text.
bool IsNumericCaption(const QString &caption)
{
    return caption == u"カロリー" || caption == u"費用" || caption == u"塩分";
}

bool ParseDecimal(const QString &text, double *value)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok;
}

// Text that cannot be parsed counts as 0, so empty cells sort together with "0".
double NumericValue(const QString &text)
{
    double value = 0;
    return ParseDecimal(text, &value) ? value : 0;
}

namespace {

// A merge sort that only ever asks "does b go before a": it stays in
// bounds and keeps equal rows in order even with a comparison that never
// reports two rows as equal (the icon sort).
template <typename Before>
void mergeSort(std::vector<int> &order, Before before)
{
    std::vector<int> buffer(order.size());
    // Bottom-up merging: runs of width 1, 2, 4 and so on. For 5 rows there are three passes.
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, order.size());
            const size_t hi = std::min(lo + 2 * width, order.size());
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                // A row from the right run goes first only when it is strictly before the left
                // one. Ties therefore keep the left row first, which keeps the sort stable.
                if (before(order[b], order[a]))
                    buffer[out++] = order[b++];
                else
                    buffer[out++] = order[a++];
            }
            while (a < mid)
                buffer[out++] = order[a++];
            while (b < hi)
                buffer[out++] = order[b++];
        }
        // After each pass the merged runs are in buffer; swapping makes them the input for the
        // next width.
        order.swap(buffer);
    }
}

} // namespace

QList<int> SortOrder(const QList<TListRow> &rows, const QStringList &captions, int key, bool iconSort)
{
    // Starts in row order. This order is returned as it is when the key is 0, there are fewer than
    // 2 rows, or the column is beyond the captions.
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // key is a signed 1-based column. Example: -3 sorts column 2 in descending order.
    const int column = std::abs(key) - 1;
    if (key != 0 && rows.size() >= 2 && column < captions.size()) {
        const int sign = key > 0 ? 1 : -1;
        if (column == 0 && iconSort) {
            // A smaller icon goes first; equal icons are never "equal" (+1).
            mergeSort(order, [&](int b, int a) {
                // Equal icons give +1. When ascending, the earlier row stays first; when
                // descending, -1 puts the later row first, which matches laterIndexFirst in
                // SortedPosition.
                const int result = rows[b].imageIndex < rows[a].imageIndex ? -1 : 1;
                return sign * result < 0;
            });
        } else if (IsNumericCaption(captions.at(column))) {
            // Each cell is parsed once here, not once per comparison.
            std::vector<double> values(rows.size());
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = NumericValue(rows[i].texts.value(column));
            mergeSort(order, [&](int b, int a) {
                const int result = values[b] < values[a] ? -1 : (values[b] > values[a] ? 1 : 0);
                return sign * result < 0;
            });
        } else {
            // The locale's collation, with letter case.
            QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
            collator.setCaseSensitivity(Qt::CaseSensitive);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(rows.size());
            for (const TListRow &row : rows)
                keys.push_back(collator.sortKey(row.texts.value(column)));
            mergeSort(order, [&](int b, int a) {
                const int result = keys[b].compare(keys[a]);
                return sign * result < 0;
            });
        }
    }
    return QList<int>(order.begin(), order.end());
}

int SortedPosition(const QList<TListRow> &rows, int exclude, const TListRow &row, const QStringList &captions,
                   int key, bool iconSort)
{
    // rows less the excluded one. Example: 5 rows with 2 excluded gives 4; an exclude outside the
    // rows removes nothing.
    const int count = int(rows.size()) - (exclude >= 0 && exclude < rows.size() ? 1 : 0);
    const auto at = [&](int i) -> const TListRow & {
        // Skips the excluded row. Example: with 2 excluded, i = 2 reads rows[3].
        return rows.at(exclude >= 0 && i >= exclude ? i + 1 : i);
    };
    const int column = std::abs(key) - 1;
    const int sign = key > 0 ? 1 : -1;
    // An unsorted list, and one sorted by a column it no longer has, is in
    // catalogue order.
    if (key == 0 || column >= captions.size()) {
        // Assumes the rows ascend by index, as Build makes them.
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (at(mid).index < row.index)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // How row i compares with the new row under the key: < 0 goes before it.
    std::function<int(int)> compare;
    // Equal keys keep catalogue order; the icon sort turns it round when
    // descending (its comparison never reports two rows as equal).
    bool laterIndexFirst = false;
    // The same locale and case setting as SortOrder, so both agree on text order.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const QString text = row.texts.value(column);
    const double value = NumericValue(text);
    if (column == 0 && iconSort) {
        laterIndexFirst = sign < 0;
        compare = [&](int i) {
            const int a = at(i).imageIndex;
            // Here equal icons give 0; the catalogue-order loop below decides their order.
            return sign * (a < row.imageIndex ? -1 : (a > row.imageIndex ? 1 : 0));
        };
    } else if (IsNumericCaption(captions.at(column))) {
        compare = [&](int i) {
            const double a = NumericValue(at(i).texts.value(column));
            return sign * (a < value ? -1 : (a > value ? 1 : 0));
        };
    } else {
        compare = [&](int i) { return sign * collator.compare(at(i).texts.value(column), text); };
    }
    // First row that does not go before the new one, then first that goes after.
    int lo = 0, hi = count;
    // lo is the first row that does not go before the new one, and end the first that goes after
    // it. Together they bound the rows that compare equal.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compare(mid) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    int end = lo;
    hi = count;
    while (end < hi) {
        const int mid = (end + hi) / 2;
        if (compare(mid) <= 0)
            end = mid + 1;
        else
            hi = mid;
    }
    // Example: equal rows with indexes 3 and 7 and a new index of 5, ascending: the new row goes
    // before 7, at lo + 1.
    for (int i = lo; i < end; ++i) {
        const bool after = laterIndexFirst ? at(i).index < row.index : at(i).index > row.index;
        if (after)
            return i;
    }
    return end;
}

void Sort(QList<TListRow> &rows, const QStringList &captions, int key, bool iconSort)
{
    // Each source row is moved into its new place exactly once, and the moved-from list is then
    // replaced.
    const QList<int> order = SortOrder(rows, captions, key, iconSort);
    QList<TListRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace ListRows
