/*
 * Merges the ingredient lines of several recipes into one shopping list and keeps that list in a
 * keyed text file. TMaterialCategories reads category headings and entry names from a text file
 * and answers categoryOf through synonym groups: exact matches first, then the longest contained
 * entry. TShoppingList::items parses each stored line, scales it by its recipe's factor, and
 * merges lines by KeyOf. Within one item, amounts are summed per canonical unit, and unitSumText
 * rounds and writes each sum. plainText and the form both build on items(); toText and fromText
 * round-trip the recipes and checked keys, and load and save wrap them with a size limit and
 * encoding.
 */
#include "kitchen/shoppinglist.h"

#include "base/synonyms.h"
#include "base/textcodec.h"
#include "kitchen/quantity.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// A separator line that setLines passes over.
const QString CommentLine = u"//"_qs + QString(69, u'*') + u"//"_qs;
// Both loaders refuse files above 16 MiB before reading them.
const qint64 MaxFileBytes = 16 * 1024 * 1024;

const QString RecipeKey = u"Recipe="_qs;
const QString LineKey = u"Line="_qs;
const QString CheckedKey = u"Checked="_qs;
const QString Header = u"[ShoppingList]"_qs;

// Each record is one line with tab-separated fields. A tab or line break in a name would split a
// field or record, so each becomes a space.
QString oneLine(QString s)
{
    s.replace(u'\t', u' ');
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Spoon units are written before the number ("大さじ2"); all others after it ("300g").
bool unitGoesFirst(const QString &unit)
{
    return unit == u"大さじ" || unit == u"小さじ";
}

// Running total of one ingredient in one canonical unit. range turns true once any added amount
// was a range; from then on, high can differ from low.
struct UnitSum {
    QString unit;
    double low = 0;
    double high = 0;
    bool range = false;
};

// Rounds a sum for the kitchen. Totals of 1000 g or ml or more are then shown in kg or L: a 1500 g
// total is rounded in grams and written as 1.5 in kg.
QString unitSumText(const UnitSum &s)
{
    TRounded lo, hi;
    if (s.range)
        RoundRangeForKitchen(s.low, s.high, s.unit, &lo, &hi);
    else
        hi = lo = RoundForKitchen(s.low, s.unit);
    QString unit = lo.unit;
    double l = lo.value, h = hi.value;
    QString numberUnit = lo.unit;
    if ((unit == u"g" || unit == u"ml") && l >= 1000) {
        unit = unit == u"g" ? u"kg"_qs : u"L"_qs;
        l /= 1000;
        h /= 1000;
        numberUnit = u"kg"_qs;
    }
    QString number = FormatNumber(l, numberUnit);
    // The second end is only written when rounding left the two ends different, so "2〜2" is never
    // printed.
    if (s.range && h != l)
        number += u'〜' + FormatNumber(h, numberUnit);
    const QString text = unitGoesFirst(unit) ? unit + number : number + unit;
    // "約" marks a total that rounding moved by more than 10 % at either end.
    return (lo.approximate || (s.range && hi.approximate)) ? u"約"_qs + text : text;
}

} // namespace

const QString TMaterialCategories::OtherName = u"その他"_qs;
const QString TShoppingList::FileName = u"ShoppingList.dat"_qs;

// The position of each name is the category index used by setLines, categoryOf, the sort rank and
// the headings.
const QStringList &TMaterialCategories::Names()
{
    static const QStringList names = {u"野菜"_qs, u"肉"_qs, u"果物"_qs, u"調味料"_qs, u"材料"_qs, u"麺"_qs};
    return names;
}

bool TMaterialCategories::load(const QString &path, QString *error)
{
    // Clearing first means a failed load leaves no categories rather than old ones.
    setLines({});
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("ファイルが大きすぎます。 (%1)").arg(path);
        return false;
    }
    TextCodec::Decoded d;
    if (!TextCodec::readFile(path, &d, error))
        return false;
    setLines(TextCodec::splitLines(d.text));
    return true;
}

