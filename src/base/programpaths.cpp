/*
 * Decides where the program's data folder and settings file live. choose starts from
 * forExecutable's paths beside the executable. It then keeps them, switches to an explicit folder,
 * or switches to the user's data folder. In all three cases the settings file keeps the
 * executable's base name plus ".ini". The environment and the ownership check arrive as a
 * parameter, and currentEnvironment fills them from the real process.
 */
#include "base/programpaths.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(const QString &dir)
{
    // absolutePath resolves a relative folder against the current directory, and cleanPath removes
    // doubled and trailing slashes. Exactly one slash then ends the result: "data" run from
    // /home/u gives "/home/u/data/".
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

bool ownsWritableFolder(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    struct stat st {};
    // Root may write anywhere; only a folder of one's own counts as a
    // program folder, so that /usr/bin and /opt stay untouched.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && ::access(path.constData(), W_OK | X_OK) == 0;
}

bool isInstalledTree(const QString &exeDir)
{
    const QDir dir(exeDir);
    // Both conditions must hold: the folder is named bin, and the metainfo file exists at
    // ../share/metainfo beside it. exeDir already ends in a slash, so the relative part is
    // appended directly.
    return dir.dirName() == QLatin1String("bin")
           && QFileInfo::exists(exeDir + QStringLiteral("../share/metainfo/") + TProgramPaths::applicationId()
                                + QStringLiteral(".metainfo.xml"));
}

} // namespace

QString TProgramPaths::applicationId()
{
    return QStringLiteral("org.example.umamiledger.UmamiLedger");
}

QString TProgramPaths::placeText() const
{
    switch (place) {
    case TPlace::Executable:
        return QStringLiteral("実行ファイルのフォルダ");
    case TPlace::UserData:
        return QStringLiteral("ユーザーのデータフォルダ");
    case TPlace::Explicit:
        return QStringLiteral("--data-dir で指定");
    }
    return QString();
}

TProgramPaths TProgramPaths::forExecutable(const QString &executablePath)
{
    const QFileInfo exe(executablePath);
    TProgramPaths p;
    p.programDir = exe.absolutePath() + QLatin1Char('/');
    p.iniPath = p.programDir + exe.completeBaseName() + QStringLiteral(".ini");
    return p;
}

TProgramPaths::TEnvironment TProgramPaths::currentEnvironment()
{
    TEnvironment env;
    env.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    env.home = QDir::homePath();
    env.ownsWritable = ownsWritableFolder;
    return env;
}

TProgramPaths TProgramPaths::choose(const QString &executablePath, const QString &dataDir, const TEnvironment &env)
{
    TProgramPaths p = forExecutable(executablePath);
    const QString iniName = QFileInfo(p.iniPath).fileName();
    if (!dataDir.isEmpty()) {
        p.place = TPlace::Explicit;
        p.programDir = withSlash(dataDir);
    } else if (!isInstalledTree(p.programDir) && env.ownsWritable && env.ownsWritable(p.programDir)) {
        return p;
    } else {
        p.place = TPlace::UserData;
        // A relative $XDG_DATA_HOME is invalid and is to be ignored.
        const QString base = !env.xdgDataHome.isEmpty() && QDir::isAbsolutePath(env.xdgDataHome)
                                 ? env.xdgDataHome
                                 : env.home + QStringLiteral("/.local/share");
        p.programDir = withSlash(base + QStringLiteral("/UmamiLedger"));
    }
    // Only the folder changes; the settings file keeps the executable-derived name inside
    // whichever folder was chosen.
    p.iniPath = p.programDir + iniName;
    return p;
}
