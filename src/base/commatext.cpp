/*
 * Reads the settings file's one-line lists into entries and writes them back. Reading walks the
 * text once, character by character, taking quoted or bare entries, and stops at the first NUL.
 * Writing never quotes, so only entries without commas, quotes or blanks survive a round trip.
 */
#include "base/commatext.h"

namespace {

bool isControlOrBlank(QChar c)
{
    // Space, tab, CR and LF all fall in this range. NUL (code 0) does not, since it ends the text
    // instead.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList ReadCommaText(const QString &text)
{
    QStringList list;
    // A NUL ends the text, as it would end a C string.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView s = nul >= 0 ? QStringView(text).first(nul) : QStringView(text);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isControlOrBlank(s[i]))
        ++i;
    while (i < n) {
        QString entry;
        // A quote with no closing quote runs to the end of the text.
        if (s[i] == u'"') {
            ++i;
            while (i < n) {
                if (s[i] == u'"') {
                    // For example, "a""b" reads as a"b.
                    if (i + 1 < n && s[i + 1] == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += s[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isControlOrBlank(s[i]) && s[i] != u',')
                ++i;
            entry = s.sliced(start, i - start).toString();
        }
        list.append(entry);
        while (i < n && isControlOrBlank(s[i]))
            ++i;
        // Text right after a closing quote starts a new entry with no comma needed, so "a"b gives
        // the two entries a and b.
        if (i < n && s[i] == u',') {
            // "a,b," gives a, b and an empty entry, but "a, " gives only a, since the comma is not
            // the last character.
            if (i + 1 == n)
                list.append(QString());
            ++i;
            while (i < n && isControlOrBlank(s[i]))
                ++i;
        }
    }
    return list;
}

QString StoreListText(const QStringList &list)
{
    QString out;
    for (const QString &entry : list) {
        // Empty entries are dropped, so a, (empty), b is written as "a,b,".
        if (entry.isEmpty())
            continue;
        out += entry;
        out += u',';
    }
    return out;
}
