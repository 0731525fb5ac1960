#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Width of a text as a fixed-pitch Japanese font draws it: its byte count
// in Shift_JIS (half-width characters one column, full-width two; a
// character the code page lacks counts one).
int ColumnWidth(QStringView text);

// "０".."９" turned into "0".."9".
QString FullWidthDigitsToAscii(QString text);

namespace TextAlign {

enum Style { Plain = 1, WithLeaders = 2 };

// The widest separator accepted, in columns.
constexpr int MaxSeparatorColumns = 6;
// Separators never move further right than this column.
constexpr int MaxColumn = 40;

// The result of lining lines up on a separator: the new lines and the
// indexes of those that changed.
struct Result {
    QStringList lines;
    QList<int> changed;
};

// Lines every line that holds `separator` up so that its first occurrence
// starts in one column; with WithLeaders a blank and dots lead up to it and
// the separator itself becomes dots and a blank.
Result Align(const QStringList &lines, const QString &separator, Style style);

} // namespace TextAlign
