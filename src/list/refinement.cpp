#include "list/refinement.h"

#include "list/keywords.h"

namespace Refinement {

void RefineCatalogue(TCookItems &items, const QString &query)
{
    const bool everything = query.isEmpty() || query == Placeholder;
    const TKeywordMatcher matcher(everything ? QString() : query);
    for (TCookItem &item : items)
        item.Visible = everything || matcher.matches(item.Zairyo);
}

void AddToHistory(QStringList &history, const QString &query)
{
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
