#pragma once

// Drives a control the way a screen reader or an automation tool does,
// through its accessible action ("Toggle" for check boxes and checkable
// buttons, "Press" for the others). A toggle sets the state without a
// click, so a handler that listens to clicks alone never hears of it.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>

inline void DoAccessibleAction(QObject *control)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(i && i->actionInterface(), qPrintable(control->objectName()));
    const QStringList names = i->actionInterface()->actionNames();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    i->actionInterface()->doAction(names.contains(toggle) ? toggle : names.value(0));
}
