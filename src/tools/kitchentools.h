#pragma once

#include "tools/kitchentimer.h"

#include <QObject>

class TCalcForm;
class TIconManageForm;
class TRecipeHost;
class TTimerForm;
class TVersionForm;

// The kitchen tools beside the recipes: the timer, the calculator, the
// user icon folder and the version dialog. Their windows live for the
// whole run, parented to the host window.
class TKitchenTools : public QObject {
    Q_OBJECT
public:
    TKitchenTools(TRecipeHost &host, TKitchenTimer::Clock clock);

    TTimerForm *TimerForm = nullptr;
    TCalcForm *CalcForm = nullptr;
    TIconManageForm *IconManageForm = nullptr;
    TVersionForm *VersionForm = nullptr;

public Q_SLOTS:
    // The main window's background picture changed: the tool windows that
    // tile it paint again.
    void backgroundChanged();
};

// Creates the windows and registers "miKitchenTimer", "miCalc",
// "miIconSetting" and "miVersion" with the host (their tool buttons run the
// same commands). The clock is the timer's (empty: the system clock).
TKitchenTools *InstallKitchenTools(TRecipeHost &host, TKitchenTimer::Clock clock = {});
