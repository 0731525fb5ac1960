#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TStatusFile;

// Names of the recipe folder's entries in listing order: every entry that
// is not hidden, plain files included (special files and broken links,
// the counterpart of the system attribute, are left out). An entry whose
// name is not valid UTF-8 cannot be named again through a QString; it is
// left out too and its raw name goes to `unreadable` when given. False when
// the folder cannot be listed.
bool ListRecipeNames(const QString &cookDir, QStringList *names, QString *error = nullptr,
                     QList<QByteArray> *unreadable = nullptr);

// The attribute fields of an entry from its "Status.txt"; `status` null
// means the recipe has none: no icon, empty texts, both ratings unrated (-1).
void SetItemAttributes(TCookItem &item, const TStatusFile *status, const TIconTables &icons);

// Ingredient text as the catalogue keeps it for searching: every line
// followed by CR LF, whatever breaks the file used.
QString ZairyoText(const QString &fileText);

struct TScanOptions {
    // Called on the calling thread every few dozen entries with the number
    // of entries read so far and the total.
    std::function<void(qsizetype done, qsizetype total)> progress;
    // Receives the raw names of the entries left out because their names
    // are not valid UTF-8.
    QList<QByteArray> *unreadable = nullptr;
    // Threads reading at once, the calling one included; 0 lets the scan
    // choose by the number of cores.
    int threads = 0;
};

// Rebuilds the catalogue from the recipe folder, one entry per listed name.
// A fixed-name file that is not a regular file, or is larger than
// MaxRecipeTextBytes, counts as absent. On a read failure (a file that
// exists but cannot be read) it stops: the entries before the failing one
// are complete, that one and all after it are default (empty, not
// visible), and `error` holds the reason. Several threads may read at once;
// the result is the same entry for entry.
bool ScanCookFolder(const QString &cookDir, const TIconTables &icons, TCookItems &items,
                    QString *error = nullptr, const TScanOptions &options = {});

// One entry exactly as the scan builds it (the entry `name` of `cookDir`).
// False, with `item` default and `error` set, when a file cannot be read.
bool ReadCatalogueEntry(const QString &cookDir, const QString &name, const TIconTables &icons,
                        TCookItem *item, QString *error = nullptr);

// Whether the scan lists an entry of that name: it exists (links followed)
// as a folder or a regular file and is not hidden.
bool IsListedEntry(const QString &cookDir, const QString &name);

// What to tell the user about entries left out for their names: one line
// per name, shown as code page 932 when the bytes read as such (folders
// unpacked from a Windows archive), else with the odd bytes in hexadecimal
// ("<FF>").
QString DescribeUnreadableNames(const QList<QByteArray> &names);
