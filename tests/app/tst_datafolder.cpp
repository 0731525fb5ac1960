// A program in a folder its user may not write (an install under /usr or
// /opt): the whole run, start to end, writes only into the user's data
// folder, and a collection moved there from the Windows program works as it is.
#include "app/mainform.h"
#include "app/startup.h"
#include "base/textcodec.h"
#include "tests/support/fulldisk.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Lists every entry under dir recursively, hidden ones included, with the first dir.size()
// characters cut off and the result sorted. Two listings therefore compare equal whatever order
// the iterator walks in. Because programDir and dataDir end in '/', the names come out as "Cook"
// or "Cook/生姜焼き", with no leading slash.
QStringList tree(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(dir.size());
    names.sort();
    return names;
}

// Sets both the owner and the group to uid. It returns true only when chown succeeds.
bool giveTo(const QString &path, uid_t uid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void readOnlyProgramFolder_data();
    void readOnlyProgramFolder();
};

void TestDataFolder::readOnlyProgramFolder_data()
{
    QTest::addColumn<bool>("windowsCollection");
    QTest::newRow("first start") << false;
    QTest::newRow("collection moved from Windows") << true;
}

void TestDataFolder::readOnlyProgramFolder()
{
    QFETCH(bool, windowsCollection);
    const bool root = ::geteuid() == 0;
    QTemporaryDir tmp;
    const QString base = tmp.path();
    // Group and others may read and enter base but not write it. The run, once it is no longer
    // root, can reach home and tmp but cannot add entries beside them.
    QVERIFY(QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString programDir = base + QStringLiteral("/opt/");
    const QString home = base + QStringLiteral("/home");
    const QString dataDir = home + QStringLiteral("/data/UmamiLedger/");
    QVERIFY(TProgramFolder::writeBytes(programDir + QStringLiteral("UmamiLedger"), "#!/bin/false\n"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/tmp")));
    QVERIFY(QDir().mkpath(home));
    const QByteArray windowsIni = "[FONT]\r\nSIZE=1\r\n[LIST]\r\nVEIWSTYLE=2\r\n";
    const QByteArray ingredients = TextCodec::encodeCp932(QStringLiteral("豚肉　２００ｇ\r\n"));
    if (windowsCollection) {
        QVERIFY(TProgramFolder::writeBytes(dataDir + QStringLiteral("UmamiLedger.ini"), windowsIni));
        QVERIFY(TProgramFolder::writeBytes(dataDir + QStringLiteral("Cook/生姜焼き/材料.txt"), ingredients));
        QVERIFY(TProgramFolder::writeBytes(dataDir + QStringLiteral("Cook/生姜焼き/方法.txt"),
                                           TextCodec::encodeCp932(QStringLiteral("焼く\r\n"))));
    }
    // Only home, everything under it and tmp go to Nobody. The program folder keeps its root
    // owner, so it is unwritable once the run has dropped to Nobody.
    if (root) {
        // As root every folder is writable: the run becomes an ordinary user.
        QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY(giveTo(it.next(), Nobody));
        QVERIFY(giveTo(home, Nobody));
        QVERIFY(giveTo(base + QStringLiteral("/tmp"), Nobody));
    } else {
        QVERIFY(QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QStringList programBefore = tree(programDir);

    // The returned code tells which step failed: 90 the change of identity, 91 a wrong data
    // folder, 92 a failed start, 93 the wrong recipe count, 94 a message at start, 95 a refused
    // close, 96 a message during close or finish.
    const int code = RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        // Groups first, then the group id, then the user id. After setresuid to Nobody the process
        // could no longer change its groups.
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0
                     || ::setresuid(Nobody, Nobody, Nobody) != 0))
            return 90;
        // With HOME, XDG_DATA_HOME and TMPDIR inside base, the expected data folder is
        // home/data/UmamiLedger/ and temporaries go under base/tmp.
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
        qputenv("TMPDIR", QFile::encodeName(base + QStringLiteral("/tmp")));
        TStartupOptions options;
        options.showSplash = false;
        options.instanceName = QStringLiteral("ul-datafolder-%1").arg(::getpid());
        options.paths = TProgramPaths::choose(programDir + QStringLiteral("UmamiLedger"), QString(),
                                              TProgramPaths::currentEnvironment());
        // The run goes on only if choose picked the user's data place and made dataDir the folder
        // the program works in.
        if (options.paths.place != TProgramPaths::TPlace::UserData || options.paths.programDir != dataDir)
            return 91;
        TMessageBoxAnswerer answers;
        TUmamiLedgerApp app(options);
        if (!app.start() || app.mainForm()->terminateRequested())
            return 92;
        // One recipe (生姜焼き) when the Windows collection is in place, none on a first start.
        if (app.mainForm()->cookItems().size() != (windowsCollection ? 1 : 0))
            return 93;
        if (!answers.texts.isEmpty())
            return 94;
        if (!app.mainForm()->close())
            return 95;
        app.finish();
        return answers.texts.isEmpty() ? 0 : 96;
    });
    // Restored before the QCOMPAREs, which return early on failure, so the temporary folder can
    // still be removed.
    if (!root)
        QFile::setPermissions(programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(code, 0);
    QCOMPARE(tree(programDir), programBefore);
    const QStringList data = tree(dataDir);
    // Both rows must end with these entries in the data folder. On failure the message lists what
    // is there.
    for (const QString &name : {u"Cook"_qs, u"Icon"_qs, u"UmamiLedger.ini"_qs, u"Column.dat"_qs, u"RSS.dat"_qs,
                                u"Bookmark.dat"_qs})
        QVERIFY2(data.contains(name), qPrintable(data.join(u' ')));
    if (windowsCollection) {
        QCOMPARE(TProgramFolder::readBytes(dataDir + QStringLiteral("Cook/生姜焼き/材料.txt")), ingredients);
        // The Windows settings were read: the text size stays as it was.
        QVERIFY(TProgramFolder::readBytes(dataDir + QStringLiteral("UmamiLedger.ini")).contains("SIZE=1\r\n"));
    }
}

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
