#pragma once

#include "store/cookitem.h"

#include <QString>
#include <QStringView>

#include <functional>

// Keeping the catalogue in step with the disk after the program changed one
// recipe folder, without a rescan. The catalogue is in listing order (as a
// scan leaves it); each change re-reads the one entry and puts it where a
// scan would, so the catalogue reads as a full rescan gives it, as long as
// nothing else changed on disk meanwhile.

// Where an entry named `name` stands, or would stand, in listing order.
qsizetype CataloguePosition(const TCookItems &items, const QString &name);
// Index of the entry named exactly `name`; -1 when there is none.
qsizetype FindCatalogueEntry(const TCookItems &items, const QString &name);
// Index of an entry other than `except` whose name equals `name` without
// regard to case (as Windows compares folder names); -1 when there is none.
qsizetype FindCatalogueNameNoCase(const TCookItems &items, QStringView name, qsizetype except = -1);

// Brings the entry `name` in line with the disk: re-read in place, inserted
// where the listing puts it, or removed when a scan would no longer list it.
// A kept entry keeps `Visible` (a search may have hidden it); a new one is
// visible. Returns the entry's index afterwards, -1 when there is none. When
// a file of the recipe cannot be read, the entry stays with its name and no
// attributes, and `error` says why (false).
bool SyncCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &name,
                        const TIconTables &icons, int *index, QString *error = nullptr);

// After the folder `oldName` was renamed to `newName`: the entry moves to
// the new name's place in listing order and keeps its `Visible`.
bool RenameCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &oldName,
                          const QString &newName, const TIconTables &icons, int *index,
                          QString *error = nullptr);

// What one of the calls above did to the catalogue, in the order it did it.
// Inserted and Removed shift the entries after `index` by one; a call that
// changed nothing still reports Unchanged, so a watcher knows the catalogue
// is in step.
struct TCatalogueChange {
    enum Kind { Inserted, Removed, Updated, Unchanged };
    Kind kind = Unchanged;
    qsizetype index = -1;
};
using TCatalogueWatcher = std::function<void(const TCatalogueChange &)>;

// A view of a catalogue (the recipe list) hears of every change the calls
// above make to it, so it can follow entry by entry instead of refilling.
// `owner` identifies the watcher for UnwatchCatalogue. Changes made to the
// list directly are not reported: a watcher checks the size it expects.
void WatchCatalogue(const TCookItems &items, const void *owner, TCatalogueWatcher watcher);
void UnwatchCatalogue(const void *owner);
