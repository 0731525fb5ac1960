// "Material.dat", the ingredient completion list.
#include "fuzztarget.h"

#include "editing/materiallist.h"

UL_FUZZ_TARGET(material)
{
    const QString path = FuzzScratchFile(QStringLiteral("Material.dat"), FuzzBytes(data, size));
    TMaterialList list;
    // Only a list that loads is matched against and edited.
    if (!list.load(path))
        return 0;
    // Each match's Tag from the four probe words, the empty one included, goes straight to
    // InsertText.
    for (const QString word : {QStringLiteral("た"), QStringLiteral("a"), QString(), QStringLiteral("【")}) {
        for (const TMaterialMatch &m : list.Match(word))
            list.InsertText(m.Tag);
    }
    // -1 and the line count lie just outside the lines' indices.
    list.InsertText(-1);
    list.InsertText(int(list.lines().size()));
    for (const QString &line : list.lines())
        TMaterialList::CategoryOfHeader(line);
    return 0;
}
