#pragma once

#include <QString>

class QWidget;

// The coding of free text inside the program's own XML data files: nine
// characters or pairs become "@#nn;" codes, applied in a fixed order in both
// directions. Text that already holds such a code does not survive a round
// trip; the stored files depend on exactly this.
QString ReplaceDataChars(const QString &Text, bool ToCode);

// The message for the first of "&", "<", ">", "[", "]", "%", "*" in the text
// (in that order), or an empty text when there is none.
QString DataCharsProblem(const QString &Text);
// True when the text holds none of those characters; otherwise shows the
// message for the first one and returns false.
bool CheckDataChars(const QString &Text, QWidget *parent = nullptr);
