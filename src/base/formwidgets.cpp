/*
 * Builds small labelled pieces for dialogs laid out in code. PageLayout finds the layout that
 * NewTabPage installed.
 */
#include "base/formwidgets.h"

#include <QLabel>
#include <QVBoxLayout>

QLabel *CaptionLabel(const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QWidget *NewTabPage(const QString &name, const QMargins &margins, int spacing)
{
    // The page has no parent until a tab control or layout takes it.
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(margins);
    if (spacing >= 0)
        v->setSpacing(spacing);
    return page;
}

QVBoxLayout *PageLayout(QWidget *page)
{
    // Gives null when the page has no layout or its layout is not vertical.
    return qobject_cast<QVBoxLayout *>(page->layout());
}
