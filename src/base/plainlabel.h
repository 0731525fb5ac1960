#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label that shows its text as it stands, never as guessed rich text, so
// that a recipe name or a text from a file or a page cannot turn into markup.
// With a buddy, the label's mnemonic moves the focus there.
QLabel *PlainLabel(const QString &text, QWidget *parent, QWidget *buddy = nullptr);
