#include "base/programpaths.h"

#include <QFileInfo>

TProgramPaths TProgramPaths::forExecutable(const QString &executablePath)
{
    const QFileInfo exe(executablePath);
    TProgramPaths p;
    p.programDir = exe.absolutePath() + QLatin1Char('/');
    p.iniPath = p.programDir + exe.completeBaseName() + QStringLiteral(".ini");
    return p;
}
