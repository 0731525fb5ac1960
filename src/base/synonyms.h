#pragma once

#include <QList>
#include <QStringList>

// The ingredient spellings that count as the same word, one list per
// ingredient, spellings in table order. The search and the shopping list
// both read it.
const QList<QStringList> &SynonymGroups();

// The group that holds exactly this spelling, or nullptr.
const QStringList *SynonymGroupOf(const QString &spelling);
