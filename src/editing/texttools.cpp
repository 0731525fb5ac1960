/*
 * Text helpers for lining up columns in a fixed-pitch Japanese font: a width measured in Shift_JIS
 * bytes, a full-width digit converter, and Align, which pads each line so that its separator
 * starts in one shared column.
 */
#include "editing/texttools.h"

#include "base/textcodec.h"

int ColumnWidth(QStringView text)
{
    return int(TextCodec::encodeCp932(text).size());
}

QString FullWidthDigitsToAscii(QString text)
{
    // The parameter is a copy, so the caller's string is untouched; only U+FF10..U+FF19 are
    // changed.
    for (QChar &c : text) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    }
    return text;
}

namespace TextAlign {

Result Align(const QStringList &lines, const QString &separator, Style style)
{
    Result result;
    result.lines = lines;
    if (separator.isEmpty())
        return result;

    // Column (1-based) where the separator first starts in each line, 0 when absent.
    QList<int> found(lines.size(), 0);
    QList<int> columns(lines.size(), 0);
    int target = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int at = int(lines.at(i).indexOf(separator));
        found[i] = at;
        if (at < 0)
            continue;
        // The width before the separator plus one, so a separator at the start of a line sits in
        // column 1.
        columns[i] = ColumnWidth(QStringView(lines.at(i)).left(at)) + 1;
        target = qMax(target, columns.at(i));
    }
    target = qMin(target, MaxColumn);

    const int separatorColumns = ColumnWidth(separator);
    for (int i = 0; i < lines.size(); ++i) {
        if (found.at(i) < 0)
            continue;
        // With ":", "salt:1" has p 5 and "sugar:2" has p 6, so target is 6. Plain gives "salt :1"
        // and leaves "sugar:2" out of changed. WithLeaders gives "salt .. 1" and "sugar . 2".
        const int p = columns.at(i);
        QString line = lines.at(i);
        const int at = found.at(i);
        if (style == Plain) {
            // A line already at or beyond target, as when the cap of MaxColumn lies left of its
            // column, stays unchanged and is not listed.
            if (target - p <= 0)
                continue;
            line.insert(at, QString(target - p, QLatin1Char(' ')));
        } else {
            const QString lead = QLatin1Char(' ') + QString(qMax(0, target - p), QLatin1Char('.'));
            line.insert(at, lead);
            line.replace(at + lead.size(), separator.size(),
                         QString(separatorColumns, QLatin1Char('.')) + QLatin1Char(' '));
        }
        result.lines[i] = line;
        result.changed.append(i);
    }
    return result;
}

} // namespace TextAlign
