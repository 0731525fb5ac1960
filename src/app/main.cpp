#include "app/singleinstance.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    TStartupOptions options;
    options.paths = TProgramPaths::forExecutable(QCoreApplication::applicationFilePath());
    options.instanceName = TSingleInstance::defaultName();
    ReadCommandLine(QCoreApplication::arguments(), &options);
    return RunUmamiLedger(app, options);
}
