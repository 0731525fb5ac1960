/*
 * Checks how TProgramPaths::choose picks the folder for a run's recipes, settings and data from
 * the executable's path, an optional data-dir option and an environment passed in. chooseFolder
 * builds only the executable's folder inside a temporary root, plus a share/metainfo marker when a
 * row asks for an installed tree. It swaps the write-rights check for a lambda that records each
 * folder it is asked about and answers from the row, then compares the chosen place, folder,
 * settings file and Cook folder. realFolderRights runs the check from currentEnvironment against
 * real folders instead.
 */
#include "base/programpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Where a run keeps its recipes, settings and data files.
class TestProgramPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chooseFolder_data();
    void chooseFolder();
    void realFolderRights();
};

namespace {
using TPlace = TProgramPaths::TPlace;
}

// The place column holds the TPlace enumerator cast to int, and chooseFolder casts the result the
// same way before comparing.
void TestProgramPaths::chooseFolder_data()
{
    QTest::addColumn<QString>("exe");          // relative to the temporary root
    QTest::addColumn<bool>("exeFolderOurs");   // this user owns and may write it
    QTest::addColumn<bool>("installedTree");   // share/metainfo beside bin
    QTest::addColumn<QString>("xdgDataHome");  // "<root>" stands for the temporary root
    QTest::addColumn<QString>("dataDirOption");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("programDir");   // relative to the temporary root
    QTest::addColumn<QString>("iniName");

    // Owned and writable with no metainfo beside it gives Executable: the folder is root/copy/
    // with its trailing slash, and the settings file is named after the executable.
    QTest::newRow("copied folder stays portable")
        << "copy/UmamiLedger" << true << false << "<root>/xdg" << "" << int(TPlace::Executable) << "copy/"
        << "UmamiLedger.ini";
    QTest::newRow("read-only folder: user data folder")
        << "opt/UmamiLedger" << false << false << "<root>/xdg" << "" << int(TPlace::UserData)
        << "xdg/UmamiLedger/" << "UmamiLedger.ini";
    QTest::newRow("no XDG_DATA_HOME: ~/.local/share")
        << "opt/UmamiLedger" << false << false << "" << "" << int(TPlace::UserData)
        << "home/.local/share/UmamiLedger/" << "UmamiLedger.ini";
    // A relative value counts as unset, so the fallback under env.home is taken, exactly as in the
    // row with no value at all.
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << "opt/UmamiLedger" << false << false << "rel/xdg" << "" << int(TPlace::UserData)
        << "home/.local/share/UmamiLedger/" << "UmamiLedger.ini";
    // A per-user install (--prefix ~/.local) is writable but no place for recipes.
    QTest::newRow("installed tree of one's own: user data folder")
        << "prefix/bin/UmamiLedger" << true << true << "<root>/xdg" << "" << int(TPlace::UserData)
        << "xdg/UmamiLedger/" << "UmamiLedger.ini";
    QTest::newRow("--data-dir wins over a writable folder")
        << "copy/UmamiLedger" << true << false << "<root>/xdg" << "<root>/mine/" << int(TPlace::Explicit)
        << "mine/" << "UmamiLedger.ini";
    // The option is normalised: "<root>/mine/../mine" must come out as root/mine/, ending in a
    // slash.
    QTest::newRow("--data-dir without a trailing slash")
        << "opt/UmamiLedger" << false << false << "" << "<root>/mine/../mine" << int(TPlace::Explicit)
        << "mine/" << "UmamiLedger.ini";
    // The settings file follows the executable's name (Recipes.ini), while the user data folder
    // keeps UmamiLedger.
    QTest::newRow("renamed executable keeps its settings name")
        << "opt/Recipes" << false << false << "<root>/xdg" << "" << int(TPlace::UserData) << "xdg/UmamiLedger/"
        << "Recipes.ini";
}

void TestProgramPaths::chooseFolder()
{
    QFETCH(QString, exe);
    QFETCH(bool, exeFolderOurs);
    QFETCH(bool, installedTree);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, dataDirOption);
    QFETCH(int, place);
    QFETCH(QString, programDir);
    QFETCH(QString, iniName);

    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString exePath = root + QLatin1Char('/') + exe;
    // Only the executable's folder is made; the executable file itself never exists on disk.
    QVERIFY(QDir().mkpath(QFileInfo(exePath).absolutePath()));
    if (installedTree) {
        // The marker sits at ../share/metainfo relative to the executable's folder, and opening it
        // WriteOnly creates it empty.
        const QString meta = QFileInfo(exePath).absolutePath() + QStringLiteral("/../share/metainfo/");
        QVERIFY(QDir().mkpath(meta));
        QFile f(meta + TProgramPaths::applicationId() + QStringLiteral(".metainfo.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TProgramPaths::TEnvironment env;
    // An empty row value stays empty and stands for an unset XDG_DATA_HOME.
    env.xdgDataHome = QString(xdgDataHome).replace(QStringLiteral("<root>"), root);
    // Home points inside the temporary root, so the ~/.local/share fallback resolves there and the
    // checks below can see whether anything was created.
    env.home = root + QStringLiteral("/home");
    QStringList asked;
    env.ownsWritable = [&](const QString &dir) {
        asked.append(dir);
        return exeFolderOurs;
    };

    const TProgramPaths p =
        TProgramPaths::choose(exePath, QString(dataDirOption).replace(QStringLiteral("<root>"), root), env);
    QCOMPARE(int(p.place), place);
    QCOMPARE(p.programDir, root + QLatin1Char('/') + programDir);
    // iniPath is programDir joined directly to the name, so programDir must end with a slash.
    QCOMPARE(p.iniPath, p.programDir + iniName);
    QCOMPARE(p.cookDir(), p.programDir + QStringLiteral("Cook"));
    // Choosing creates nothing.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/xdg")));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/home")));
    // For the Executable place the rights check must be asked once, for the chosen folder; for
    // other places the recorded calls are not checked.
    if (place == int(TPlace::Executable))
        QCOMPARE(asked, QStringList{p.programDir});
}

void TestProgramPaths::realFolderRights()
{
    // The real check: one's own writable folder counts; a missing one, one
    // without write permission and one owned by someone else do not.
    const auto owns = TProgramPaths::currentEnvironment().ownsWritable;
    QTemporaryDir tmp;
    QVERIFY(owns(tmp.path()));
    QVERIFY(!owns(tmp.path() + QStringLiteral("/missing")));
    // Permission bits do not stop root, so only a non-root run can test a folder without write
    // permission; root tests ownership instead.
    if (::geteuid() != 0) {
        QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!owns(tmp.path()));
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        // A folder owned by another user never counts, even for root.
        QVERIFY(::chown(QFile::encodeName(tmp.path()).constData(), 65534, 65534) == 0);
        QVERIFY(!owns(tmp.path()));
    }
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
