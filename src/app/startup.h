#pragma once

#include "app/mainform.h"

#include <QString>

class QApplication;

struct TStartupOptions {
    TProgramPaths paths;
    QString instanceName;     // the single-instance socket
    bool showSplash = true;
};

// Program-wide look: the Japanese faces mapped to the installed fonts,
// Qt's own dialogs in Japanese.
void SetUpApplication(QApplication &app);

// Start-up, message loop and shutdown in the program's fixed order.
// Returns the process exit code.
int RunUmamiLedger(QApplication &app, const TStartupOptions &options);
