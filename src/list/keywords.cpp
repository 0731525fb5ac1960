/*
 * Splits search queries into keywords, widens each keyword to its synonym group, and tests whether
 * a text holds every keyword in at least one spelling. TKeywordMatcher does the splitting and
 * widening once, so matches can run per text; MatchKeywords builds one for a single test.
 */
#include "list/keywords.h"

#include "base/commatext.h"
#include "base/synonyms.h"

namespace {

// Substring search that lets the vectorised single-character search find
// the candidates; much faster than a general search for the short needles
// of ingredient queries.
bool Contains(QStringView text, QStringView needle)
{
    const qsizetype n = needle.size();
    if (n == 1)
        return text.contains(needle.front());
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    // last is the final start where the needle fits; a needle longer than the text makes it
    // negative, so the loop does not run.
    const qsizetype last = text.size() - n;
    qsizetype from = 0;
    while (from <= last) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at > last)
            return false;
        if (text.sliced(at + 1, n - 1) == rest)
            return true;
        from = at + 1;
    }
    return false;
}

} // namespace

QStringList SplitKeywords(const QString &query)
{
    QString text = query;
    // Full-width spaces become spaces and spaces become commas, so words split by either kind of
    // space read as separate comma-text keywords.
    text.replace(QChar(0x3000), QChar(u' '));
    text.replace(QChar(u' '), QChar(u','));
    return ReadCommaText(text);
}

QStringList ExpandSynonyms(const QString &keyword)
{
    const QStringList *group = SynonymGroupOf(keyword);
    if (!group)
        return {};
    QStringList others = *group;
    // The group without the keyword itself; a keyword outside any group gives no others.
    others.removeOne(keyword);
    return others;
}

TKeywordMatcher::TKeywordMatcher(const QString &query)
{
    if (query.isEmpty())
        return;
    for (const QString &keyword : SplitKeywords(query)) {
        // Empty keywords are dropped, so an empty or blank query matches every text.
        if (keyword.isEmpty())
            continue;
        m_keywords.append(QStringList{keyword} + ExpandSynonyms(keyword));
    }
}

bool TKeywordMatcher::matches(QStringView text) const
{
    // Every keyword must be found, in any one of its spellings.
    for (const QStringList &spellings : m_keywords) {
        bool found = false;
        for (const QString &s : spellings)
            if (Contains(text, s)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

bool MatchKeywords(const QString &text, const QString &query)
{
    return TKeywordMatcher(query).matches(text);
}

QColor KeywordColour(int position)
{
    static const QColor palette[10] = {
        QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 128, 0),   QColor(0, 128, 128), QColor(0, 0, 128),
        QColor(166, 202, 240), QColor(0, 255, 0), QColor(255, 0, 255), QColor(128, 128, 0), QColor(0, 128, 128),
    };
    // Positions 1 to 10 index the palette; 0, negative and larger positions fall through.
    if (position >= 1 && position <= 10)
        return palette[position - 1];
    // Beyond the palette: a colour none of the ten uses, dark enough to read.
    return QColor(128, 0, 128);
}
