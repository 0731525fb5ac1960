// The watcher of "Cook": events gathered into recipe changes, a second
// process writing into a real folder, the saved state of a recipe's files
// and the sync tools' conflict copies.
#include "base/textcodec.h"
#include "store/conflictcopies.h"
#include "store/folderwatcher.h"
#include "store/recipestamps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Creates any missing parent folders first, so a recipe's files can be written before its folder
// exists. Returns true only when the open succeeds and every byte is written; a short write counts
// as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one read the same here.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lays down a minimal recipe folder under the given Cook path, with the two text files each
// holding one line in code page 932 with a CRLF ending. The results of writeFile are not checked.
void addRecipe(const QString &cook, const QString &name)
{
    writeFile(cook + u'/' + name + QStringLiteral("/材料.txt"), TextCodec::encodeCp932(QStringLiteral("卵\r\n")));
    writeFile(cook + u'/' + name + QStringLiteral("/方法.txt"), TextCodec::encodeCp932(QStringLiteral("焼く\r\n")));
}

// Runs a shell script in a process of its own, as another program would
// write into the folder.
void runOutside(const QString &cook, const QString &script)
{
    // The script runs with Cook as its working directory, so the relative names in the scripts
    // below land inside the watched folder. On a timeout or a nonzero exit the QtTest macros
    // record the failure and return from this helper only.
    QProcess p;
    p.setWorkingDirectory(cook);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    // The long wait leaves room for the 500-recipe loop of burstIsAppliedOnce.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
}

QString describe(const TRecipeChange &c)
{
    // The array is indexed by the change's kind value, so its order has to follow the order of
    // that enumeration. Every expected string in this file is compared against this text; for
    // example, a rename of A to B reads "renamed B from A".
    static const char *kinds[] = {"added", "removed", "renamed", "changed"};
    QString s = QLatin1String(kinds[c.kind]) + u' ' + c.name;
    if (c.kind == TRecipeChange::Renamed)
        s += QStringLiteral(" from ") + c.oldName;
    return s;
}

} // namespace

class TestFolderWatcher : public QObject {
    Q_OBJECT
private slots:
    void gatherer_data();
    void gatherer();
    void secondProcess();
    void burstIsAppliedOnce();
    void largeCollectionIsWatchedInSlices();
    void stamps();
    void conflictNames_data();
    void conflictNames();
    void resolveConflict_data();
    void resolveConflict();
};

// Events are written "C kind name [cookie]" (in Cook) or "R kind
// recipe/file" (in a recipe folder).
void TestFolderWatcher::gatherer_data()
{
    // Each row's events are fed in order to a fresh gatherer, and the expected list is what a
    // single take() then returns, in order. A Cook event may end with a cookie, which pairs a
    // moved_from with its moved_to.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("added with its files")
        << QStringList{"C create A", "R close A/材料.txt", "R close A/方法.txt"} << QStringList{"added A"};
    // The close of the hidden temporary name counts for nothing, and the moved_to onto 材料.txt
    // counts as a change, so the row yields one "changed A".
    QTest::newRow("a file rewritten by rename")
        << QStringList{"R close A/.tmp123", "R moved_to A/材料.txt"} << QStringList{"changed A"};
    QTest::newRow("removed") << QStringList{"R delete A/材料.txt", "C delete A"} << QStringList{"removed A"};
    QTest::newRow("renamed") << QStringList{"C moved_from A 7", "C moved_to B 7"} << QStringList{"renamed B from A"};
    // Cookies 7 and 8 pair the two renames, and the whole chain collapses into one change from the
    // first old name to the last new name.
    QTest::newRow("renamed twice")
        << QStringList{"C moved_from A 7", "C moved_to B 7", "C moved_from B 8", "C moved_to C 8"}
        << QStringList{"renamed C from A"};
    // A moved_from whose cookie finds no moved_to in the same batch is reported as a removal. A
    // lone moved_to is reported as an addition.
    QTest::newRow("moved out of Cook") << QStringList{"C moved_from A 9"} << QStringList{"removed A"};
    QTest::newRow("moved in") << QStringList{"C moved_to A 9"} << QStringList{"added A"};
    // The hidden staging name is never reported; only the visible name it is renamed to appears,
    // and it appears as an addition rather than a rename.
    QTest::newRow("staging folder renamed into place")
        << QStringList{"C create .ul-new-abc123", "C moved_from .ul-new-abc123 5", "C moved_to A 5"}
        << QStringList{"added A"};
    // Renaming to a hidden name takes the recipe out of view, so the change is reported as a
    // removal.
    QTest::newRow("renamed to a hidden name")
        << QStringList{"C moved_from A 3", "C moved_to .trash 3"} << QStringList{"removed A"};
    // A create followed by a delete of the same name nets to nothing. A delete followed by a
    // create nets to a change.
    QTest::newRow("came and went") << QStringList{"C create A", "C delete A"} << QStringList{};
    QTest::newRow("deleted and made again") << QStringList{"C delete A", "C create A"} << QStringList{"changed A"};
    QTest::newRow("hidden files count for nothing") << QStringList{"R close A/.ul-save-x1y2z3"} << QStringList{};
    // Recipes are reported in the order of their first event: B was touched before A was created,
    // even though B's last event comes later.
    QTest::newRow("two recipes, in order")
        << QStringList{"R close B/材料.txt", "C create A", "R close B/方法.txt"}
        << QStringList{"changed B", "added A"};
}

