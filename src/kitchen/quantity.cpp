/*
 * Parses and rescales Japanese ingredient lines such as "大さじ1と1/2" or "卵 2〜3個". Each line is
 * folded to ASCII one character for one, so the scan runs on ASCII while its positions still index
 * the original line. ParseIngredientLine finds amount spans and units and classifies the line as
 * an item or a section heading. Scaling multiplies each amount in its canonical unit, rounds it to
 * kitchen measures, spells it back in the line's own unit style and splices it between the
 * untouched text. ServingsOf and AmountWithServings reuse the number scanner on a recipe's
 * servings text.
 */
#include "kitchen/quantity.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// A character as the scanner sees it: full-width digits, letters and marks
// fold to ASCII, one character for one, so positions stay those of the line.
QChar fold(QChar c)
{
    // Full-width forms from U+FF01 to U+FF5E lie exactly 0xFEE0 above their ASCII counterparts:
    // '２' (U+FF12) becomes '2' (U+0032).
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFEE0));
    if (u == 0x2113) // ℓ
        return QChar(u'L');
    return c;
}

QString folded(const QString &s)
{
    // The output has the same length as the input, which lets callers mix indexes into the folded
    // string with line.mid on the original.
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = fold(s.at(i));
    return out;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Blank also covers the ideographic space U+3000, which folding leaves unchanged.
bool isBlank(QChar c) { return c == u' ' || c == QChar(0x3000) || c == u'\t'; }

// Any other character returns 0, and callers use that 0 as "not a fraction" in boolean tests.
double vulgarFraction(QChar c)
{
    switch (c.unicode()) {
    case 0x00BD: return 0.5;
    case 0x2153: return 1.0 / 3;
    case 0x2154: return 2.0 / 3;
    case 0x00BC: return 0.25;
    case 0x00BE: return 0.75;
    case 0x2155: return 0.2;
    case 0x2159: return 1.0 / 6;
    case 0x215B: return 0.125;
    default: return 0;
    }
}

bool isRangeMark(QChar c)
{
    // 〜 ～(folded to ~) ~ - − ‐ ー
    return c == QChar(0x301C) || c == u'~' || c == u'-' || c == QChar(0x2212) || c == QChar(0x2010)
        || c == QChar(0x30FC);
}

// first marks units written before the number (the spoons and カップ) and after marks units written
// after it; カップ is allowed in both places.
struct Unit {
    const char16_t *spelling;
    bool first; // may stand before the number
    bool after; // may stand after the number
};

// Longest spellings first where one begins another.
const Unit Units[] = {
    {u"大さじ", true, false}, {u"小さじ", true, false}, {u"大匙", true, false}, {u"小匙", true, false},
    {u"大スプーン", true, false}, {u"小スプーン", true, false},
    {u"カップ", true, true}, {u"cup", false, true},
    {u"合", false, true}, {u"kg", false, true}, {u"g", false, true}, {u"ml", false, true}, {u"mL", false, true},
    {u"cc", false, true}, {u"L", false, true},
    {u"個", false, true}, {u"本", false, true}, {u"枚", false, true}, {u"片", false, true},
    {u"かけ", false, true}, {u"束", false, true}, {u"袋", false, true}, {u"缶", false, true},
    {u"丁", false, true}, {u"尾", false, true}, {u"切れ", false, true}, {u"切", false, true},
    {u"パック", false, true}, {u"玉", false, true}, {u"株", false, true}, {u"房", false, true},
    {u"粒", false, true}, {u"匹", false, true}, {u"箱", false, true}, {u"つ", false, true},
    {u"膳", false, true}, {u"杯", false, true}, {u"コ", false, true},
};

// The unit spelled at `at` of the folded line, or -1.
int unitAt(const QString &f, qsizetype at, bool first)
{
    // The table is scanned in order and the first match wins, so 切れ is found before 切 could match
    // its first character.
    for (int k = 0; k < int(std::size(Units)); ++k) {
        const Unit &u = Units[k];
        if (first ? !u.first : !u.after)
            continue;
        const QStringView s(u.spelling);
        if (f.size() - at < s.size() || QStringView(f).sliced(at, s.size()) != s)
            continue;
        // A letter unit must end the word: "g" is no unit in "gal".
        if (isAsciiLetter(s.back()) && at + s.size() < f.size() && isAsciiLetter(f.at(at + s.size())))
            continue;
        return k;
    }
    return -1;
}

// A number at `at`: whole, decimal, "1/2", "½", "1½", "1と1/2", "1 1/2",
// "2分の1", "半分". Sets the value and where it ends.
bool numberAt(const QString &f, qsizetype at, double *value, qsizetype *end)
{
    const qsizetype n = f.size();
    if (at >= n)
        return false;
    if (QStringView(f).sliced(at).startsWith(u"半分")) {
        *value = 0.5;
        *end = at + 2;
        return true;
    }
    if (const double v = vulgarFraction(f.at(at))) {
        *value = v;
        *end = at + 1;
        return true;
    }
    if (!isDigit(f.at(at)))
        return false;
    qsizetype i = at;
    double whole = 0;
    // The whole part may have at most nine digits. A tenth digit makes numberAt fail, so a long
    // digit run such as a product code is never taken as an amount.
    while (i < n && isDigit(f.at(i)) && i - at < 9)
        whole = whole * 10 + (f.at(i++).unicode() - u'0');
    if (i < n && isDigit(f.at(i)))
        return false; // absurdly long: no amount
    // A simple fraction after the whole part, or as the whole.
    const auto fraction = [&](qsizetype from, double *v, qsizetype *to) {
        // A fraction is either one vulgar-fraction character or a/b with up to four digits on each
        // side and a nonzero denominator, so "3/0" fails.
        if (from < n && vulgarFraction(f.at(from))) {
            *v = vulgarFraction(f.at(from));
            *to = from + 1;
            return true;
        }
        qsizetype j = from;
        double a = 0, b = 0;
        while (j < n && isDigit(f.at(j)) && j - from < 4)
            a = a * 10 + (f.at(j++).unicode() - u'0');
        if (j == from || j >= n || f.at(j) != u'/')
            return false;
        const qsizetype k0 = ++j;
        while (j < n && isDigit(f.at(j)) && j - k0 < 4)
            b = b * 10 + (f.at(j++).unicode() - u'0');
        if (j == k0 || b == 0)
            return false;
        *v = a / b;
        *to = j;
        return true;
    };
    // The decimal point counts only with a digit after it: "1.25" gives 1.25, while "2." gives 2
    // and ends before the dot.
    if (i < n && f.at(i) == u'.' && i + 1 < n && isDigit(f.at(i + 1))) {
        ++i;
        double scale = 0.1;
        while (i < n && isDigit(f.at(i))) {
            whole += scale * (f.at(i++).unicode() - u'0');
            scale /= 10;
        }
        *value = whole;
        *end = i;
        return true;
    }
    double frac = 0;
    qsizetype to = 0;
    // A slash right after the digits makes them the numerator, so "1/2" gives 0.5 and ends after
    // the 2.
    if (i < n && f.at(i) == u'/' && fraction(at, &frac, &to)) {
        *value = frac;
        *end = to;
        return true;
    }
    // "1½" gives 1 + 0.5 = 1.5.
    if (i < n && vulgarFraction(f.at(i))) {
        *value = whole + vulgarFraction(f.at(i));
        *end = i + 1;
        return true;
    }
    // "1と1/2" gives 1.5, ending after the denominator.
    if (i < n && f.at(i) == u'と' && fraction(i + 1, &frac, &to)) {
        *value = whole + frac;
        *end = to;
        return true;
    }
    // A fraction after a space counts only if it is below one: "1 1/2" gives 1.5, but "1 3/2"
    // stays 1 and ends before the space.
    if (i + 1 < n && f.at(i) == u' ' && fraction(i + 1, &frac, &to) && frac < 1) {
        *value = whole + frac;
        *end = to;
        return true;
    }
    // The number already read is the denominator: "2分の1" gives 1 / 2 = 0.5. A zero denominator
    // falls through to the plain whole number.
    if (QStringView(f).sliced(i).startsWith(u"分の")) {
        double b = 0;
        qsizetype j = i + 2;
        const qsizetype k0 = j;
        while (j < n && isDigit(f.at(j)) && j - k0 < 4)
            b = b * 10 + (f.at(j++).unicode() - u'0');
        if (j > k0 && whole > 0) {
            *value = b / whole;
            *end = j;
            return true;
        }
    }
    *value = whole;
    *end = i;
    return true;
}

// This is a quick test made before numberAt is called; at must lie inside the string.
bool startsNumber(const QString &f, qsizetype at)
{
    const QChar c = f.at(at);
    if (isDigit(c) || vulgarFraction(c))
        return true;
    return QStringView(f).sliced(at).startsWith(u"半分");
}

// A number, optionally followed by a range mark and a second number.
bool numberOrRangeAt(const QString &f, qsizetype at, TAmount *a, qsizetype *end)
{
    double v = 0;
    qsizetype e = 0;
    if (!numberAt(f, at, &v, &e))
        return false;
    a->low = a->high = v;
    *end = e;
    // A range needs a mark directly after the first number, a number directly after the mark, and
    // a larger second value. "2〜3" is 2 to 3, but "3〜2" keeps 3 alone and ends before the mark.
    if (e + 1 < f.size() && isRangeMark(f.at(e)) && startsNumber(f, e + 1)) {
        double w = 0;
        qsizetype e2 = 0;
        if (numberAt(f, e + 1, &w, &e2) && w > v) {
            a->high = w;
            a->range = true;
            *end = e2;
        }
    }
    return true;
}

const QStringList &NoAmountWords()
{
    // ParseIngredientLine records the first word of this list that the line contains, so お好みで
    // stands before お好み and the longer note wins.
    static const QStringList words = {
        u"少々"_qs, u"適量"_qs, u"適宜"_qs, u"ひとつまみ"_qs, u"お好みで"_qs, u"少量"_qs, u"お好み"_qs,
        u"ひとつかみ"_qs, u"少し"_qs,
    };
    return words;
}

// Only full-width digits U+FF10 to U+FF19 count. FormatNumber then writes the scaled number back
// in full width, so the line keeps its style.
bool anyFullWidthDigit(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            return true;
    return false;
}

// The order of the removals matters. Removing a one-letter group label can expose more marks, so
// the marks are stripped twice. Example: "●A 卵（Mサイズ）…" loses "●", then "A", then "（Mサイズ）", then
// the leading space, then "…", leaving "卵". An unclosed bracket is removed up to the end of the
// text.
QString stripName(QString name)
{
    // Brackets hold sizes and notes: "卵（Mサイズ）", "豚肉(薄切り)".
    static const QRegularExpression brackets(QStringLiteral("[（(\\[［〈<＜《][^）)\\]］〉>＞》]*[）)\\]］〉>＞》]?"));
    static const QRegularExpression leadingMarks(QStringLiteral("^[\\s　・●○◎☆★■□◆◇※＊*▼▽◯・\\-‐ー]+"));
    static const QRegularExpression groupLabel(QStringLiteral("^[A-Za-zＡ-Ｚａ-ｚⒶ-Ⓩ][）)]?(?=[\\s　・]|$)|^[A-Za-zＡ-Ｚ][）)]"));
    static const QRegularExpression trailing(QStringLiteral("[\\s　…‥・.．:：\\-‐―─～〜~,、約]+$"));
    name.remove(leadingMarks);
    name.remove(groupLabel);
    name.remove(brackets);
    name.remove(leadingMarks);
    name.remove(trailing);
    return name.trimmed();
}

bool isSectionMark(QChar c)
{
    static const QString marks = QStringLiteral("●■◆◎★☆◇□○▼▽◯");
    return marks.contains(c);
}

} // namespace

