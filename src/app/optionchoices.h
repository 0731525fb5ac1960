#pragma once

#include <QString>
#include <QStringList>

// The fixed choices of the options dialog and the rules by which its
// controls turn into option values; no widgets here.
namespace OptionChoices {

// Hand-drawn memo sizes offered for width and height.
const QList<int> &MemoSizes();
// Index of the size among the choices, -1 when it is none of them.
int MemoSizeIndex(int size);
// The size a choice stands for; 500 when nothing is chosen.
int MemoSizeAt(int index);

// Header and footer items: index 0 is the empty item (nothing printed).
const QStringList &HeaderItems();
// Paper names as stored, and the size shown after each.
const QStringList &PaperSizes();
QString PaperSizeCaption(const QString &paper);
// Table-of-contents styles of the index print, in the order of their numbers.
const QStringList &ContentsStyles();

// Number field ranges.
constexpr int FontSizeMin = 6;
constexpr int FontSizeMax = 18;
constexpr int MarginMin = 5;
constexpr int MarginMax = 30;
// What a number field holds when left: text that is not an integer reads
// as the minimum, anything else is brought into the range.
int NumberFieldValue(const QString &text, int min, int max);

// A multi-line field's text from a list, one entry per line, and back,
// the way a list box of lines keeps them: each line ends with a line break,
// so a last empty entry survives the round trip and a typed empty line
// becomes an empty entry.
QString LinesToText(const QStringList &lines);
QStringList TextToLines(const QString &text);

} // namespace OptionChoices
