/*
 * Pulls recipe fields out of a fetched web page in two ways and merges them. ParseRecipeMarkers
 * scans the page line by line for fixed HTML fragments. ReadRecipeJsonLd finds the schema.org
 * Recipe in the page's JSON-LD script blocks through findRecipe and then reads it with
 * ReadSchemaRecipe. ParseRecipePage runs the marker pass first and fills each field still empty
 * from the JSON-LD data, and each *From member records which source filled its field for
 * SourceSummary. All recursive walks over parsed JSON stop at MaxDepth. DecodeWebPage turns the
 * raw response bytes into the text these functions read.
 */
#include "exchange/recipepage.h"

#include "base/textcodec.h"
#include "exchange/exchangetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// These fragments must match the page's markup exactly, attribute order and quoting included.
// ParseRecipeMarkers only tests lines with contains(), so a change in the markup leaves the field
// empty rather than failing.
const QString PhotoMarker = QStringLiteral("\" property=\"og:image\">");
const QString PhotoStart = QStringLiteral("<meta content=\"");
const QString TitleMarker = QStringLiteral("<title>");
// The title is the text between "<title>" and " by ". On a line without " by ", CopyBetween gives
// an empty title.
const QString TitleEnd = QStringLiteral(" by ");
const QString ServingsMarker = QStringLiteral("<span class=\"servings_for yield\">");
const QString IngredientMarker = QStringLiteral("<div class=\"ingredient_name\"><span class=\"name\">");
const QString IngredientEnd = QStringLiteral("</span></div>");
const QString QuantityMarker = QStringLiteral("<div class=\"ingredient_quantity amount\">");
const QString QuantityEnd = QStringLiteral("</div>");
const QString StepMarker = QStringLiteral("<p class=\"step_text\" id=\"step_text");
// Marker steps and non-plain JSON steps join their inner lines with CRLF. Plain mode joins them
// with "\n".
const QString CrLf = QStringLiteral("\r\n");

// Caps the recursion of findRecipe, jsonText, imageUrl and addSteps, so a deeply nested document
// cannot exhaust the stack. Anything deeper is treated as absent.
constexpr int MaxDepth = 32;

// ---- schema.org data ----

bool isRecipeType(const QJsonValue &type)
{
    // Accepts a bare "Recipe" or a prefixed form ending in "/Recipe" or ":Recipe". In an array,
    // one matching string is enough.
    const auto one = [](const QString &t) {
        return t == u"Recipe" || t.endsWith(u"/Recipe") || t.endsWith(u":Recipe");
    };
    if (type.isString())
        return one(type.toString());
    if (type.isArray()) {
        for (const QJsonValue &t : type.toArray())
            if (t.isString() && one(t.toString()))
                return true;
    }
    return false;
}

// Matches a bare name or one ending in "/" plus the name. Any other @type value, such as a number,
// turns into an empty array and gives false.
bool hasType(const QJsonObject &o, QStringView name)
{
    const QJsonValue type = o.value(QStringLiteral("@type"));
    const auto one = [name](const QString &t) { return t == name || t.endsWith(QLatin1Char('/') + name); };
    if (type.isString())
        return one(type.toString());
    for (const QJsonValue &t : type.toArray())
        if (one(t.toString()))
            return true;
    return false;
}

// Depth-first search that returns the first object whose @type is a Recipe. An empty object means
// none was found.
QJsonObject findRecipe(const QJsonValue &v, int depth)
{
    if (depth > MaxDepth)
        return {};
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            const QJsonObject r = findRecipe(e, depth + 1);
            if (!r.isEmpty())
                return r;
        }
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (isRecipeType(o.value(QStringLiteral("@type"))))
            return o;
        // The usual places first, then anything else.
        for (const char *key : {"@graph", "mainEntity", "mainEntityOfPage"}) {
            const QJsonObject r = findRecipe(o.value(QLatin1String(key)), depth + 1);
            if (!r.isEmpty())
                return r;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Only objects and arrays can hold a Recipe, so scalars are skipped.
            if (!it.value().isObject() && !it.value().isArray())
                continue;
            const QJsonObject r = findRecipe(it.value(), depth + 1);
            if (!r.isEmpty())
                return r;
        }
    }
    return {};
}

