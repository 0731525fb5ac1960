// Another program changing many recipes at once (a sync tool bringing a
// second machine's work) until the running program's list shows them, and
// what watching a large collection costs.
//
//   bench_outside [N]            N recipes (default 1000), all changed, then
//                                N more added, by a second process
//   bench_outside --watch N ...  only the watcher's start on N recipes
#include "collection.h"
#include "app/mainform.h"
#include "app/outsidechanges.h"
#include "app/startup.h"
#include "list/recipelistpanel.h"
#include "store/folderwatcher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `work` in a child process, as another program.
pid_t outside(const std::function<void()> &work)
{
    // The child runs work and leaves through _exit, which skips the atexit handlers and static
    // destructors of the Qt state it copied. The parent gets the child's pid.
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    return pid;
}

// Polls done while handling events in slices of up to 5 ms, so the watcher and the list updates
// keep running. It returns false once timeoutMs has passed.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int watchOnly(int n)
{
    QTemporaryDir tmp;
    const std::string cook = tmp.path().toStdString() + "/Cook";
    if (!bench::makeCollection(cook, n)) {
        std::printf("cannot write the collection\n");
        return 1;
    }
    // The recipe subfolders are handed to the watcher as its starting list.
    QStringList names = QDir(QString::fromStdString(cook)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QElapsedTimer t;
    t.start();
    TRecipeFolderWatcher watcher;
    QString error;
    if (!watcher.start(QString::fromStdString(cook), names, &error)) {
        std::printf("no watcher: %s\n", qPrintable(error));
        return 1;
    }
    // first is the time for start() to return. The loop then handles events until no folder is
    // pending, giving the time until every folder is watched.
    const double first = t.nsecsElapsed() / 1e6;
    while (watcher.pendingCount() > 0)
        QCoreApplication::processEvents();
    std::printf("%7d recipes: watcher started in %.1f ms, all folders watched after %.1f ms, "
                "%d watches, %d without a watch\n",
                n, first, t.nsecsElapsed() / 1e6, watcher.watchCount(), watcher.unwatchedCount());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    // Each later argument is a size. The program stops with 1 at the first size that fails.
    if (argc > 1 && QByteArray(argv[1]) == "--watch") {
        for (int i = 2; i < argc; ++i)
            if (watchOnly(QByteArray(argv[i]).toInt()))
                return 1;
        return 0;
    }
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir program;
    const std::string cook = program.path().toStdString() + "/Cook";
    if (!bench::makeCollection(cook, n))
        return 1;
    TStartupOptions o;
    o.paths.programDir = program.path() + QLatin1Char('/');
    o.paths.iniPath = o.paths.programDir + QStringLiteral("UmamiLedger.ini");
    o.instanceName = QStringLiteral("ul-bench-") + QUuid::createUuid().toString(QUuid::Id128);
    o.showSplash = false;
    TUmamiLedgerApp run(o);
    if (!run.start())
        return 1;
    TMainForm *main = run.mainForm();
    main->show();
    QApplication::processEvents();
    // Found by object name; the result is used without a check.
    auto *changes = main->findChild<TOutsideChanges *>(QStringLiteral("OutsideChanges"));
    const QStringList names = QDir(QString::fromStdString(cook)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    // 1. Every recipe's attributes rewritten, as a sync tool does it: a
    // hidden part file renamed over the old one.
    const int applied0 = changes->appliedCount();
    QElapsedTimer t;
    // The clock starts before the fork, so "written" includes starting the child.
    t.start();
    const pid_t writer = outside([&] {
        // Each folder gets the same status; the part file is renamed over Status.txt, replacing it
        // in one step.
        const QByteArray status("Calorie=9999\r\nGroup=同期\r\n");
        for (const QString &name : names) {
            const std::string dir = cook + "/" + name.toStdString();
            bench::writeFile(dir + "/.part", status);
            ::rename((dir + "/.part").c_str(), (dir + "/Status.txt").c_str());
        }
    });
    int status = 0;
    ::waitpid(writer, &status, 0);
    const double written = t.nsecsElapsed() / 1e6;
    // Done once every catalogue entry shows Calorie 9999, waiting at most 60 s. The printed time
    // runs from before the writing.
    const bool shown = waitFor([&] {
        for (const TCookItem &item : std::as_const(main->m_CookItems))
            if (item.Calorie != u"9999")
                return false;
        return true;
    }, 60000);
    std::printf("%7d changed: written in %.0f ms, listed after %.0f ms (%d updates)%s\n", n, written,
                t.nsecsElapsed() / 1e6, changes->appliedCount() - applied0, shown ? "" : " TIMED OUT");

    // 2. As many new recipes at once.
    const int applied1 = changes->appliedCount();
    t.restart();
    const pid_t adder = outside([&] {
        const QByteArray text("新しい\r\n");
        for (int i = 0; i < n; ++i) {
            // The new folders are named 新規00000 onward, five-digit zero-padded, and each gets an
            // ingredients file and a method file.
            const std::string dir = cook + "/" + QStringLiteral("新規%1").arg(i, 5, 10, QLatin1Char('0')).toStdString();
            ::mkdir(dir.c_str(), 0755);
            bench::writeFile(dir + "/材料.txt", text);
            bench::writeFile(dir + "/方法.txt", text);
        }
    });
    ::waitpid(adder, &status, 0);
    const double added = t.nsecsElapsed() / 1e6;
    // Done when the list shows the original n rows plus the n added.
    const bool listed = waitFor([&] { return main->listPanel()->RowCount() == 2 * n; }, 60000);
    std::printf("%7d added:   written in %.0f ms, listed after %.0f ms (%d updates)%s; %d watches\n", n, added,
                t.nsecsElapsed() / 1e6, changes->appliedCount() - applied1, listed ? "" : " TIMED OUT",
                changes->watcher()->watchCount());
    main->close();
    return 0;
}
