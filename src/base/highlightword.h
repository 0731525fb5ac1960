#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QTextEdit;

// Colours every occurrence of the word (with letter case, not only whole
// words) and sets its style to exactly bold and/or underline. True when the
// word occurs; the caret then rests after the last occurrence.
bool HighlightWord(QTextEdit *editor, const QString &word, const QColor &colour, bool bold, bool underline);

struct THighlight {
    QString word;
    QColor colour;
    bool bold = false;
    bool underline = false;
};

// The same as HighlightWord for each word in turn (where occurrences of two
// words overlap, the later word wins), done in one pass: one format change
// per run of equally coloured characters and one layout of the document,
// so the time grows with the length of the text. True when any word
// occurs; the caret rests after the last occurrence of the last word found.
bool HighlightWords(QTextEdit *editor, const QList<THighlight> &words);