// A block as sites write it: raw line breaks inside strings and comment
// or CDATA wrappers are common and make strict JSON fail.
QByteArray cleanJson(QString block)
{
    block = block.trimmed();
    // The checks run in order, so "<!--" followed by "//<![CDATA[" both come off. Only a wrapper
    // at the very start or end is removed.
    for (const char *wrap : {"<!--", "//<![CDATA[", "<![CDATA["})
        if (block.startsWith(QLatin1String(wrap)))
            block = block.mid(int(qstrlen(wrap))).trimmed();
    for (const char *wrap : {"-->", "//]]>", "]]>"})
        if (block.endsWith(QLatin1String(wrap)))
            block.chop(int(qstrlen(wrap)));
    QString out;
    out.reserve(block.size());
    // Tracks whether the scan is inside a JSON string. The escaped flag keeps a \" from ending the
    // string. Raw control characters are illegal only inside strings, so only there are they
    // rewritten: a raw newline becomes the two characters \n, and any other control character
    // below 0x20 becomes a space.
    bool inString = false;
    bool escaped = false;
    for (const QChar c : block) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'"') {
                inString = false;
            } else if (c.unicode() < 0x20) {
                out += c == u'\n' ? QStringLiteral("\\n")
                       : c == u'\t' ? QStringLiteral("\\t")
                       : c == u'\r' ? QStringLiteral("\\r")
                                    : QStringLiteral(" ");
                continue;
            }
        } else if (c == u'"') {
            inString = true;
        }
        out += c;
    }
    return out.toUtf8();
}

// Removes what can be markup: a tag name right after "<" (or "</") up to
// the next ">", a comment, or a declaration ("<!...>"). "<簡単>" or "1 < 2"
// is text. One pass: a comment without an end is remembered, so no later
// "<!--" searches the rest of the text again.
QString removeTags(const QString &s)
{
    // Example: "x<b>y</b>" gives "xy", while "a <b c" gives it back unchanged because no ">"
    // closes the tag.
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype commentEnd = -1; // the last "-->" found
    bool noCommentEnd = false;
    // Returns the index just past the markup starting at `at`, or -1 when the "<" there is text.
    // An unterminated "<!--" falls through to the declaration rule and ends at the next ">", if
    // one comes before any "<".
    const auto markupEnd = [&](qsizetype at) -> qsizetype {
        qsizetype i = at + 1;
        if (i < n && s[i] == u'!') {
            if (QStringView(s).sliced(i).startsWith(u"!--") && !noCommentEnd) {
                // The cached "-->" is reused while it still lies past this comment's opening. Only
                // a comment beyond it searches again. For "<!-- a --> <!-- b -->" that means two
                // searches; for an unclosed "<!--x" it means one, for the whole text.
                if (commentEnd < i + 3)
                    commentEnd = s.indexOf(QStringLiteral("-->"), i + 3);
                noCommentEnd = commentEnd < 0;
                if (!noCommentEnd)
                    return commentEnd + 3;
            }
        } else {
            if (i < n && s[i] == u'/')
                ++i;
            // The name must start with an ASCII letter, which is why "<簡単>" and "1 < 2" survive.
            if (i >= n || !((s[i] >= u'a' && s[i] <= u'z') || (s[i] >= u'A' && s[i] <= u'Z')))
                return -1;
        }
        // Stopping at "<" means a tag still open when the next one starts is kept as text.
        while (i < n && s[i] != u'>' && s[i] != u'<')
            ++i;
        return i < n && s[i] == u'>' ? i + 1 : -1;
    };
    for (qsizetype i = 0; i < n;) {
        if (s[i] == u'<') {
            const qsizetype end = markupEnd(i);
            if (end > 0) {
                i = end;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// HTML inside a text: line-ending tags become breaks, other tags go, entities
// are resolved. Lines come back trimmed, without empty ones.
QStringList cleanLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</p\\s*>|</li\\s*>|</div\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    // Breaks are turned into newlines before removeTags deletes the tags, otherwise the line
    // boundaries would be lost. Entities are resolved after it, so "&lt;b&gt;" stays as the text
    // "<b>".
    s.replace(breaks, QStringLiteral("\n"));
    s = HtmlUnescape(removeTags(s));
    QStringList lines;
    for (const QString &line : TextCodec::splitLines(s)) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

// The whole text as one line: lines joined with spaces and runs of whitespace collapsed.
QString cleanLine(const QString &text)
{
    return cleanLines(text).join(QLatin1Char(' ')).simplified();
}

// Numbers become text through QString::number, so 4 gives "4" and 1.5 gives "1.5". For an array,
// the first element with non-blank text wins. Booleans and null give an empty string.
QString jsonText(const QJsonValue &v, int depth = 0)
{
    if (depth > MaxDepth)
        return QString();
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            const QString t = jsonText(e, depth + 1);
            if (!t.trimmed().isEmpty())
                return t;
        }
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // The first of these keys that is present decides, even when its value is empty. Later
        // keys are not tried.
        for (const char *key : {"@value", "text", "name"})
            if (o.contains(QLatin1String(key)))
                return jsonText(o.value(QLatin1String(key)), depth + 1);
    }
    return QString();
}

// For an ImageObject, "url" is tried before "contentUrl". For an array, the first element yielding
// a non-empty address wins.
QString imageUrl(const QJsonValue &v, int depth = 0)
{
    if (depth > MaxDepth)
        return QString();
    if (v.isString())
        return v.toString().trimmed();
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            const QString url = imageUrl(e, depth + 1);
            if (!url.isEmpty())
                return url;
        }
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char *key : {"url", "contentUrl"}) {
            const QString url = imageUrl(o.value(QLatin1String(key)), depth + 1);
            if (!url.isEmpty())
                return url;
        }
    }
    return QString();
}

