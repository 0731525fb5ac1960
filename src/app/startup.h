#pragma once

#include "app/mainform.h"

#include <QString>
#include <QStringList>
#include <memory>

class QApplication;
class TBookMarkForm;
class TOptionForm;
class TSingleInstance;
class TSplashForm;

struct TStartupOptions {
    TProgramPaths paths;
    QString instanceName;     // the single-instance socket
    bool showSplash = true;
    // LAN sharing: its menu entries show only when asked for on the command line.
    bool sharing = false;
    quint16 sharingPort = 25499;
    int scanProgressDelayMs = 500; // a shorter start-up scan shows no count
    QString dataDir;          // "--data-dir=PATH"; empty: chosen by TProgramPaths::choose
    QStringList files;        // recipe files (".ulr") to import once running
};

// "--sharing" shows the LAN sharing entries of the Tools menu;
// "--sharing-port=N" moves the sharing port (both sides) away from 25499;
// "--data-dir=PATH" keeps the recipes and settings in PATH. Arguments not
// starting with "--" are files to import; other options are ignored.
void ReadCommandLine(const QStringList &arguments, TStartupOptions *options);

// Program-wide look: the Japanese faces mapped to the installed fonts,
// Qt's own dialogs in Japanese.
void SetUpApplication(QApplication &app);

// One run of the program: start-up in its fixed order, the message loop,
// and the end of the program in the reverse order of creation.
class TUmamiLedgerApp {
public:
    explicit TUmamiLedgerApp(const TStartupOptions &options);
    ~TUmamiLedgerApp();

    // False when another copy runs: it was asked to come to the front and
    // nothing else happened.
    bool start();
    // Shows the main window and runs the message loop (not when the recipe
    // folder could not be made).
    int exec();
    // The end of the program: the windows write their files.
    void finish();

    TMainForm *mainForm() const { return m_main.get(); }
    TOptionForm *optionForm() const { return m_options.get(); }
    TSplashForm *splash() const { return m_splash.get(); }

private:
    TStartupOptions m_startup;
    std::unique_ptr<TSingleInstance> m_instance;
    std::unique_ptr<TSplashForm> m_splash;
    std::unique_ptr<TOptionForm> m_options;
    std::unique_ptr<TMainForm> m_main;
    TBookMarkForm *m_bookmarks = nullptr;
    bool m_finished = false;
};

// Start-up, message loop and shutdown. Returns the process exit code.
int RunUmamiLedger(QApplication &app, const TStartupOptions &options);
