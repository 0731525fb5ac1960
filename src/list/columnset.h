#pragma once

#include <QList>
#include <QString>

// One column of the recipe list's report view.
struct TColumnData {
    QString Caption;
    int Width = 0;
    bool Use = false;

    bool operator==(const TColumnData &) const = default;
};

using TColumnDatas = QList<TColumnData>;

namespace ColumnSet {

inline const QString FileName = QStringLiteral("Column.dat");

// The twelve columns a new installation starts with.
TColumnDatas Defaults();

// Parses the text of "Column.dat". False with the parser's message when it
// is not well-formed.
bool Parse(const QString &text, TColumnDatas *columns, QString *error);
// The file's text: one element per line, indented as the program always
// wrote it; captions are written as they are, only "&", "<" and ">" are
// escaped so that the file still reads back.
QString Serialize(const TColumnDatas &columns);

// "Column.dat" in the folder, or the defaults when there is none.
bool Load(const QString &programDir, TColumnDatas *columns, QString *error);
bool Save(const QString &programDir, const TColumnDatas &columns, QString *error);

} // namespace ColumnSet