// Lines of a text as the author wrote them: only empty lines dropped.
QStringList plainLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : TextCodec::splitLines(text))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// Appends the steps found in v. `counter` is shared across the recursion, so numbering runs on
// through sections: two sections of two steps give 1. to 4. In plain mode nothing is numbered and
// HTML is kept.
void addSteps(const QJsonValue &v, QStringList &steps, int &counter, int depth, bool plain)
{
    if (depth > MaxDepth)
        return;
    const auto step = [&](const QString &text) {
        steps << (plain ? text : QString::number(++counter) + QLatin1Char('.') + text);
    };
    // A bare string is split into lines, and each non-empty line is its own step.
    if (v.isString()) {
        for (const QString &line : plain ? plainLines(v.toString()) : cleanLines(v.toString()))
            step(line);
        return;
    }
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            addSteps(e, steps, counter, depth + 1, plain);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    const QJsonValue items = o.value(QStringLiteral("itemListElement"));
    const bool hasText = o.value(QStringLiteral("text")).isString();
    // An object counts as a section when its type says so, or when it has an itemListElement but
    // no text string. Its name becomes an unnumbered 【name】 heading, followed by its items.
    if (hasType(o, u"HowToSection") || (!items.isUndefined() && !hasText)) {
        const QString name = cleanLine(jsonText(o.value(QStringLiteral("name"))));
        if (!name.isEmpty())
            steps << QStringLiteral("【") + name + QStringLiteral("】");
        addSteps(items, steps, counter, depth + 1, plain);
        return;
    }
    const auto lines = [plain](const QJsonValue &value) {
        return plain ? plainLines(jsonText(value)) : cleanLines(jsonText(value));
    };
    // A HowToStep gives its text, else its name, else its description. All of its lines form one
    // step.
    QStringList text = lines(o.value(hasText ? QStringLiteral("text") : QStringLiteral("name")));
    if (text.isEmpty())
        text = lines(o.value(QStringLiteral("description")));
    // A step with no text adds nothing and does not advance the counter.
    if (!text.isEmpty())
        step(text.join(plain ? QStringLiteral("\n") : CrLf));
}

// "1,200 kcal", "350 calories": the number.
QString caloriesNumber(const QString &text)
{
    // Only a number at the start is taken, with commas removed. "1,200 kcal" gives "1200"; "about
    // 300" gives empty.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9][0-9,]*(?:\\.[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')) : QString();
}

// A text or a list of texts, the list joined with ", ".
QString textOrList(const QJsonValue &v)
{
    // A non-array is read like any other value. In an array, blank entries are skipped before the
    // rest are joined.
    if (!v.isArray())
        return jsonText(v).trimmed();
    QStringList parts;
    for (const QJsonValue &e : v.toArray()) {
        const QString t = jsonText(e).trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QStringLiteral(", "));
}

