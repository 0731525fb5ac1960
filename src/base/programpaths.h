#pragma once

#include <QString>

// Where the program keeps its files: the folder of the executable and the
// settings file named after it.
struct TProgramPaths {
    QString programDir; // with a trailing separator
    QString iniPath;
    QString cookDir() const { return programDir + QStringLiteral("Cook"); }
    QString iconDir() const { return programDir + QStringLiteral("Icon"); }
    static TProgramPaths forExecutable(const QString &executablePath);
};
