#pragma once

#include <QString>

class QTextEdit;

// Colours the keywords of a query in the editor, bold, the keyword at
// position p (1-based, empty keywords counted) in KeywordColour(p). A
// keyword that does not occur has its other spellings coloured instead.
// Colouring from earlier queries stays.
void HighlightKeywords(QTextEdit *editor, const QString &query);