// "2026-12-13" or "2026-12-13T10:15:00+09:00" as "2026/12/13".
QString dateText(const QString &iso)
{
    // Only the leading yyyy-MM-dd is kept. Any other form, such as "Dec 13", gives an empty
    // string.
    static const QRegularExpression date(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = date.match(iso);
    return m.hasMatch() ? m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3) : QString();
}

// No recipe takes longer; beyond it a time is a mistake (or an attack on
// the double-to-integer conversion) and is not shown.
constexpr double MaxDurationSeconds = 366.0 * 86400;

// None means the text is not an ISO duration. OutOfRange means it parsed, but its total is not in
// [0, MaxDurationSeconds). Ok means *seconds was set, which happens in no other case.
enum class Duration { None, OutOfRange, Ok };

Duration durationSeconds(const QString &iso, qint64 *seconds)
{
    // Days plus time parts only. Years, months and weeks do not match and count as None. H, M and
    // S may have fractions, so "PT1.5H" is 5400 seconds.
    static const QRegularExpression re(
        QStringLiteral("^P(?:(\\d+)D)?(?:T(?:(\\d+(?:\\.\\d+)?)H)?(?:(\\d+(?:\\.\\d+)?)M)?(?:(\\d+(?:\\.\\d+)?)S)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(iso.trimmed());
    // A bare "P" matches the all-optional pattern and is refused by the size check. "PT" passes
    // and comes out Ok with 0 seconds, which formatSeconds shows as empty.
    if (!m.hasMatch() || iso.trimmed().size() < 2)
        return Duration::None;
    // Example: "PT1H30M" gives 3600 + 1800 = 5400. A very long digit run parses as infinity, and
    // the range test refuses it before the cast.
    const double total = m.captured(1).toDouble() * 86400 + m.captured(2).toDouble() * 3600
                         + m.captured(3).toDouble() * 60 + m.captured(4).toDouble();
    // Written as a negated range, this also refuses NaN. The + 0.5 then rounds to the nearest
    // second.
    if (!(total >= 0 && total < MaxDurationSeconds))
        return Duration::OutOfRange;
    *seconds = qint64(total + 0.5);
    return Duration::Ok;
}

// Under a minute, the time is shown in seconds. Otherwise it is rounded to the nearest minute and
// split into days, hours and minutes, and zero parts are left out. 5400 gives (5400+30)/60 = 90,
// which is "1時間30分". 89 gives "1分", 86400 gives "1日", and 0 gives empty.
QString formatSeconds(qint64 s)
{
    if (s <= 0)
        return QString();
    if (s < 60)
        return QString::number(s) + QStringLiteral("秒");
    qint64 minutes = (s + 30) / 60;
    const qint64 days = minutes / 1440;
    minutes %= 1440;
    const qint64 hours = minutes / 60;
    minutes %= 60;
    QString out;
    if (days)
        out += QString::number(days) + QStringLiteral("日");
    if (hours)
        out += QString::number(hours) + QStringLiteral("時間");
    if (minutes)
        out += QString::number(minutes) + QStringLiteral("分");
    return out;
}

QString yieldText(const QJsonValue &v)
{
    if (v.isArray()) {
        // ["4", "4人分"]: the wording says more than the bare number.
        static const QRegularExpression number(QStringLiteral("^\\s*[0-9.]+\\s*$"));
        for (const QJsonValue &e : v.toArray()) {
            const QString t = cleanLine(jsonText(e));
            // When every entry is a bare number, as in ["4"], the loop finds nothing. The fallback
            // below then takes the first non-blank entry.
            if (!t.isEmpty() && !number.match(t).hasMatch())
                return t;
        }
    }
    return cleanLine(jsonText(v));
}

// The label SourceSummary prints for a source: markers, schema.org or none.
QString sourceName(TRecipePage::Source s)
{
    switch (s) {
    case TRecipePage::Markers: return QStringLiteral("目印");
    case TRecipePage::JsonLd: return QStringLiteral("schema.org");
    case TRecipePage::None: break;
    }
    return QStringLiteral("なし");
}

// *known is false only when the charset name is not recognised, which lets the caller try its next
// clue. The Shift_JIS aliases all go to the CP932 decoder.
QString decodeAs(const QString &charset, const QByteArray &body, bool *known)
{
    const QString name = charset.trimmed().toLower();
    *known = true;
    static const QStringList sjis = {u"shift_jis"_qs, u"shift-jis"_qs, u"sjis"_qs,      u"x-sjis"_qs, u"windows-31j"_qs,
                                     u"cp932"_qs,     u"ms932"_qs,     u"ms_kanji"_qs, u"csshiftjis"_qs};
    if (sjis.contains(name))
        return TextCodec::decodeCp932(body);
    if (name == u"utf-8" || name == u"utf8")
        return QString::fromUtf8(body);
    // Other names go to Qt's decoder by name. It is invalid when Qt does not know the name.
    QStringDecoder decoder(name.toLatin1().constData());
    if (decoder.isValid())
        return decoder.decode(body);
    *known = false;
    return QString();
}

} // namespace

// The arithmetic is 1-based: p and q are one past the 0-based match positions, and 0 when not
// found. E is searched from the start of the text, not after S. So when E is missing or comes
// before S (with a non-empty S), count is not positive and the result is empty. Example:
// "<title>Soup by X" gives p=1, q=12 and count=12-1-7=4, so the result is mid(7, 4) = "Soup".
QString CopyBetween(const QString &Text, const QString &S, const QString &E)
{
    const qsizetype p = Text.indexOf(S) + 1;
    const qsizetype q = Text.indexOf(E) + 1;
    const qsizetype count = q - p - S.size();
    if (count <= 0)
        return QString();
    const qsizetype start = qMax<qsizetype>(1, p + S.size());
    return Text.mid(start - 1, count);
}

// Removes each span from an S through the first E after it. An S with no E after it is kept, along
// with the rest of the text. After a deletion, the text before and after it join, and a new S can
// form across the join: with S "<a" and E "\">", the text <<a">a href">x becomes x.
QString DeleteSpans(const QString &Text, const QString &S, const QString &E)
{
    // An empty S would match everywhere, so the text is returned as it is.
    if (S.isEmpty())
        return Text;
    // `out` is the text before the first S still to find, which holds no S;
    // after a deletion a new S can only begin in its last characters.
    QString out;
    out.reserve(Text.size());
    const QStringView text(Text);
    qsizetype pos = 0;
    for (;;) {
        qsizetype start = -1; // where the S begins, in out + text[pos..]
        qsizetype after = -1; // where text goes on after that S
        // Only the last S.size()-1 characters of out can start an S that runs on into the text.
        // Trying the longest overlap first finds the earliest start.
        const qsizetype tail = qMin(out.size(), S.size() - 1);
        for (qsizetype k = tail; k > 0 && start < 0; --k) {
            const qsizetype rest = S.size() - k;
            if (QStringView(out).last(k) == QStringView(S).first(k) && text.size() - pos >= rest
                && text.sliced(pos, rest) == QStringView(S).last(rest)) {
                start = out.size() - k;
                after = pos + rest;
            }
        }
        if (start < 0) {
            // No S straddles the join, so an ordinary search goes on from pos.
            const qsizetype p = Text.indexOf(S, pos);
            if (p < 0)
                break;
            start = out.size() + (p - pos);
            after = p + S.size();
        }
        // E is searched after the whole S, so the two never overlap.
        const qsizetype q = Text.indexOf(E, after);
        if (q < 0)
            break;
        // Keep what stands before the S, drop the S through the E.
        if (start >= out.size())
            out += text.sliced(pos, start - out.size());
        else
            out.truncate(start);
        pos = q + E.size();
    }
    out += text.sliced(pos);
    return out;
}

// One line naming, for each of the six merged fields, the source that filled it.
QString TRecipePage::SourceSummary() const
{
    return QStringLiteral("画像: %1、タイトル: %2、量: %3、時間: %4、材料: %5、作り方: %6")
        .arg(sourceName(photoFrom), sourceName(titleFrom), sourceName(amountFrom), sourceName(workTimeFrom),
             sourceName(ingredientsFrom), sourceName(stepsFrom));
}

// Each marker line, and for servings, ingredients and steps also the line after it, adds to the
// page. Photo, title and amount are overwritten by later matches; ingredients and steps
// accumulate.
TRecipePage ParseRecipeMarkers(const QStringList &Lines)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    TRecipePage page;
    int counter = 0;
    const qsizetype n = Lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString &L = Lines.at(i);
        if (L.contains(PhotoMarker))
            page.photoUrl = CopyBetween(L, PhotoStart, PhotoMarker);
        if (L.contains(TitleMarker))
            page.title = HtmlUnescape(CopyBetween(L, TitleMarker, TitleEnd));
        // The line after the servings marker becomes the first ingredient line and also the
        // amount. The amount loses the first "（" and the first "）", so "（2人分）" gives "2人分".
        if (L.contains(ServingsMarker)) {
            if (i + 1 >= n)
                break;
            const QString next = HtmlUnescape(Lines.at(i + 1));
            page.ingredients << next;
            QString amount = next;
            const qsizetype open = amount.indexOf(u'（');
            if (open >= 0)
                amount.remove(open, 1);
            const qsizetype close = amount.indexOf(u'）');
            if (close >= 0)
                amount.remove(close, 1);
            page.amount = amount;
        }
        // The name comes from this line and the quantity from the next one, combined as "●name …
        // quantity".
        if (L.contains(IngredientMarker)) {
            const QString name = HtmlUnescape(CopyBetween(L, IngredientMarker, IngredientEnd));
            if (i + 1 >= n)
                break;
            const QString quantity = HtmlUnescape(CopyBetween(Lines.at(i + 1), QuantityMarker, QuantityEnd));
            page.ingredients << QStringLiteral("●") + name + QStringLiteral(" … ") + quantity;
        }
        if (L.contains(StepMarker)) {
            if (i + 1 >= n)
                break;
            ++counter;
            // Opening <a ...> tags, up to their closing quote and ">", are deleted together with
            // "</a>", so the link text stays in the step.
            QString text = Lines.at(i + 1);
            text.replace(lineBreak, CrLf);
            text = DeleteSpans(text, QStringLiteral("<a"), QStringLiteral("\">"));
            text.remove(QStringLiteral("</a>"));
            // Entities last, so that an escaped "<a" is shown, not removed.
            text = HtmlUnescape(text);
            page.steps << QString::number(counter) + QLatin1Char('.') + text;
        }
    }
    // workTimeFrom is not set here, because the markers give no time.
    const auto mark = [](bool found) { return found ? TRecipePage::Markers : TRecipePage::None; };
    page.photoFrom = mark(!page.photoUrl.isEmpty());
    page.titleFrom = mark(!page.title.isEmpty());
    page.amountFrom = mark(!page.amount.isEmpty());
    page.ingredientsFrom = mark(!page.ingredients.isEmpty());
    page.stepsFrom = mark(!page.steps.isEmpty());
    return page;
}