// Kilograms and litres become grams and millilitres with factor 1000, so "1.5kg" scales as 1500 g.
// Any other spelling comes back folded with factor 1, so "ｇ" becomes "g".
TUnitMeasure CanonicalUnit(const QString &spelling)
{
    const QString u = folded(spelling);
    if (u == u"大さじ" || u == u"大匙" || u == u"大スプーン")
        return {u"大さじ"_qs, 1};
    if (u == u"小さじ" || u == u"小匙" || u == u"小スプーン")
        return {u"小さじ"_qs, 1};
    if (u == u"カップ" || u == u"cup")
        return {u"カップ"_qs, 1};
    if (u == u"kg")
        return {u"g"_qs, 1000};
    if (u == u"L")
        return {u"ml"_qs, 1000};
    if (u == u"cc" || u == u"mL" || u == u"ml")
        return {u"ml"_qs, 1};
    if (u == u"切")
        return {u"切れ"_qs, 1};
    if (u == u"コ")
        return {u"個"_qs, 1};
    return {u, 1};
}

TIngredientLine ParseIngredientLine(const QString &line)
{
    TIngredientLine r;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return r;
    // f is what gets scanned, and line gives the original text of each span; both have the same
    // length.
    const QString f = folded(line);
    const qsizetype n = f.size();
    // Numbers without a unit are held apart. They are used only when no amount with a unit is
    // found, and then only the last of them.
    QList<TAmount> bare;
    for (qsizetype i = 0; i < n;) {
        // Unit before the number: "大さじ1", "カップ 1/2".
        const int uf = unitAt(f, i, true);
        if (uf >= 0) {
            const qsizetype ul = QStringView(Units[uf].spelling).size();
            qsizetype j = i + ul;
            // Up to two blanks between a leading unit and its number are allowed. They are kept in
            // gap, so "カップ 1/2" keeps its space when rescaled.
            while (j < n && isBlank(f.at(j)) && j - (i + ul) < 2)
                ++j;
            TAmount a;
            qsizetype end = 0;
            if (j < n && startsNumber(f, j) && numberOrRangeAt(f, j, &a, &end)) {
                // A 杯 directly after the number is taken into the span, so it is replaced together
                // with the number.
                if (end < n && f.at(end) == u'杯')
                    ++end;
                a.start = i;
                a.length = end - i;
                a.unit = line.mid(i, ul);
                a.gap = line.mid(i + ul, j - (i + ul));
                a.unitFirst = true;
                r.amounts.append(a);
                i = end;
                continue;
            }
            // A leading unit with no number after it is skipped as a whole, so its characters are
            // not scanned again.
            i += ul;
            continue;
        }
        // A number starts only where the previous character is not a digit, '.' or '/', so the
        // tail of "1.25" or "1/2" is never read as a second amount.
        if (!startsNumber(f, i) || (i > 0 && (isDigit(f.at(i - 1)) || f.at(i - 1) == u'.' || f.at(i - 1) == u'/'))) {
            ++i;
            continue;
        }
        TAmount a;
        qsizetype end = 0;
        if (!numberOrRangeAt(f, i, &a, &end)) {
            ++i;
            continue;
        }
        qsizetype u = end;
        // At most one ASCII space may stand between a number and the unit after it: "2 個" counts,
        // "2  個" does not.
        while (u < n && f.at(u) == u' ' && u - end < 1)
            ++u;
        const int ua = u < n ? unitAt(f, u, false) : -1;
        if (ua >= 0) {
            const qsizetype ul = QStringView(Units[ua].spelling).size();
            a.unit = line.mid(u, ul);
            qsizetype e = u + ul;
            // "2個〜3個": the same unit after both ends.
            if (!a.range && e + 1 < n && isRangeMark(f.at(e)) && startsNumber(f, e + 1)) {
                // The second number must be larger and must be followed directly by the same unit
                // entry. "2個〜3個" then becomes one range from 2 to 3, whose span covers both units.
                TAmount b;
                qsizetype e2 = 0;
                if (numberOrRangeAt(f, e + 1, &b, &e2) && !b.range && b.low > a.low
                    && unitAt(f, e2, false) == ua) {
                    a.high = b.low;
                    a.range = true;
                    e = e2 + ul;
                }
            }
            // "1個半"
            if (!a.range && e < n && f.at(e) == u'半' && !QStringView(f).sliced(e).startsWith(u"半分")) {
                // "1個半" gives 1.5. "1個半分" does not get the extra half, because 半分 is its own
                // number.
                a.low = a.high = a.low + 0.5;
                ++e;
            }
            a.start = i;
            a.length = e - i;
            r.amounts.append(a);
            i = e;
            continue;
        }
        // A number with no unit counts only where nothing follows it but a
        // blank, a bracket or the end: "18cm" and "180℃" are no amounts.
        const bool endsWord = end >= n || isBlank(f.at(end)) || f.at(end) == u'(' || f.at(end) == u'（'
            || f.at(end) == u')' || f.at(end) == u'）' || f.at(end) == u'、' || f.at(end) == u',';
        // A bare number also needs a name before it, so a line that is only "2" yields no amount.
        // A number right after an ASCII letter, as in "A4", is never bare.
        const bool hasName = !stripName(line.left(i)).isEmpty();
        if (endsWord && hasName && (i == 0 || !isAsciiLetter(f.at(i - 1)))) {
            a.start = i;
            a.length = end - i;
            bare.append(a);
        }
        i = end;
    }
    if (r.amounts.isEmpty() && !bare.isEmpty())
        r.amounts.append(bare.constLast());
    for (TAmount &a : r.amounts) {
        // Each amount's full-width flag comes from its own span in the original line.
        a.fullWidth = anyFullWidthDigit(QStringView(line).sliced(a.start, a.length));
        if (a.range) {
            // The separator is searched from the second character of the number on, skipping a
            // leading unit. The character comes from the original line, so a range rescaled from
            // "2～3" keeps its "～".
            const qsizetype numberStart = a.unitFirst ? a.start + a.unit.size() : a.start;
            for (qsizetype k = numberStart; k < a.start + a.length; ++k)
                if (isRangeMark(f.at(k)) && k > numberStart) {
                    a.separator = line.mid(k, 1);
                    break;
                }
        }
    }

    for (const QString &w : NoAmountWords())
        if (line.contains(w)) {
            r.note = w;
            break;
        }
    QString name;
    if (!r.amounts.isEmpty()) {
        // The name is the text before the first amount. For a line such as "2個 卵" it is the text
        // after the last amount.
        name = stripName(line.left(r.amounts.constFirst().start));
        if (name.isEmpty()) {
            const TAmount &last = r.amounts.constLast();
            name = stripName(line.mid(last.start + last.length));
        }
    } else {
        // With no amount, the note word is removed before the name is taken, so "塩 少々" is named
        // "塩".
        QString rest = line;
        if (!r.note.isEmpty())
            rest.remove(r.note);
        name = stripName(rest);
    }
    r.name = name;
    const QChar first = trimmed.front();
    const bool bracketed = first == u'【' || first == u'[' || first == u'［' || first == u'〈' || first == u'<'
        || first == u'＜' || first == u'《';
    const bool labelled = trimmed.endsWith(u'：') || trimmed.endsWith(u':');
    // A line with neither an amount nor a note is a heading when it is bracketed, ends with a
    // colon, starts with a section mark or has no name left, such as "【たれ】" or "合わせ調味料：". A plain
    // "卵" remains an item.
    if (r.amounts.isEmpty() && r.note.isEmpty()
        && (bracketed || labelled || isSectionMark(first) || name.isEmpty())) {
        r.kind = TIngredientLine::Section;
        return r;
    }
    r.kind = TIngredientLine::Item;
    return r;
}

