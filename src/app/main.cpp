/*
 * Creates the application, fills the start-up options from the defaults and the command line,
 * chooses the program's folders and runs the program.
 */
#include "app/singleinstance.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    TStartupOptions options;
    options.instanceName = TSingleInstance::defaultName();
    ReadCommandLine(QCoreApplication::arguments(), &options);
    // This comes after ReadCommandLine because options.dataDir, which it fills, steers the choice.
    options.paths = TProgramPaths::choose(QCoreApplication::applicationFilePath(), options.dataDir,
                                          TProgramPaths::currentEnvironment());
    return RunUmamiLedger(app, options);
}
