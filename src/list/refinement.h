#pragma once

#include "store/cookitem.h"

#include <QString>
#include <QStringList>

// The refinement of the list by ingredients and its history.
namespace Refinement {

// What the refinement box shows while nothing is typed into it.
inline const QString Placeholder = QStringLiteral("材料で絞り込み検索");
constexpr int MaxHistory = 20;

// Sets each entry's refinement flag: shown when its ingredient text
// matches the query; every entry when the query is empty or the
// placeholder.
void RefineCatalogue(TCookItems &items, const QString &query);

// The query as one history line: each line break (CR LF, CR or LF, as a
// pasted text brings them) becomes a blank, which separates keywords as the
// break did.
QString HistoryEntry(const QString &query);

// Puts the query, as one line, at the top of the history; an entry equal to
// it without regard to letter case goes, and the history keeps its first
// 20 entries. A query of blanks alone (or nothing) is not kept: it would be
// an empty line in the drop-down and in "FindCareer.dat".
void AddToHistory(QStringList &history, const QString &query);

} // namespace Refinement
