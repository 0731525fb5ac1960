#pragma once

#include <QColor>
#include <QString>

class QTextEdit;

// Colours every occurrence of the word (with letter case, not only whole
// words) and sets its style to exactly bold and/or underline. True when the
// word occurs; the caret then rests after the last occurrence.
bool HighlightWord(QTextEdit *editor, const QString &word, const QColor &colour, bool bold, bool underline);