// The contents of the <script type="application/ld+json"> blocks, in page
// order. A block ends at the first "</script>" after it, as in a browser;
// once no "</script>" is left, no later block can end, and the search stops
// instead of trying each later tag against the rest of the page.
static QStringList jsonLdBlocks(const QString &html)
{
    // Matches the type attribute quoted or bare, with blanks around "=".
    static const QRegularExpression jsonType(QStringLiteral("\\btype\\s*=\\s*[\"']?\\s*application/ld\\+json"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QString open = QStringLiteral("<script");
    static const QString close = QStringLiteral("</script");
    const QStringView page(html);
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    QStringList blocks;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = html.indexOf(open, pos, Qt::CaseInsensitive);
        if (at < 0)
            break;
        pos = at + open.size();
        if (pos < html.size() && isWordChar(html[pos]))
            continue; // "<scripts"
        // A tag with no closing ">" cannot hold a block, and none can follow it.
        const qsizetype tagEnd = html.indexOf(u'>', pos);
        if (tagEnd < 0)
            break;
        // A "<script" inside this tag has the rest of it for its own tag,
        // which holds no type this one lacks: go on after the tag.
        if (!jsonType.match(page.sliced(pos, tagEnd - pos)).hasMatch()) {
            pos = tagEnd + 1;
            continue;
        }
        // The first "</script" that a ">" ends, blanks allowed between.
        qsizetype end = tagEnd + 1;
        qsizetype closeEnd = -1;
        // Only "</script" followed by optional blanks and then ">" counts. "</scriptx>" is passed
        // over and the search goes on after it.
        while ((end = html.indexOf(close, end, Qt::CaseInsensitive)) >= 0) {
            qsizetype i = end + close.size();
            while (i < html.size() && html[i].isSpace())
                ++i;
            if (i < html.size() && html[i] == u'>') {
                closeEnd = i + 1;
                break;
            }
            end += close.size();
        }
        if (closeEnd < 0)
            break;
        // The block is the text between the opening tag's ">" and the "</script". The next search
        // starts after the closing tag.
        blocks << html.mid(tagEnd + 1, end - tagEnd - 1);
        pos = closeEnd;
    }
    return blocks;
}

// The first block that parses, after cleanJson, and holds a Recipe wins. Blocks that still fail to
// parse are skipped. The Recipe is read in non-plain mode, so HTML inside its values is cleaned.
bool ReadRecipeJsonLd(const QString &html, TRecipePage *page)
{
    QJsonObject recipe;
    for (const QString &block : jsonLdBlocks(html)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(cleanJson(block), &error);
        if (doc.isNull())
            continue;
        recipe = findRecipe(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), 0);
        if (!recipe.isEmpty())
            break;
    }
    if (recipe.isEmpty())
        return false;
    ReadSchemaRecipe(recipe, page, false);
    return true;
}

