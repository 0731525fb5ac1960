#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The keyword list of a search query. Blanks (also the ideographic space)
// and commas separate keywords; a double-quoted keyword may hold a comma.
// Empty items are kept: two blanks in a row give an empty keyword between
// them, a leading or trailing blank an empty first or last one.
QStringList SplitKeywords(const QString &query);

// The other spellings of an ingredient that count as the same word ("しお"
// gives "塩" and "シオ"), empty when the keyword is not in the table. Only
// a whole, exactly equal keyword expands, one level deep.
QStringList ExpandSynonyms(const QString &keyword);

// Whether the text holds every keyword of the query (or, for a keyword it
// lacks, one of its other spellings). Exact comparison of characters; an
// empty query, or one of blanks only, matches everything.
bool MatchKeywords(const QString &text, const QString &query);

// The query taken apart once, for matching many texts. Matches exactly as
// MatchKeywords does.
class TKeywordMatcher {
public:
    explicit TKeywordMatcher(const QString &query);
    bool matches(QStringView text) const;
    // No keyword to test: every text matches.
    bool matchesEverything() const { return m_keywords.isEmpty(); }

private:
    // A keyword and its other spellings; any one of them satisfies it.
    QList<QStringList> m_keywords;
};

// The text colour of the keyword at this 1-based position of a highlighted
// query: ten fixed colours, then purple for every later keyword.
QColor KeywordColour(int position);
