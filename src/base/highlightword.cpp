#include "base/highlightword.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

bool HighlightWord(QTextEdit *editor, const QString &word, const QColor &colour, bool bold, bool underline)
{
    if (word.isEmpty())
        return false;
    // Document positions and the raw text's indexes are the same.
    const QString text = editor->document()->toRawText();
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(underline);
    format.setFontItalic(false);
    format.setFontStrikeOut(false);

    QTextCursor cursor(editor->document());
    bool found = false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + word.size()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        found = true;
        from = at + word.size();
    }
    if (found) {
        // The caret rests after the last occurrence, as the search left it;
        // without a visible selection and without scrolling the pane.
        cursor.clearSelection();
        const int h = editor->horizontalScrollBar()->value();
        const int v = editor->verticalScrollBar()->value();
        editor->setTextCursor(cursor);
        editor->horizontalScrollBar()->setValue(h);
        editor->verticalScrollBar()->setValue(v);
    }
    return found;
}
