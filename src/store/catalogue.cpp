#include "store/catalogue.h"

#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <algorithm>

qsizetype CataloguePosition(const TCookItems &items, const QString &name)
{
    const auto at = std::lower_bound(items.cbegin(), items.cend(), name,
                                     [](const TCookItem &item, const QString &n) {
                                         return RecipeNameLess(item.Caption, n);
                                     });
    return at - items.cbegin();
}

qsizetype FindCatalogueEntry(const TCookItems &items, const QString &name)
{
    const qsizetype at = CataloguePosition(items, name);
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
        if (i != except && SameNameNoCase(items.at(i).Caption, name))
            return i;
    }
    return -1;
}

bool SyncCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &name,
                        const TIconTables &icons, int *index, QString *error)
{
    qsizetype at = FindCatalogueEntry(items, name);
    if (!IsListedEntry(cookDir, name)) {
        if (at >= 0)
            items.removeAt(at);
        *index = -1;
        return true;
    }
    TCookItem entry;
    const bool ok = ReadCatalogueEntry(cookDir, name, icons, &entry, error);
    if (!ok) {
        SetItemAttributes(entry, nullptr, icons);
        entry.Caption = name;
        entry.ExistStr = QStringLiteral("×");
    }
    if (at >= 0) {
        entry.Visible = items.at(at).Visible;
        items[at] = std::move(entry);
    } else {
        entry.Visible = true;
        at = CataloguePosition(items, name);
        items.insert(at, std::move(entry));
    }
    *index = int(at);
    return ok;
}

bool RenameCatalogueEntry(TCookItems &items, const QString &cookDir, const QString &oldName,
                          const QString &newName, const TIconTables &icons, int *index,
                          QString *error)
{
    const qsizetype old = FindCatalogueEntry(items, oldName);
    const bool visible = old < 0 || items.at(old).Visible;
    int gone = -1;
    SyncCatalogueEntry(items, cookDir, oldName, icons, &gone, nullptr);
    const bool ok = SyncCatalogueEntry(items, cookDir, newName, icons, index, error);
    if (*index >= 0)
        items[*index].Visible = visible;
    return ok;
}
