/*
 * Checks typed characters against the decimal-field rule and maps full-width digits to ASCII ones;
 * AcceptNumericKey builds the candidate text, and IsDecimalCandidate judges it.
 */
#include "base/numerickey.h"

#include <QString>

bool IsDecimalCandidate(QStringView text)
{
    // Empty text fails here, but AcceptNumericKey always appends a key, so the candidate it builds
    // is never empty.
    if (text.isEmpty() || text.front() == u'.')
        return false;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool AcceptNumericKey(QStringView text, bool hasSelection, QChar key)
{
    if (key == u'.' && hasSelection)
        return false;
    if (key == u'\b')
        return true;
    if (!(key == u'.' || (key >= u'0' && key <= u'9')))
        return false;
    QString candidate;
    candidate.reserve(text.size() + 1);
    candidate.append(text);
    candidate.append(key);
    return IsDecimalCandidate(candidate);
}

QString HalfWidthDigits(QStringView committed)
{
    QString out = committed.toString();
    for (QChar &c : out) {
        // Example: the full-width seven, U+FF17, becomes '0' + 7, which is '7'.
        if (c >= QChar(0xFF10) && c <= QChar(0xFF19))
            c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (c == QChar(0xFF0E))
            c = u'.';
    }
    return out;
}
