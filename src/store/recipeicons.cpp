/*
 * Works out which icon a recipe shows from its status values and the loaded icon tables, and
 * records a new choice. A non-empty image file name is looked up by name and its position read
 * from the parallel index table. UserIconFileName maps index text back to a file name, so
 * ApplyIconChoice keeps both keys in step.
 */
#include "store/recipeicons.h"

#include "store/statusfile.h"

int ResolveIconIndex(const TStatusFile &status, const TIconTables &icons)
{
    return ResolveIconIndex(status.value(TStatusFile::ImageFileNameKey),
                            status.value(TStatusFile::IconKey), icons);
}

namespace {

// The same answer as a case-blind QString::compare() == 0, without its cost
// for the plain ASCII names icon files have; the scan asks once per recipe.
bool sameFileName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Past ASCII, the rest of both names goes to QString's case-blind compare, so the fast
        // path never decides for such characters.
        if (x >= 0x80 || y >= 0x80)
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive) == 0;
        // Differing characters match only as ASCII letters: 'P' and 'p' both give 0x70, while '['
        // and '{' both give 0x7B, which lies past 'z', so they differ.
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z'))
            return false;
    }
    return true;
}

} // namespace

int ResolveIconIndex(const QString &file, const QString &iconText, const TIconTables &icons)
{
    if (!file.isEmpty()) {
        qsizetype pos = 0;
        while (pos < icons.pImageFileNameTable.size()
               && !sameFileName(icons.pImageFileNameTable.at(pos), file))
            ++pos;
        int index = -1;
        // The tables match by position, so a name found beyond the end of the index table counts
        // as not loaded.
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
    // The match is on the exact text, so "03" does not find an entry written "3".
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