void TestFolderWatcher::gatherer()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);
    // Maps each event word to its inotify flag. A word missing from the table would map to 0
    // through value().
    const QHash<QString, uint32_t> masks = {
        {"create", IN_CREATE},           {"delete", IN_DELETE},       {"close", IN_CLOSE_WRITE},
        {"moved_from", IN_MOVED_FROM},   {"moved_to", IN_MOVED_TO},
    };
    TChangeGatherer g;
    for (const QString &e : events) {
        const QStringList parts = e.split(u' ');
        const uint32_t mask = masks.value(parts.at(1));
        if (parts.at(0) == u"C") {
            // The cookie is 0 when the event has no fourth part; for example, "C create A" splits
            // into exactly three parts.
            g.cookEvent(parts.at(2), mask, parts.size() > 3 ? parts.at(3).toUInt() : 0);
        } else {
            const QStringList path = parts.at(2).split(u'/');
            // The path is split at the slash, so "A/材料.txt" gives recipe A and file 材料.txt. Only
            // the first two parts are passed on.
            g.recipeEvent(path.at(0), path.at(1), mask);
        }
    }
    QStringList got;
    // take() hands over the whole batch; the isEmpty check below confirms it leaves nothing behind
    // for a later take.
    for (const TRecipeChange &c : g.take().recipes)
        got << describe(c);
    QCOMPARE(got, expected);
    QVERIFY(g.isEmpty());
}

void TestFolderWatcher::secondProcess()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + QStringLiteral("/Cook");
    for (const char *name : {"肉じゃが", "カレー", "味噌汁", "煮物"})
        addRecipe(cook, QString::fromUtf8(name));
    TRecipeFolderWatcher watcher;
    // The watcher is given the recipe names that already exist. The count of 5 is one watch on
    // Cook plus one for each of the four recipe folders.
    QVERIFY(watcher.start(cook, {"肉じゃが", "カレー", "味噌汁", "煮物"}));
    QCOMPARE(watcher.watchCount(), 5);
    QList<TRecipeChange> seen;
    // One report can carry several recipes, so every recipe in it is appended.
    connect(&watcher, &TRecipeFolderWatcher::changed, this,
            [&seen](const TFolderChanges &c) { seen += c.recipes; });

    // One change at a time, each reported within a second, as its kind.
    const struct {
        const char *script;
        const char *expected;
    } steps[] = {
        {"mkdir 天ぷら && printf 'x' > 天ぷら/材料.txt && printf 'y' > 天ぷら/方法.txt", "added 天ぷら"},
        {"printf 'new' > カレー/.part && mv カレー/.part カレー/材料.txt", "changed カレー"},
        {"rm -r 味噌汁", "removed 味噌汁"},
        {"mv 煮物 筑前煮", "renamed 筑前煮 from 煮物"},
        {"printf 'again' > 筑前煮/方法.txt", "changed 筑前煮"},
        {"printf 'other' > '肉じゃが/材料.sync-conflict-20261213-101500-ABCD.txt'", "changed 肉じゃが"},
    };
    // Each step runs alone: seen is cleared, the script runs in another process, and exactly one
    // change of the expected kind must arrive. The clock starts before the process starts, so the
    // 1500 ms limit includes the script's own run time.
    for (const auto &step : steps) {
        seen.clear();
        QElapsedTimer clock;
        clock.start();
        runOutside(cook, QString::fromUtf8(step.script));
        // QTRY spins the event loop while it polls; the watcher's signal is only delivered during
        // that spinning.
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 2000);
        QVERIFY2(clock.elapsed() < 1500, step.script);
        QStringList got;
        for (const TRecipeChange &c : seen)
            got << describe(c);
        QCOMPARE(got, QStringList{QString::fromUtf8(step.expected)});
    }
    // After the loop, seen holds the last step's report, and the files it lists name the conflict
    // copy as it is spelled on disk. The watch count below is 4 recipes plus Cook, then plus 天ぷら
    // and minus 味噌汁, which is 5 again.
    QVERIFY(seen.first().files.contains(QStringLiteral("材料.sync-conflict-20261213-101500-ABCD.txt")));
    // The renamed folder kept its watch, the removed one gave its up.
    QCOMPARE(watcher.watchCount(), 5);
}