TRounded RoundForKitchen(double value, const QString &unit)
{
    TRounded r{value, unit, false};
    // Rounds to the nearest multiple of s, but never below minimum, so a small amount scaled down
    // never becomes zero.
    const auto step = [&](double s, double minimum) {
        double v = std::round(r.value / s) * s;
        if (v < minimum)
            v = minimum;
        return v;
    };
    const double exact = value;
    double exactInUnit = exact;
    // Spoons are switched before rounding. Example: 0.25 大さじ becomes 0.75 小さじ, which rounds in
    // halves to 1. That 1 is marked approximate because it is more than 10% off 0.75.
    if (unit == u"大さじ" && value < 0.5) {
        r.unit = u"小さじ"_qs;
        r.value = exactInUnit = value * 3;
    } else if (unit == u"小さじ" && value > 3) {
        r.unit = u"大さじ"_qs;
        r.value = exactInUnit = value / 3;
    }
    if (r.unit == u"大さじ" || r.unit == u"小さじ") {
        // Below half a spoon the quarter spoon measures.
        r.value = r.value < 0.5 ? step(0.25, 0.25) : step(0.5, 0.5);
    } else if (r.unit == u"カップ") {
        r.value = step(0.25, 0.25);
    } else if (r.unit == u"g" || r.unit == u"ml") {
        // Grams and millilitres round more coarsely as they grow: 237 gives 235, and 1234 gives
        // 1230.
        if (r.value < 100)
            r.value = step(1, 1);
        else if (r.value < 500)
            r.value = step(5, 5);
        else
            r.value = step(10, 10);
    } else if (r.value > 0) {
        // Counts of things, 合 and bare numbers: halves, quarters below one
        // ("1/4個" of a cabbage).
        r.value = r.value < 1 ? step(0.25, 0.25) : step(0.5, 0.5);
    }
    // Approximate means more than 10% off the exact value in the final unit. A zero or negative
    // exact value is never approximate.
    r.approximate = exactInUnit > 0 && std::abs(r.value - exactInUnit) > 0.1 * exactInUnit + 1e-9;
    return r;
}

