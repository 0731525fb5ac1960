#pragma once

// Small pieces for dialogs laid out in code.

#include <QMargins>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// A caption shown as plain text; with a buddy, its shortcut letter moves
// the focus there and screen readers name the field by it.
QLabel *CaptionLabel(const QString &text, QWidget *parent, QWidget *buddy = nullptr);

// A page for a tab control: named, holding a vertical layout with these
// margins (and this spacing, when not -1).
QWidget *NewTabPage(const QString &name, const QMargins &margins, int spacing = -1);
// The vertical layout of a page made by NewTabPage.
QVBoxLayout *PageLayout(QWidget *page);