// The public entry to the bounded search, starting at depth 0.
QJsonObject FindSchemaRecipe(const QJsonValue &value)
{
    return findRecipe(value, 0);
}

// Builds a fresh page and assigns it at the end, so every field of *page is replaced, empty ones
// included. With `plain`, lines stay as written and only empty ones are dropped, and steps are not
// numbered. Otherwise HTML is removed, steps are numbered, and the description's lines are joined
// with CRLF.
void ReadSchemaRecipe(const QJsonObject &recipe, TRecipePage *page, bool plain)
{
    TRecipePage p;
    p.title = cleanLine(jsonText(recipe.value(QStringLiteral("name"))));
    QJsonValue ingredients = recipe.value(QStringLiteral("recipeIngredient"));
    if (ingredients.isUndefined())
        ingredients = recipe.value(QStringLiteral("ingredients"));
    // In an array, each element is one ingredient line. A single string is split into its lines.
    if (ingredients.isArray()) {
        for (const QJsonValue &e : ingredients.toArray()) {
            const QString line = plain ? jsonText(e) : cleanLine(jsonText(e));
            if (!line.trimmed().isEmpty())
                p.ingredients << line;
        }
    } else {
        p.ingredients = plain ? plainLines(jsonText(ingredients)) : cleanLines(jsonText(ingredients));
    }
    int counter = 0;
    addSteps(recipe.value(QStringLiteral("recipeInstructions")), p.steps, counter, 0, plain);
    const QString description = jsonText(recipe.value(QStringLiteral("description")));
    p.description = plain ? description : cleanLines(description).join(CrLf);
    p.category = textOrList(recipe.value(QStringLiteral("recipeCategory")));
    p.keywords = textOrList(recipe.value(QStringLiteral("keywords")));
    // nutrition must be an object. Anything else turns into an empty object and gives no calories.
    p.calories = caloriesNumber(jsonText(recipe.value(QStringLiteral("nutrition")).toObject().value(QStringLiteral("calories"))));
    p.dateCreated = dateText(jsonText(recipe.value(QStringLiteral("dateCreated"))));
    if (p.dateCreated.isEmpty())
        p.dateCreated = dateText(jsonText(recipe.value(QStringLiteral("datePublished"))));
    QJsonValue yield = recipe.value(QStringLiteral("recipeYield"));
    if (yield.isUndefined())
        yield = recipe.value(QStringLiteral("yield"));
    p.amount = yieldText(yield);
    // totalTime wins when present. Text that is not ISO, such as "約30分", is kept as written.
    const QString total = jsonText(recipe.value(QStringLiteral("totalTime")));
    if (!total.trimmed().isEmpty()) {
        p.workTime = DurationText(total);
    } else {
        // Without totalTime, prepTime and cookTime are added. Example: "PT15M" plus "PT1H" gives
        // 4500 seconds, shown as "1時間15分". A part out of range drops the time. The sum is checked
        // again because two parts each under the limit can exceed it together.
        qint64 sum = 0;
        bool any = false;
        bool outOfRange = false;
        for (const char *key : {"prepTime", "cookTime"}) {
            qint64 s = 0;
            switch (durationSeconds(jsonText(recipe.value(QLatin1String(key))), &s)) {
            case Duration::Ok:
                sum += s;
                any = true;
                break;
            case Duration::OutOfRange: outOfRange = true; break;
            case Duration::None: break;
            }
        }
        if (any && !outOfRange && sum < MaxDurationSeconds)
            p.workTime = formatSeconds(sum);
    }
    // A page without an image falls back to thumbnailUrl.
    p.photoUrl = imageUrl(recipe.value(QStringLiteral("image")));
    if (p.photoUrl.isEmpty())
        p.photoUrl = imageUrl(recipe.value(QStringLiteral("thumbnailUrl")));

    const auto mark = [](bool found) { return found ? TRecipePage::JsonLd : TRecipePage::None; };
    p.photoFrom = mark(!p.photoUrl.isEmpty());
    p.titleFrom = mark(!p.title.isEmpty());
    p.amountFrom = mark(!p.amount.isEmpty());
    p.workTimeFrom = mark(!p.workTime.isEmpty());
    p.ingredientsFrom = mark(!p.ingredients.isEmpty());
    p.stepsFrom = mark(!p.steps.isEmpty());
    *page = p;
}

