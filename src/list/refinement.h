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

// Puts the query at the top of the history; an entry equal to it without
// regard to letter case goes, and the history keeps its first 20 entries.
void AddToHistory(QStringList &history, const QString &query);

} // namespace Refinement
