#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Bookmarks (the document outline) for a finished PDF file. Qt's PDF writer
// writes none, so they are added afterwards as an incremental update: a new
// catalogue that points at the outline, the outline's entries, and a cross-
// reference section and trailer of their own, appended after the file's end.
// The original bytes stay as they are.

struct TPdfBookmark {
    QString title;
    int page = 0; // 0-based
};

// The bytes to append to `pdf` so that readers show `marks` as its outline
// (one flat level, in the order given). The file must have a classic cross-
// reference table (as Qt writes it); a cross-reference stream, a page out of
// range or a damaged file gives false with a message in `error`.
bool PdfOutlineUpdate(QByteArrayView pdf, const QList<TPdfBookmark> &marks, QByteArray *update,
                      QString *error = nullptr);