void RoundRangeForKitchen(double low, double high, const QString &unit, TRounded *lo, TRounded *hi)
{
    *lo = RoundForKitchen(low, unit);
    double h = high;
    // If the low end switched spoons, the high end is converted the same way before it is rounded.
    if (lo->unit != unit)
        h = lo->unit == u"小さじ" ? high * 3 : high / 3;
    *hi = RoundForKitchen(h, lo->unit);
    if (hi->unit != lo->unit) {
        // The high end would change spoons on its own ("小さじ2〜4"): it
        // keeps the low end's, in halves.
        hi->unit = lo->unit;
        // Example: for 1 to 4 小さじ, rounded alone the 4 would become 1.5 大さじ; here it stays 4 小さじ.
        hi->value = std::max(0.5, std::round(h * 2) / 2);
        hi->approximate = std::abs(hi->value - h) > 0.1 * h + 1e-9;
    }
}

// Values on a quarter are written with と: 1.5 gives "1と1/2" and 0.25 gives "1/4". Other values get
// two decimals with trailing zeros cut, so 1.333 gives "1.33". kg and L always take the decimal
// path, so 1.5 gives "1.5".
QString FormatNumber(double value, const QString &unit, bool fullWidth)
{
    QString text;
    const bool decimal = unit == u"kg" || unit == u"L";
    if (unit == u"g" || unit == u"ml") {
        text = QString::number(qint64(std::llround(value)));
    } else {
        const double quarters = value * 4;
        if (!decimal && std::abs(quarters - std::round(quarters)) < 1e-6) {
            const qint64 q = std::llround(quarters);
            const qint64 whole = q / 4;
            const int rest = int(q % 4);
            static const char16_t *fractions[] = {u"", u"1/4", u"1/2", u"3/4"};
            if (rest == 0)
                text = QString::number(whole);
            else if (whole == 0)
                text = QString::fromUtf16(fractions[rest]);
            else
                text = QString::number(whole) + u'と' + QString::fromUtf16(fractions[rest]);
        } else {
            text = QString::number(std::round(value * 100) / 100, 'f', 2);
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    // Only digits and '/' are widened; と and the decimal point stay as they are.
    if (fullWidth)
        for (QChar &c : text)
            if (c >= u'0' && c <= u'9')
                c = QChar(char16_t(c.unicode() + 0xFEE0));
            else if (c == u'/')
                c = QChar(0xFF0F);
    return text;
}

namespace {

// The spelling of a unit after rounding moved it between spoons, or from
// kilograms and litres to grams and millilitres.
QString spellingFor(const TAmount &a, const TRounded &r, double *displayValue)
{
    // When rounding kept the canonical unit, kg and L are divided back only once they reach 1000.
    // 0.5 kg doubled is 1000 g and shows as 1 kg, while 0.25 kg doubled is 500 g and shows in g.
    const TUnitMeasure m = CanonicalUnit(a.unit);
    *displayValue = r.value;
    if (r.unit == m.unit) {
        if (m.factor == 1000) {
            if (r.value >= 1000) {
                *displayValue = r.value / 1000;
                return a.unit;
            }
            return m.unit;
        }
        return a.unit;
    }
    // A spoon switch keeps the line's family of spelling: 大匙 turns into 小匙, and 大スプーン into 小スプーン.
    // All other spellings get the canonical 大さじ or 小さじ.
    const QString f = folded(a.unit);
    const bool toSmall = r.unit == u"小さじ";
    if (f == u"大匙" || f == u"小匙")
        return toSmall ? u"小匙"_qs : u"大匙"_qs;
    if (f == u"大スプーン" || f == u"小スプーン")
        return toSmall ? u"小スプーン"_qs : u"大スプーン"_qs;
    return r.unit;
}

QString scaledAmountText(const TAmount &a, double factor)
{
    const TUnitMeasure m = a.unit.isEmpty() ? TUnitMeasure{} : CanonicalUnit(a.unit);
    // Both ends are converted to the canonical unit before rounding, so "1.5kg" at factor 2 is
    // rounded as 3000 g.
    const double low = a.low * factor * m.factor;
    const double high = a.high * factor * m.factor;
    TRounded lo, hi;
    if (a.range)
        RoundRangeForKitchen(low, high, m.unit, &lo, &hi);
    else
        hi = lo = RoundForKitchen(low, m.unit);
    double shownLow = 0, shownHigh = 0;
    const QString unit = a.unit.isEmpty() ? QString() : spellingFor(a, lo, &shownLow);
    if (a.unit.isEmpty())
        shownLow = lo.value;
    // The high end is divided by the same display ratio as the low end, so a range shown in kg has
    // both ends in kg.
    shownHigh = hi.value * (shownLow == lo.value ? 1 : shownLow / lo.value);
    // Kilograms and litres show their decimals as they are.
    const QString numberUnit = (unit == a.unit && m.factor == 1000) ? u"kg"_qs : lo.unit;
    QString number = FormatNumber(shownLow, numberUnit, a.fullWidth);
    // A range whose ends round to the same value is written as one number.
    if (a.range && shownHigh != shownLow)
        number += (a.separator.isEmpty() ? u"〜"_qs : a.separator) + FormatNumber(shownHigh, numberUnit, a.fullWidth);
    const bool approximate = lo.approximate || (a.range && hi.approximate);
    const QString text = a.unitFirst ? QString(unit + a.gap + number) : QString(number + unit);
    return approximate ? u"約"_qs + text : text;
}

} // namespace

QString ScaleIngredientLine(const QString &line, double factor)
{
    // A factor of 1, zero, a negative factor or NaN leaves the line untouched.
    if (factor == 1 || !(factor > 0))
        return line;
    const TIngredientLine parsed = ParseIngredientLine(line);
    if (parsed.kind != TIngredientLine::Item || parsed.amounts.isEmpty())
        return line;
    QString out;
    qsizetype at = 0;
    for (const TAmount &a : parsed.amounts) {
        // The text between amounts is copied from the original line, so names, marks and spacing
        // survive. "砂糖 大さじ1" at factor 2 becomes "砂糖 大さじ2".
        out += QStringView(line).sliced(at, a.start - at);
        QString text = scaledAmountText(a, factor);
        // The line said "約" already.
        if (text.startsWith(u'約') && out.endsWith(u'約'))
            text.remove(0, 1);
        out += text;
        at = a.start + a.length;
    }
    out += QStringView(line).sliced(at);
    return out;
}

QString ScaleIngredientText(const QString &text, double factor)
{
    if (factor == 1)
        return text;
    QString out;
    qsizetype at = 0;
    // A \r before each \n is kept out of the line that gets scaled and is written back after it,
    // so CRLF text keeps CRLF. After a final newline the loop runs once more on an empty line,
    // which comes back unchanged.
    while (at <= text.size()) {
        qsizetype nl = text.indexOf(u'\n', at);
        if (nl < 0)
            nl = text.size();
        qsizetype lineEnd = nl;
        if (lineEnd > at && text.at(lineEnd - 1) == u'\r')
            --lineEnd;
        out += ScaleIngredientLine(text.mid(at, lineEnd - at), factor);
        out += QStringView(text).sliced(lineEnd, nl - lineEnd);
        if (nl < text.size())
            out += u'\n';
        at = nl + 1;
    }
    return out;
}

// Returns the low end of the first number or range: "4〜5人分" gives 4. When there is no number the
// result is 0.
double ServingsOf(const QString &amountText)
{
    const QString f = folded(amountText);
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (!startsNumber(f, i))
            continue;
        TAmount a;
        qsizetype end = 0;
        if (numberOrRangeAt(f, i, &a, &end))
            return a.low;
    }
    return 0;
}

// Replaces the first number or range with the new count, in full width if the text holds any
// full-width digit. "２〜３人分" with 4 becomes "４人分", and text with no number becomes, for 3, "3人分".
QString AmountWithServings(const QString &amountText, int servings)
{
    const QString f = folded(amountText);
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (!startsNumber(f, i))
            continue;
        TAmount a;
        qsizetype end = 0;
        if (numberOrRangeAt(f, i, &a, &end))
            return amountText.left(i) + FormatNumber(servings, QString(), anyFullWidthDigit(amountText))
                + amountText.mid(end);
    }
    return QString::number(servings) + u"人分"_qs;
}
