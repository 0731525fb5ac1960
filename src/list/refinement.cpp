/*
 * Sets the entries' refinement flags from an ingredient query, and keeps the query history as
 * single lines, newest first, with no two entries equal regardless of letter case.
 */
#include "list/refinement.h"

#include "list/keywords.h"

namespace Refinement {

void RefineCatalogue(TCookItems &items, const QString &query)
{
    // An empty box, or one showing the placeholder, lists every entry; the matcher then gets an
    // empty query and is never asked.
    const bool everything = query.isEmpty() || query == Placeholder;
    const TKeywordMatcher matcher(everything ? QString() : query);
    for (TCookItem &item : items)
        item.Visible = everything || matcher.matches(item.Zairyo);
}

QString HistoryEntry(const QString &query)
{
    QString line = query;
    // CR LF is replaced first as a pair: replacing CR and LF one at a time would turn "a\r\nb"
    // into "a  b", with two blanks.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void AddToHistory(QStringList &history, const QString &q)
{
    const QString query = HistoryEntry(q);
    if (query.trimmed().isEmpty())
        return;
    // The comparison uses the one-line form, so a pasted query with line breaks meets its earlier
    // single-line copy.
    for (qsizetype i = 0; i < history.size(); ++i)
        if (history.at(i).compare(query, Qt::CaseInsensitive) == 0) {
            history.removeAt(i);
            break;
        }
    history.prepend(query);
    while (history.size() > MaxHistory)
        history.removeLast();
}

} // namespace Refinement
