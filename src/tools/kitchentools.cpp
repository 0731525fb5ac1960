/*
 * Creates the four tool windows once, all parented to the host window, and binds each menu command
 * name to the method that opens its window. backgroundChanged repaints these windows when the
 * host's background picture changes.
 */
#include "tools/kitchentools.h"

#include "recipe/recipehost.h"
#include "tools/calcform.h"
#include "tools/iconmanageform.h"
#include "tools/timerform.h"
#include "tools/versionform.h"

// The host window is the QObject parent, so this object is deleted along with it.
TKitchenTools::TKitchenTools(TRecipeHost &host, TKitchenTimer::Clock clock) : QObject(host.hostWindow())
{
    setObjectName(QStringLiteral("KitchenTools"));
    QWidget *owner = host.hostWindow();
    VersionForm = new TVersionForm(host, host.paths(), owner);
    TimerForm = new TTimerForm(host, std::move(clock), owner);
    CalcForm = new TCalcForm(host, owner);
    IconManageForm = new TIconManageForm(host, host.paths().iconDir(), owner);

    // The commands capture this, so they only stay valid while this object lives.
    host.SetCommand(QStringLiteral("miKitchenTimer"), [this] { TimerForm->miKitchenTimerClick(); });
    host.SetCommand(QStringLiteral("miCalc"), [this] { CalcForm->miCalcClick(); });
    host.SetCommand(QStringLiteral("miIconSetting"), [this] { IconManageForm->miIconManageClick(); });
    host.SetCommand(QStringLiteral("miVersion"), [this] { VersionForm->About1Click(); });
}

void TKitchenTools::backgroundChanged()
{
    // The timer's setting form is repainted along with the four tool windows.
    for (QWidget *w : {static_cast<QWidget *>(TimerForm), static_cast<QWidget *>(TimerForm->TimerSetForm),
                       static_cast<QWidget *>(CalcForm), static_cast<QWidget *>(IconManageForm),
                       static_cast<QWidget *>(VersionForm)})
        w->update();
    // The calculator's PaintBox1 child is also asked to repaint.
    CalcForm->findChild<QWidget *>(QStringLiteral("PaintBox1"))->update();
}

TKitchenTools *InstallKitchenTools(TRecipeHost &host, TKitchenTimer::Clock clock)
{
    return new TKitchenTools(host, std::move(clock));
}