// Reading rules: a "【name】" heading with a known name selects a category. Each later line gives an
// entry from its first space-separated word, with '_' standing for a space. Lines before the first
// known heading, and lines starting with '[', are skipped. For a name that appears twice, the
// first category wins. One-character names only match exactly.
void TMaterialCategories::setLines(const QStringList &lines)
{
    m_exact.clear();
    m_byLength.clear();
    int category = -1;
    for (const QString &line : lines) {
        if (line == CommentLine || line.isEmpty())
            continue;
        if (line.startsWith(u'【') && line.endsWith(u'】')) {
            const int i = Names().indexOf(line.mid(1, line.size() - 2));
            if (i >= 0) {
                category = i;
                continue;
            }
        }
        if (line.startsWith(u'[') || category < 0)
            continue;
        QString name = line.section(u' ', 0, 0);
        name.replace(u'_', u' ');
        if (name.isEmpty() || m_exact.contains(name))
            continue;
        m_exact.insert(name, category);
        if (name.size() >= 2)
            m_byLength.append({name, category});
    }
    // The stable sort puts longer entries first and keeps file order among equal lengths.
    // categoryOf's substring scan therefore takes the longest entry the name contains, and the
    // earliest one on a tie.
    std::stable_sort(m_byLength.begin(), m_byLength.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

// Every spelling of the synonym group is tried exactly before any substring match is tried.
int TMaterialCategories::categoryOf(const QString &name) const
{
    QStringList spellings{name};
    if (const QStringList *group = SynonymGroupOf(name))
        spellings = *group;
    for (const QString &s : spellings) {
        const auto it = m_exact.constFind(s);
        if (it != m_exact.constEnd())
            return *it;
    }
    for (const auto &[entry, category] : m_byLength)
        for (const QString &s : spellings)
            if (s.contains(entry))
                return category;
    return -1;
}

QString TShoppingList::KeyOf(const QString &name)
{
    const QStringList *group = SynonymGroupOf(name);
    return group ? group->constFirst() : name;
}

// accs keeps items in order of first appearance, and byKey maps a merge key to its index there. An
// item's name is the spelling of the first line that used the key.
QList<TShoppingItem> TShoppingList::items(const TMaterialCategories &categories) const
{
    struct Acc {
        QString key;
        QString name;
        QList<UnitSum> sums;
        QStringList notes;
    };
    QList<Acc> accs;
    QHash<QString, qsizetype> byKey;
    for (const TShoppingRecipe &recipe : recipes) {
        const double factor = recipe.factor();
        for (const QString &line : recipe.lines) {
            const TIngredientLine p = ParseIngredientLine(line);
            if (p.kind != TIngredientLine::Item || p.name.isEmpty())
                continue;
            const QString key = KeyOf(p.name);
            qsizetype at = byKey.value(key, -1);
            if (at < 0) {
                at = accs.size();
                byKey.insert(key, at);
                accs.append({key, p.name, {}, {}});
            }
            Acc &acc = accs[at];
            // A line without an amount only adds its note ("少々"), once per item. A key whose lines
            // have neither amount nor note still gets an item, with empty amounts.
            if (p.amounts.isEmpty()) {
                if (!p.note.isEmpty() && !acc.notes.contains(p.note))
                    acc.notes.append(p.note);
                continue;
            }
            // A second amount in a line says the first again in another
            // unit ("1枚（300g）"): only the first is bought.
            const TAmount &a = p.amounts.constFirst();
            // A bare number gets the default measure (empty unit, factor 1), so unitless counts
            // sum together.
            const TUnitMeasure m = a.unit.isEmpty() ? TUnitMeasure{} : CanonicalUnit(a.unit);
            auto sum = std::find_if(acc.sums.begin(), acc.sums.end(),
                                    [&](const UnitSum &s) { return s.unit == m.unit; });
            if (sum == acc.sums.end()) {
                acc.sums.append({m.unit, 0, 0, false});
                sum = acc.sums.end() - 1;
            }
            // Example: a 2-serving recipe bought for 4 has factor 2. "1kg" is 1 × 1000 g × 2,
            // which adds 2000 to the g sum.
            sum->low += a.low * m.factor * factor;
            sum->high += a.high * m.factor * factor;
            // A single amount has high equal to low, so adding it to both ends keeps a range
            // right: 2〜3 plus 1 gives 3〜4.
            sum->range = sum->range || a.range;
        }
    }
    QList<TShoppingItem> out;
    out.reserve(accs.size());
    for (const Acc &acc : std::as_const(accs)) {
        TShoppingItem item;
        item.key = acc.key;
        item.name = acc.name;
        QStringList parts;
        for (const UnitSum &s : acc.sums)
            parts << unitSumText(s);
        parts << acc.notes;
        // For example "3個 + 100g + 少々": sums in order of first unit, then notes.
        item.amounts = parts.join(u" + "_qs);
        item.category = categories.categoryOf(acc.name);
        item.checked = checkedKeys.contains(acc.key);
        out.append(item);
    }
    // An unknown category (-1) ranks after every named one.
    const auto rank = [](int category) { return category < 0 ? 1000 : category; };
    // Unchecked items come before checked ones, then by category. The stable sort keeps
    // first-appearance order within each group.
    std::stable_sort(out.begin(), out.end(), [&](const TShoppingItem &a, const TShoppingItem &b) {
        if (a.checked != b.checked)
            return !a.checked;
        return rank(a.category) < rank(b.category);
    });
    return out;
}

void TShoppingList::setChecked(const QString &key, bool checked)
{
    if (checked)
        checkedKeys.insert(key);
    else
        checkedKeys.remove(key);
}

void TShoppingList::clear()
{
    recipes.clear();
    checkedKeys.clear();
}

QString TShoppingList::plainText(const TMaterialCategories &categories) const
{
    QStringList lines;
    lines << u"買い物リスト"_qs;
    for (const TShoppingRecipe &r : recipes)
        lines << u"・"_qs + r.name + (r.servings > 0 ? u" ("_qs + QString::number(r.servings) + u"人分)"_qs : QString());
    // -2 matches no category, so the first unchecked item always opens a heading. This relies on
    // items() putting all checked items last.
    int category = -2;
    bool inChecked = false;
    for (const TShoppingItem &item : items(categories)) {
        if (item.checked && !inChecked) {
            inChecked = true;
            lines << QString() << u"【購入済み】"_qs;
        } else if (!item.checked && item.category != category) {
            category = item.category;
            lines << QString()
                  << u'【' + (category < 0 ? TMaterialCategories::OtherName : TMaterialCategories::Names().at(category))
                    + u'】';
        }
        lines << (item.checked ? u"■ "_qs : u"□ "_qs) + item.text();
    }
    return lines.join(u'\n') + u'\n';
}

// Layout: the header line, then per recipe one "Recipe=" line (name, servings and base servings,
// tab-separated) followed by its "Line=" lines, then one "Checked=" line per key.
QString TShoppingList::toText() const
{
    QStringList lines{Header};
    for (const TShoppingRecipe &r : recipes) {
        lines << RecipeKey + oneLine(r.name) + u'\t' + QString::number(r.servings) + u'\t'
                + QString::number(r.baseServings);
        for (const QString &line : r.lines)
            lines << LineKey + oneLine(line);
    }
    // QSet order is not fixed, so the keys are sorted to make the same list write the same file.
    QStringList checked(checkedKeys.cbegin(), checkedKeys.cend());
    checked.sort();
    for (const QString &key : std::as_const(checked))
        lines << CheckedKey + oneLine(key);
    return TextCodec::joinLines(lines);
}

bool TShoppingList::fromText(const QString &text, QString *error)
{
    const QStringList lines = TextCodec::splitLines(text);
    // Empty text is accepted as an empty list.
    if (!lines.isEmpty() && lines.constFirst() != Header) {
        if (error)
            *error = QStringLiteral("買い物リストのファイルではありません。");
        return false;
    }
    QList<TShoppingRecipe> read;
    QSet<QString> checked;
    for (const QString &line : lines) {
        if (line.startsWith(RecipeKey)) {
            const QStringList f = line.mid(RecipeKey.size()).split(u'\t');
            TShoppingRecipe r;
            r.name = f.value(0);
            // Unreadable numbers become 0, which factor() treats as unknown, giving the lines as
            // written.
            r.servings = std::clamp(f.value(1).toInt(), 0, 99);
            r.baseServings = std::clamp(f.value(2).toDouble(), 0.0, 999.0);
            read.append(r);
        } else if (line.startsWith(LineKey)) {
            // A "Line=" before any "Recipe=" has no recipe to belong to and is dropped.
            if (!read.isEmpty())
                read.last().lines.append(line.mid(LineKey.size()));
        } else if (line.startsWith(CheckedKey)) {
            checked.insert(line.mid(CheckedKey.size()));
        }
    }
    // The list is only replaced after the whole text has been read.
    recipes = read;
    checkedKeys = checked;
    return true;
}

bool TShoppingList::load(const QString &path, QString *error)
{
    // Clearing first means every failure below leaves an empty list.
    clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("ファイルが大きすぎます。 (%1)").arg(path);
        return false;
    }
    TextCodec::Decoded d;
    if (!TextCodec::readFile(path, &d, error))
        return false;
    return fromText(d.text, error);
}

bool TShoppingList::save(const QString &path, QString *error) const
{
    // Written as Cp932 (Shift_JIS).
    return TextCodec::writeFile(path, toText(), TextCodec::Encoding::Cp932, error);
}
