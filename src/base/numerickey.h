#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The key rule of the decimal fields (calories, cost, salt, and the
// calculator's inputs). Only what is typed is judged: the candidate is the
// field's text with the key appended at its end, wherever the caret is, so
// the rule stays simple and text pasted in is never checked.
//
// Backspace ('\b') is always taken; "." is refused while part of the text is
// selected; otherwise only "0123456789." pass, and only when the candidate
// reads as a decimal number that does not begin with "." ("12." counts).
bool AcceptNumericKey(QStringView text, bool hasSelection, QChar key);

// A decimal number as the fields take it: digits with at most one ".",
// not beginning with "."; a trailing "." is allowed.
bool IsDecimalCandidate(QStringView text);

// What an input method commits, as the key rule judges it: full-width
// digits and "．" become "0"-"9" and "."; anything else stays as it is.
QString HalfWidthDigits(QStringView committed);
