#pragma once

#include <QString>
#include <QStringList>

// The one-line list form of the settings file.
//
// Reading: characters of code 1 to 32 before the first entry are skipped; an
// entry ends at a comma or at any character of code 1 to 32; an entry that
// begins with a double quote runs to the matching quote ("" inside stands
// for one quote); characters of code 1 to 32 after an entry are skipped; a
// comma that is the very last character adds one empty entry.
QStringList ReadCommaText(const QString &text);

// Writing: every non-empty entry followed by a comma, as it is (no quoting),
// so a stored list ends with a comma and reads back with an empty last entry.
QString StoreListText(const QStringList &list);