void TestFolderWatcher::burstIsAppliedOnce()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + QStringLiteral("/Cook");
    QVERIFY(QDir().mkpath(cook));
    TRecipeFolderWatcher watcher;
    // An empty name list means only Cook is watched at the start; every folder below appears while
    // the watcher runs.
    QVERIFY(watcher.start(cook, {}));
    int reports = 0;
    QSet<QString> added;
    // Recipes reported more than once across reports are counted once, because they go into a set.
    connect(&watcher, &TRecipeFolderWatcher::changed, this, [&](const TFolderChanges &c) {
        ++reports;
        for (const TRecipeChange &r : c.recipes)
            if (r.kind == TRecipeChange::Added)
                added.insert(r.name);
    });
    // A sync tool bringing 500 recipes as fast as it can write them.
    runOutside(cook, QStringLiteral("i=0; while [ $i -lt 500 ]; do d=\"レシピ$i\"; mkdir \"$d\"; "
                                    "printf a > \"$d/材料.txt\"; printf b > \"$d/方法.txt\"; i=$((i+1)); done"));
    // Waits up to five seconds for 500 distinct added names.
    QTRY_COMPARE_WITH_TIMEOUT(added.size(), 500, 5000);
    // Gathered, not one report per recipe: a report at most every
    // maxDelayMs while the writer runs.
    QVERIFY2(reports <= 10, qPrintable(QString::number(reports)));
    // 501 is the watch on Cook plus one for each of the 500 new folders, each taken on as it
    // appeared.
    QCOMPARE(watcher.watchCount(), 501);
}

void TestFolderWatcher::largeCollectionIsWatchedInSlices()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + QStringLiteral("/Cook");
    QStringList names;
    // 2500 folders are enough that start() does not add every watch before it returns.
    for (int i = 0; i < 2500; ++i) {
        names << QStringLiteral("r%1").arg(i);
        QVERIFY(QDir().mkpath(cook + u'/' + names.last()));
    }
    TRecipeFolderWatcher watcher;
    QVERIFY(watcher.start(cook, names));
    // "Cook" and a first slice at once, the rest from the event loop.
    QVERIFY(watcher.watchCount() < 2501);
    // A nonzero pending count shows that folders were still queued when start() returned.
    QVERIFY(watcher.pendingCount() > 0);
    // QTRY spins the event loop, which is where the remaining slices are added; 2501 is Cook plus
    // 2500 recipe folders.
    QTRY_COMPARE(watcher.watchCount(), 2501);
    QCOMPARE(watcher.pendingCount(), 0);
    // The last folder's files are seen too.
    QStringList seen;
    connect(&watcher, &TRecipeFolderWatcher::changed, this, [&seen](const TFolderChanges &c) {
        for (const TRecipeChange &r : c.recipes)
            seen << describe(r);
    });
    // The write goes into the last folder in the list, so a watch added from the event loop has to
    // report as one added at start.
    runOutside(cook, QStringLiteral("printf a > r2499/材料.txt"));
    QTRY_COMPARE(seen, QStringList{QStringLiteral("changed r2499")});
}

void TestFolderWatcher::stamps()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/肉じゃが/");
    addRecipe(tmp.path(), QStringLiteral("肉じゃが"));
    // Records the state of the recipe's files. A check made right away, with nothing touched, must
    // find no change.
    const TRecipeStamps before = TakeRecipeStamps(dir);
    QVERIFY(ChangedRecipeFiles(before).isEmpty());

    // Touched only (a sync tool setting the time): no change.
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("材料.txt"));
    // Both the access time and the modification time are set to one fixed value, so only the times
    // move and the content does not.
    utimbuf times{1000000000, 1000000000};
    QCOMPARE(::utime(path.constData(), &times), 0);
    QVERIFY(ChangedRecipeFiles(before).isEmpty());

    // Same size, other content, same time as before: the content tells.
    const QByteArray other = TextCodec::encodeCp932(QStringLiteral("肉\r\n"));
    // The new text encodes to the same byte count as the old, so the size cannot tell the two
    // apart.
    QCOMPARE(other.size(), readFile(QString::fromLocal8Bit(path)).size());
    QVERIFY(writeFile(dir + QStringLiteral("材料.txt"), other));
    // The time is set back to the same value after the write, so neither size nor time differs and
    // only the content can reveal the change.
    QCOMPARE(::utime(path.constData(), &times), 0);
    // Changed files are named relative to the recipe folder, not as full paths.
    QCOMPARE(ChangedRecipeFiles(before), QStringList{QStringLiteral("材料.txt")});

    // A comment made, the method removed.
    QVERIFY(writeFile(dir + QStringLiteral("コメント.txt"), "c"));
    QVERIFY(QFile::remove(dir + QStringLiteral("方法.txt")));
    // A file that was added and a file that is now missing both count as changed.
    const QStringList changed = ChangedRecipeFiles(before);
    QVERIFY(changed.contains(QStringLiteral("コメント.txt")));
    QVERIFY(changed.contains(QStringLiteral("方法.txt")));
}

