#pragma once

#include "store/cookitem.h"

#include <QString>
#include <QStringList>

class TStatusFile;

// Names of the recipe folder's entries in listing order: every entry that
// is not hidden, plain files included (special files and broken links,
// the counterpart of the system attribute, are left out). False when the
// folder cannot be listed.
bool ListRecipeNames(const QString &cookDir, QStringList *names, QString *error = nullptr);

// The attribute fields of an entry from its "Status.txt"; `status` null
// means the recipe has none: no icon, empty texts, both ratings unrated (-1).
void SetItemAttributes(TCookItem &item, const TStatusFile *status, const TIconTables &icons);

// Ingredient text as the catalogue keeps it for searching: every line
// followed by CR LF, whatever breaks the file used.
QString ZairyoText(const QString &fileText);

// Rebuilds the catalogue from the recipe folder, one entry per listed name.
// On a read failure (a file that exists but cannot be read) it stops: the
// entries before the failing one are complete, that one and all after it
// are default (empty, not visible), and `error` holds the reason.
bool ScanCookFolder(const QString &cookDir, const TIconTables &icons, TCookItems &items,
                    QString *error = nullptr);
