/*
 * Colours each keyword of a query in an editor, falling back to its other spellings when the
 * keyword itself does not occur.
 */
#include "list/highlightkeywords.h"

#include "base/highlightword.h"
#include "list/keywords.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void HighlightKeywords(QTextEdit *editor, const QString &query)
{
    if (!editor)
        return;
    // Repaints are held back during the work, and the caller's setting is put back afterwards.
    const bool updates = editor->updatesEnabled();
    editor->setUpdatesEnabled(false);
    // One edit block: the document is laid out once, not once per match.
    QTextCursor block(editor->document());
    block.beginEditBlock();
    const QStringList keywords = SplitKeywords(query);
    for (int i = 0; i < keywords.size(); ++i) {
        const QString &keyword = keywords.at(i);
        const QColor colour = KeywordColour(i + 1);
        if (HighlightWord(editor, keyword, colour, true, false))
            continue;
        for (const QString &other : ExpandSynonyms(keyword))
            HighlightWord(editor, other, colour, true, false);
    }
    block.endEditBlock();
    editor->setUpdatesEnabled(updates);
}
