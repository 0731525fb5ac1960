#include "store/recipeicons.h"

#include "store/statusfile.h"

int ResolveIconIndex(const TStatusFile &status, const TIconTables &icons)
{
    return ResolveIconIndex(status.value(TStatusFile::ImageFileNameKey),
                            status.value(TStatusFile::IconKey), icons);
}

int ResolveIconIndex(const QString &file, const QString &iconText, const TIconTables &icons)
{
    if (!file.isEmpty()) {
        qsizetype pos = 0;
        while (pos < icons.pImageFileNameTable.size()
               && icons.pImageFileNameTable.at(pos).compare(file, Qt::CaseInsensitive) != 0)
            ++pos;
        int index = -1;
        if (pos >= icons.pImageFileNameTable.size() || pos >= icons.pImageIndexTable.size()
            || !TStatusFile::parseInt(icons.pImageIndexTable.at(pos), &index))
            return -1;
        return index;
    }
    int index = -1;
    return TStatusFile::parseInt(iconText, &index) ? index : -1;
}

QString UserIconFileName(const QString &indexText, const TIconTables &icons)
{
    if (indexText.isEmpty())
        return QString();
    const qsizetype pos = icons.pImageIndexTable.indexOf(indexText);
    if (pos < 0 || pos >= icons.pImageFileNameTable.size())
        return QString();
    return icons.pImageFileNameTable.at(pos);
}

void ApplyIconChoice(TStatusFile &status, const QString &indexText, const TIconTables &icons)
{
    status.setValue(TStatusFile::IconKey, indexText);
    status.setValue(TStatusFile::ImageFileNameKey, UserIconFileName(indexText, icons));
}