// The marker result takes precedence field by field. The JSON-LD data only fills fields still
// empty, together with their source. The lines are joined with "\n" so that script blocks spanning
// several lines are found.
TRecipePage ParseRecipePage(const QStringList &Lines)
{
    TRecipePage page = ParseRecipeMarkers(Lines);
    TRecipePage data;
    if (!ReadRecipeJsonLd(Lines.join(QLatin1Char('\n')), &data))
        return page;
    if (page.photoUrl.isEmpty()) {
        page.photoUrl = data.photoUrl;
        page.photoFrom = data.photoFrom;
    }
    if (page.title.isEmpty()) {
        page.title = data.title;
        page.titleFrom = data.titleFrom;
    }
    if (page.amount.isEmpty()) {
        page.amount = data.amount;
        page.amountFrom = data.amountFrom;
    }
    if (page.workTime.isEmpty()) {
        page.workTime = data.workTime;
        page.workTimeFrom = data.workTimeFrom;
    }
    if (page.ingredients.isEmpty()) {
        page.ingredients = data.ingredients;
        page.ingredientsFrom = data.ingredientsFrom;
    }
    if (page.steps.isEmpty()) {
        page.steps = data.steps;
        page.stepsFrom = data.stepsFrom;
    }
    return page;
}

// "PT45M" gives "45分". Non-ISO text such as "30 minutes" comes back trimmed and unchanged. "P400D"
// is beyond the limit and gives an empty string.
QString DurationText(const QString &iso)
{
    qint64 seconds = 0;
    switch (durationSeconds(iso, &seconds)) {
    case Duration::None: return iso.trimmed();
    case Duration::OutOfRange: return QString();
    case Duration::Ok: break;
    }
    return formatSeconds(seconds);
}

