/*
 * Creates a parented label fixed to plain text, optionally tied to a buddy.
 */
#include "base/plainlabel.h"

#include <QLabel>

QLabel *PlainLabel(const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}
