#include "app/startup.h"

#include "app/messages.h"
#include "app/optionform.h"
#include "app/singleinstance.h"
#include "app/splashform.h"
#include "store/recipelifecycle.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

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

int RunUmamiLedger(QApplication &app, const TStartupOptions &options)
{
    // A second copy only wakes the first one and ends, touching nothing.
    TSingleInstance instance(options.instanceName);
    if (instance.activateRunningCopy())
        return 0;
    instance.listen();

    std::unique_ptr<TSplashForm> splash;
    if (options.showSplash) {
        splash = std::make_unique<TSplashForm>();
        splash->show();
        app.processEvents();
    }

    // The options object exists from the start so that every window can
    // hold on to it; it reads its keys at its place in the creation order.
    TOptionForm optionForm;
    TMainForm mainForm(options.paths, &optionForm);
    QObject::connect(&instance, &TSingleInstance::activationRequested, &mainForm, [&mainForm] {
        if (mainForm.isMinimized())
            mainForm.setWindowState(mainForm.windowState() & ~Qt::WindowMinimized);
        mainForm.show();
        mainForm.raise();
        mainForm.activateWindow();
    });

    mainForm.FormCreate();
    // Before the options are read, so that their choice lists reach the dialogs.
    InstallRecipeLifeCycle(mainForm);
    optionForm.setParent(&mainForm, optionForm.windowFlags());
    optionForm.FormCreate(&mainForm, options.paths.programDir, options.paths.iniPath);

    splash.reset();
    int code = 0;
    if (!mainForm.terminateRequested()) {
        mainForm.show();
        code = app.exec();
    }

    // The end of the program, in the reverse order of creation.
    optionForm.FormDestroy();
    optionForm.setParent(nullptr);
    mainForm.FormDestroy();
    return code;
}
