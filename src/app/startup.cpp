#include "app/startup.h"

#include "app/optionform.h"
#include "app/singleinstance.h"
#include "app/splashform.h"
#include "list/listcommands.h"
#include "recipe/recipelifecycle.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>

void SetUpApplication(QApplication &app)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    app.setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));

    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

TUmamiLedgerApp::TUmamiLedgerApp(const TStartupOptions &options) : m_startup(options) {}

TUmamiLedgerApp::~TUmamiLedgerApp()
{
    finish();
    // The main window goes last; the options dialog is its child by then.
    if (m_options)
        m_options->setParent(nullptr);
    m_options.reset();
    m_main.reset();
}

bool TUmamiLedgerApp::start()
{
    // A second copy only wakes the first one and ends, touching nothing.
    m_instance = std::make_unique<TSingleInstance>(m_startup.instanceName);
    if (m_instance->activateRunningCopy())
        return false;
    m_instance->listen();

    if (m_startup.showSplash) {
        m_splash = std::make_unique<TSplashForm>();
        m_splash->show();
        QApplication::processEvents();
    }

    // The options object exists from the start so that every window can
    // hold on to it; it reads its keys at its place in the creation order.
    m_options = std::make_unique<TOptionForm>();
    m_main = std::make_unique<TMainForm>(m_startup.paths, m_options.get());
    TMainForm *main = m_main.get();
    QObject::connect(m_instance.get(), &TSingleInstance::activationRequested, main, [main] {
        if (main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    });

    main->ScanProgressDelayMs = m_startup.scanProgressDelayMs;
    if (TSplashForm *splash = m_splash.get())
        main->ScanProgressSink = [splash](qsizetype done, qsizetype total) {
            splash->setProgress(done, total);
        };
    main->FormCreate();
    main->ScanProgressSink = nullptr;
    InstallListCommands(*main, *main->listPanel());
    // Before the options are read, so that their choice lists reach the dialogs.
    TRecipeLifeCycle *lifeCycle = InstallRecipeLifeCycle(*main);
    QObject::connect(m_options.get(), &TOptionForm::choicesChanged, lifeCycle,
                     &TRecipeLifeCycle::refillChoices);
    m_options->setParent(main, m_options->windowFlags());
    m_options->FormCreate(main, m_startup.paths.programDir, m_startup.paths.iniPath);
    main->SetToolTipDuration(30000);

    m_splash.reset();
    return true;
}

int TUmamiLedgerApp::exec()
{
    if (m_main->terminateRequested())
        return 0;
    m_main->show();
    return QApplication::exec();
}

void TUmamiLedgerApp::finish()
{
    if (m_finished || !m_main)
        return;
    m_finished = true;
    // The reverse of creation: the options, then the main window's files.
    m_options->FormDestroy();
    m_main->FormDestroy();
}

int RunUmamiLedger(QApplication &, const TStartupOptions &options)
{
    TUmamiLedgerApp app(options);
    if (!app.start())
        return 0;
    const int code = app.exec();
    app.finish();
    return code;
}