void TestFolderWatcher::conflictNames_data()
{
    // Each row holds a sync tool's conflict-copy name and the recipe file it stands for, or an
    // empty string when the name is no conflict copy of a recipe file.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("syncthing") << "材料.sync-conflict-20261213-101500-ABCD.txt" << "材料.txt";
    QTest::newRow("syncthing photo") << "写真.sync-conflict-20261213-101500-ABCDEFG.jpg" << "写真.jpg";
    QTest::newRow("nextcloud") << "材料 (conflicted copy 2026-12-13).txt" << "材料.txt";
    QTest::newRow("nextcloud with time") << "方法 (conflicted copy 2026-12-13 101500).txt" << "方法.txt";
    QTest::newRow("dropbox") << "Status (Laptop's conflicted copy 2026-12-13).txt" << "Status.txt";
    QTest::newRow("owncloud") << "コメント_conflict-20261213-101500.txt" << "コメント.txt";
    // The extension's case is folded in the fixed name, so .JPG gives 写真.jpg.
    QTest::newRow("extension case") << "写真.sync-conflict-20261213-101500-AB.JPG" << "写真.jpg";
    // The pattern matches here, but メモ.txt is no recipe file, so nothing is returned.
    QTest::newRow("not a recipe file") << "メモ.sync-conflict-20261213-101500-ABCD.txt" << "";
    QTest::newRow("plain file") << "材料.txt" << "";
    // A bracketed word without the conflict wording does not count as a copy.
    QTest::newRow("look-alike") << "材料 (copy).txt" << "";
}

void TestFolderWatcher::conflictNames()
{
    QFETCH(QString, file);
    QFETCH(QString, fixed);
    QCOMPARE(ConflictCopyOf(file), fixed);
}

void TestFolderWatcher::resolveConflict_data()
{
    QTest::addColumn<bool>("keepCopy");
    QTest::newRow("keep this machine's") << false;
    QTest::newRow("keep the copy") << true;
}

void TestFolderWatcher::resolveConflict()
{
    QFETCH(bool, keepCopy);
    QTemporaryDir tmp;
    // The trash goes into a data folder of the test's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/data")));
    const QString dir = tmp.path() + QStringLiteral("/Cook/肉じゃが");
    addRecipe(tmp.path() + QStringLiteral("/Cook"), QStringLiteral("肉じゃが"));
    const QString copyName = QStringLiteral("材料.sync-conflict-20261213-101500-ABCD.txt");
    // The copy's bytes differ from this machine's CP932 text, so the checks below can tell which
    // version won.
    QVERIFY(writeFile(dir + u'/' + copyName, "from the tablet"));
    const QByteArray mine = readFile(dir + QStringLiteral("/材料.txt"));

    const QList<TConflictCopy> found = FindConflictCopies(dir);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().fixedName, QStringLiteral("材料.txt"));
    QString error;
    // With keepCopy the copy's bytes replace 材料.txt; without it this machine's version stays.
    // Either way the copy's name is gone afterwards.
    QVERIFY2(ResolveConflictCopy(dir, found.first(), keepCopy, &error), qPrintable(error));

    QCOMPARE(readFile(dir + QStringLiteral("/材料.txt")), keepCopy ? QByteArray("from the tablet") : mine);
    QVERIFY(!QFileInfo::exists(dir + u'/' + copyName));
    QVERIFY(FindConflictCopies(dir).isEmpty());
    // Nothing hidden is left behind, and the other version is in the trash.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    const QString trash = tmp.path() + QStringLiteral("/data/Trash/files/");
    const QStringList trashed = QDir(trash).entryList(QDir::Files);
    QCOMPARE(trashed.size(), 1);
    QCOMPARE(readFile(trash + trashed.first()), keepCopy ? mine : QByteArray("from the tablet"));
    // The trashed file keeps the losing version's own name: 材料.txt when the copy won, and the
    // copy's name when this machine's version won.
    QCOMPARE(trashed.first(), keepCopy ? QStringLiteral("材料.txt") : copyName);
}

QTEST_GUILESS_MAIN(TestFolderWatcher)
#include "tst_folderwatcher.moc"
