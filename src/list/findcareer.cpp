/*
 * Reads and writes the search history one entry per line, keeping the encoding that was read for
 * the next save.
 */
#include "list/findcareer.h"

#include <QFileInfo>

bool TFindCareer::load(const QString &programDir, QString *error)
{
    entries.clear();
    // Reset first, so a missing or unreadable file leaves an empty history.
    encoding = TextCodec::Encoding::Cp932;
    const QString path = programDir + FileName;
    if (!QFileInfo::exists(path))
        return true;
    TextCodec::Decoded d;
    if (!TextCodec::readFile(path, &d, error))
        return false;
    entries = TextCodec::splitLines(d.text);
    encoding = d.encoding;
    return true;
}

bool TFindCareer::save(const QString &programDir, QString *error) const
{
    return TextCodec::writeFile(programDir + FileName, TextCodec::joinLines(entries), encoding, error);
}
