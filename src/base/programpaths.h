#pragma once

#include <QString>
#include <functional>

// Where the program keeps its files: the program folder (recipes in "Cook",
// user icons in "Icon", the data files) and the settings file named after
// the executable.
struct TProgramPaths {
    // Why the program folder is where it is (shown in the version dialog).
    enum class TPlace {
        Executable, // beside the executable: a copied folder stays portable
        UserData,   // $XDG_DATA_HOME/UmamiLedger: the executable's folder is not ours to write
        Explicit,   // --data-dir=PATH
    };

    QString programDir; // with a trailing separator
    QString iniPath;
    TPlace place = TPlace::Executable;

    QString cookDir() const { return programDir + QStringLiteral("Cook"); }
    QString iconDir() const { return programDir + QStringLiteral("Icon"); }
    // "実行ファイルのフォルダ" and its siblings.
    QString placeText() const;

    // Everything beside the executable, whatever the folder's permissions.
    static TProgramPaths forExecutable(const QString &executablePath);

    // Facts about the user's environment that decide the folder.
    struct TEnvironment {
        QString xdgDataHome; // $XDG_DATA_HOME, may be empty
        QString home;        // $HOME
        // True when this user may write into the folder and owns it.
        std::function<bool(const QString &dir)> ownsWritable;
    };
    static TEnvironment currentEnvironment();

    // The folder for this run. An explicit data folder wins; else the
    // executable's folder when this user owns and may write it and it is
    // not an installed tree (".../bin" beside ".../share/metainfo" with our
    // entry); else the user's data folder. Nothing is created here.
    static TProgramPaths choose(const QString &executablePath, const QString &dataDir, const TEnvironment &env);

    // The desktop and AppStream id; the installed files carry it in their names.
    static QString applicationId();
};