// The clues are tried in order: a UTF-8 byte order mark, a UTF-16 byte order mark, the header's
// charset, then a meta charset. Last comes a strict UTF-8 decode, and CP932 when that reports an
// error. A charset name that is not recognised just passes on to the next clue.
QString DecodeWebPage(const QByteArray &body, const QByteArray &contentType)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF"))
        return TextCodec::decode(body).text;
    static const QRegularExpression headerCharset(QStringLiteral("charset\\s*=\\s*[\"']?([^\"';\\s]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression metaCharset(
        QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?([A-Za-z0-9_.:\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    bool known = false;
    // The name ends at a quote, a semicolon or a blank. So "text/html; charset=EUC-JP" gives
    // "EUC-JP".
    QRegularExpressionMatch m = headerCharset.match(QString::fromLatin1(contentType));
    if (m.hasMatch()) {
        const QString text = decodeAs(m.captured(1), body, &known);
        if (known)
            return text;
    }
    // Only the first 8192 bytes are read, as Latin-1, which is enough to find an ASCII meta tag in
    // any ASCII-compatible encoding.
    m = metaCharset.match(QString::fromLatin1(body.left(8192)));
    if (m.hasMatch()) {
        const QString text = decodeAs(m.captured(1), body, &known);
        if (known)
            return text;
    }
    // A stateful decoder is used because only it reports invalid bytes through hasError().
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return TextCodec::decodeCp932(body);
}
