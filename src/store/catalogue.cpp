/*
 * Keeps an in-memory recipe catalogue in step with single folder changes and tells registered
 * watchers what moved. Lookups binary-search by RecipeNameLess and fall back to a linear scan.
 * SyncCatalogueEntry re-reads one entry, then replaces, inserts or removes it, and reports exactly
 * one change through report(). RenameCatalogueEntry is two syncs plus a carry-over of visibility.
 * Watchers sit in one process-wide list keyed by catalogue address and owner, and each stays there
 * until UnwatchCatalogue removes it by owner.
 */
#include "store/catalogue.h"

#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <algorithm>
#include <vector>

namespace {

// One registration. The catalogue is matched by address only, so a copy of the list hears nothing.
// The owner pointer is only compared, never dereferenced.
struct Watch {
    const TCookItems *items;
    const void *owner;
    TCatalogueWatcher watcher;
};

// The catalogue lives on the GUI thread; so do its watchers.
std::vector<Watch> &watches()
{
    // A function-local static is built on first use, so the list exists whenever any registration
    // happens; it has no locking.
    static std::vector<Watch> all;
    return all;
}

// Calls each watcher registered for this exact catalogue object, in registration order.
void report(const TCookItems &items, TCatalogueChange::Kind kind, qsizetype index)
{
    const TCatalogueChange change{kind, index};
    for (const Watch &w : watches())
        if (w.items == &items)
            w.watcher(change);
}

} // namespace

void WatchCatalogue(const TCookItems &items, const void *owner, TCatalogueWatcher watcher)
{
    // Duplicates are kept: the same owner registered twice gets both callbacks, and one
    // UnwatchCatalogue drops both.
    watches().push_back({&items, owner, std::move(watcher)});
}

void UnwatchCatalogue(const void *owner)
{
    auto &all = watches();
    // Drops every registration of this owner, whichever catalogue it watched.
    all.erase(std::remove_if(all.begin(), all.end(), [owner](const Watch &w) { return w.owner == owner; }),
              all.end());
}

qsizetype CataloguePosition(const TCookItems &items, const QString &name)
{
    // lower_bound needs the items ordered by RecipeNameLess. It returns the first entry not less
    // than the name, so a new entry lands before any equal caption. Example: for captions A, C, E
    // and name D, this gives index 2.
    const auto at = std::lower_bound(items.cbegin(), items.cend(), name,
                                     [](const TCookItem &item, const QString &n) {
                                         return RecipeNameLess(item.Caption, n);
                                     });
    return at - items.cbegin();
}

qsizetype FindCatalogueEntry(const TCookItems &items, const QString &name)
{
    const qsizetype at = CataloguePosition(items, name);
    // Fast path: the sorted position holds the name only when the list is in order and the caption
    // matches exactly, case included. Otherwise the O(n) scan below decides.
    if (at < items.size() && items.at(at).Caption == name)
        return at;
    // A catalogue that was appended to out of order is still searched.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).Caption == name)
            return i;
    return -1;
}

qsizetype FindCatalogueNameNoCase(const TCookItems &items, QStringView name, qsizetype except)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        // `except` lets a rename look for a clash among the other entries; the first match in list
        // order wins.
        if (i != except && SameNameNoCase(items.at(i).Caption, name))
            return i;
    }
    return -1;
}

bool SyncCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &name,
                        const TIconTables &icons, int *index, QString *error)
{
    // Looked up before the disk is checked, so a removal or an in-place update knows the old
    // index.
    qsizetype at = FindCatalogueEntry(items, name);
    // Not listed on disk: the entry is dropped if present, and true is returned because nothing
    // failed to read.
    if (!IsListedEntry(cookDir, name)) {
        if (at >= 0) {
            items.removeAt(at);
            report(items, TCatalogueChange::Removed, at);
        } else {
            report(items, TCatalogueChange::Unchanged, -1);
        }
        *index = -1;
        return true;
    }
    TCookItem entry;
    const bool ok = ReadCatalogueEntry(cookDir, name, icons, &entry, error);
    // A failed read still keeps an entry, with no-attribute values, the folder name as caption and
    // a marker in ExistStr. The function returns false, with error as ReadCatalogueEntry left it.
    if (!ok) {
        SetItemAttributes(entry, nullptr, icons);
        entry.Caption = name;
        entry.ExistStr = QStringLiteral("×");
    }
    if (at >= 0) {
        // Visible is taken from the old entry before the assignment overwrites it.
        entry.Visible = items.at(at).Visible;
        items[at] = std::move(entry);
        report(items, TCatalogueChange::Updated, at);
    } else {
        entry.Visible = true;
        // The position is computed only now, against a list that does not contain the name.
        at = CataloguePosition(items, name);
        items.insert(at, std::move(entry));
        report(items, TCatalogueChange::Inserted, at);
    }
    *index = int(at);
    return ok;
}

bool RenameCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &oldName,
                          const QString &newName, const TIconTables &icons, int *index,
                          QString *error)
{
    const qsizetype old = FindCatalogueEntry(items, oldName);
    // Taken before the first sync, which may remove the old entry; a missing old entry counts as
    // visible.
    const bool visible = old < 0 || items.at(old).Visible;
    int gone = -1;
    // The old name is synced first, so the new name's insert position is computed without it. This
    // call's error is dropped.
    SyncCatalogueEntry(items, cookDir, oldName, icons, &gone, nullptr);
    const bool ok = SyncCatalogueEntry(items, cookDir, newName, icons, index, error);
    // The second sync makes a new entry visible. The old visibility is put back and reported as a
    // second, Updated change.
    if (*index >= 0 && items[*index].Visible != visible) {
        items[*index].Visible = visible;
        report(items, TCatalogueChange::Updated, *index);
    }
    return ok;
}
