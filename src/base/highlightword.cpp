#include "base/highlightword.h"

#include "base/colors.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

bool HighlightWord(QTextEdit *editor, const QString &word, const QColor &colour, bool bold, bool underline)
{
    return HighlightWords(editor, {THighlight{word, colour, bold, underline}});
}

bool HighlightWords(QTextEdit *editor, const QList<THighlight> &words)
{
    if (words.isEmpty())
        return false;
    // Document positions and the raw text's indexes are the same.
    const QString text = editor->document()->toRawText();
    // Which word colours each character in the end (-1: none). Every word
    // sets the same properties, so the last one to cover a character decides.
    QList<int> owner(text.size(), -1);
    qsizetype caret = -1;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString &word = words.at(w).word;
        if (word.isEmpty())
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = text.indexOf(word, from, Qt::CaseSensitive);
            if (at < 0)
                break;
            std::fill(owner.begin() + at, owner.begin() + at + word.size(), int(w));
            from = at + word.size();
            caret = from;
        }
    }
    if (caret < 0)
        return false;

    QList<QTextCharFormat> formats;
    formats.reserve(words.size());
    const QColor base = editor->palette().color(QPalette::Base);
    for (const THighlight &h : words) {
        QTextCharFormat format;
        format.setForeground(ReadableOn(h.colour, base));
        format.setFontWeight(h.bold ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(h.underline);
        format.setFontItalic(false);
        format.setFontStrikeOut(false);
        formats.append(format);
    }
    QTextCursor cursor(editor->document());
    // One edit block: the document is laid out once, after all changes.
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < owner.size();) {
        const int w = owner.at(i);
        qsizetype end = i + 1;
        while (end < owner.size() && owner.at(end) == w)
            ++end;
        if (w >= 0) {
            cursor.setPosition(int(i));
            cursor.setPosition(int(end), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(formats.at(w));
        }
        i = end;
    }
    cursor.endEditBlock();

    // The caret rests after the last occurrence, as the search left it;
    // without a visible selection and without scrolling the pane.
    cursor.setPosition(int(caret));
    const int h = editor->horizontalScrollBar()->value();
    const int v = editor->verticalScrollBar()->value();
    editor->setTextCursor(cursor);
    editor->horizontalScrollBar()->setValue(h);
    editor->verticalScrollBar()->setValue(v);
    return true;
}
