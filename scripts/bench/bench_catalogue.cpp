// Times the one-recipe changes on a large collection, warm cache, medians
// of 7: the name check, creating, renaming, giving attributes to and
// deleting one recipe, each as the commands do it on disk and in the
// catalogue ("store"), and the list refill with the user's sort applied
// that follows each ("list"). For comparison, the full rescan that deleting
// used to cost. Then the start-up of the whole program on the collection
// (set-up, scan, list, first paint of the main window).
//
// Usage: bench_catalogue [N ...] (default 10000 50000). Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.

#include "collection.h"
#include "app/startup.h"
#include "base/options.h"
#include "list/columnset.h"
#include "list/recipelistpanel.h"
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/iconlists.h"
#include "store/recipecreate.h"
#include "store/recipedelete.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"
#include "store/statusfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sorts a copy and takes the element at size/2; for the 7 rounds that is index 3, the true middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t)
{
    // Elapsed nanoseconds as fractional milliseconds.
    return double(t.nsecsElapsed()) / 1e6;
}

// One result row: store collects the disk and catalogue part, list the refill after it. print
// shows 0 for list when no refill was timed, as for the name check and the full rescan.
struct Timing {
    std::vector<double> store;
    std::vector<double> list;
    void print(const char *what, int n) const
    {
        std::printf("%7d  %-22s store %7.2f ms   list %7.1f ms\n", n, what, median(store),
                    list.empty() ? 0.0 : median(list));
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is built, because that is when the platform
    // plugin is loaded.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 50000};
    // One set of icon tables serves every scan and catalogue sync, for all sizes.
    const TIconTables icons = bench::collectionIcons();

    std::printf("%s\n", bench::loadText().c_str());
    for (int n : sizes) {
        // Each size gets a fresh temporary folder, removed when the loop body ends. It also serves
        // as the program folder for the start-up runs, so they find the same collection.
        QTemporaryDir program;
        const QString cookDir = program.filePath(QStringLiteral("Cook"));
        if (!program.isValid() || !bench::makeCollection(cookDir.toStdString(), n)) {
            std::fprintf(stderr, "cannot create the collection of %d recipes\n", n);
            return 1;
        }
        TCookItems items;
        QString error;
        // The scan must yield exactly n entries, because the delete step later checks that the
        // count is back to n.
        if (!ScanCookFolder(cookDir, icons, items, &error) || items.size() != n) {
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(error));
            return 1;
        }

        // The list as the main window has it, sorted by calories.
        TOptions options;
        TIconLists lists;
        lists.loadBuiltIn();
        TRecipeListPanel panel(items, options, lists);
        panel.fColumnDatas = ColumnSet::Defaults();
        // calorieColumn ends as the number of used columns before カロリー, which is its visible index
        // for the column click; it is counted only after カロリー has been switched on.
        int calorieColumn = 0;
        for (TColumnData &c : panel.fColumnDatas) {
            if (c.Caption == QStringLiteral("カロリー"))
                c.Use = true;
        }
        for (const TColumnData &c : panel.fColumnDatas) {
            if (c.Caption == QStringLiteral("カロリー"))
                break;
            calorieColumn += c.Use ? 1 : 0;
        }
        panel.BuildListColumns();
        panel.tbtnReportClick(0);
        panel.resize(900, 700);
        panel.show();
        // The list is filled and sorted by calories once before any timing, so each refill
        // reapplies that sort.
        panel.SetCookItems(-1);
        panel.CookListViewColumnClick(calorieColumn);
        QApplication::processEvents();
        // Times what follows each command: refilling with the changed entry selected, reapplying
        // the sort, a forced repaint and the pending events.
        const auto refill = [&](Timing &timing, int select) {
            QElapsedTimer t;
            t.start();
            panel.SetCookItems(select);
            panel.ReapplySort();
            panel.repaint();
            QApplication::processEvents();
            timing.list.push_back(ms(t));
        };

        Timing check, create, rename, attributes, remove, rescan;
        // Each round creates, renames, edits and deletes the same recipe, so the collection is
        // back at n entries before the next round.
        for (int round = 0; round < 7; ++round) {
            const QString name = QStringLiteral("新しい料理%1").arg(round);
            const QString renamed = QStringLiteral("Renamed %1").arg(round);
            QElapsedTimer t;

            t.start();
            // The time is halved because two checks run. The second runs only if the new name is
            // reported free, and the round aborts unless one of the two names is reported taken.
            const bool taken = RecipeNameTaken(cookDir, items, name)
                               || RecipeNameTaken(cookDir, items, QStringLiteral("料理00042"));
            check.store.push_back(ms(t) / 2);
            if (taken != true) {
                std::fprintf(stderr, "the name check missed an existing name\n");
                return 1;
            }

            int index = -1;
            t.restart();
            TStatusFile status;
            status.setValue(TStatusFile::DateKey, TodayShortDate());
            TNewRecipeFiles files;
            files.ingredients = QStringLiteral("卵\n牛乳");
            // Create covers the name check, writing the folder with the ingredients and today's
            // status, and syncing one catalogue entry. index receives the entry's position, which
            // refill then selects.
            if (RecipeNameTaken(cookDir, items, name)
                || !CreateRecipeFolder(cookDir, name, files, status, &error)
                || !SyncCatalogueEntry(items, cookDir, name, icons, &index, &error)) {
                std::fprintf(stderr, "create failed: %s\n", qPrintable(error));
                return 1;
            }
            create.store.push_back(ms(t));
            refill(create, index);

            t.restart();
            // The folder is renamed on disk first, then the catalogue entry; index follows the
            // entry.
            if (!RenameRecipeFolder(cookDir, items, name, renamed)
                || !RenameCatalogueEntry(items, cookDir, name, renamed, icons, &index, &error)) {
                std::fprintf(stderr, "rename failed\n");
                return 1;
            }
            rename.store.push_back(ms(t));
            refill(rename, index);

            t.restart();
            const QString dir = cookDir + QLatin1Char('/') + renamed;
            QString path;
            // Loads the renamed recipe's status together with its file path, sets the calories to
            // 1200, saves back to that path, then resyncs the single entry.
            LoadRecipeStatus(dir, &status, &path);
            status.setValue(TStatusFile::CalorieKey, QStringLiteral("1200"));
            if (!status.save(path, &error) || !SyncCatalogueEntry(items, cookDir, renamed, icons, &index, &error)) {
                std::fprintf(stderr, "attributes failed: %s\n", qPrintable(error));
                return 1;
            }
            attributes.store.push_back(ms(t));
            refill(attributes, index);

            t.restart();
            QString failed;
            // After the folder tree is removed, syncing the vanished name must drop its entry,
            // which the count check back to n enforces.
            if (DeleteRecipeFolder(dir, &failed, RemoveFolderTree) != RecipeDeleteResult::Done
                || !SyncCatalogueEntry(items, cookDir, renamed, icons, &index, &error) || items.size() != n) {
                std::fprintf(stderr, "delete failed\n");
                return 1;
            }
            remove.store.push_back(ms(t));
            // No selection is passed, since the deleted entry is gone.
            refill(remove, -1);

            t.restart();
            // The rescan's result is not checked; it rebuilds items over the same n folders.
            ScanCookFolder(cookDir, icons, items, &error);
            rescan.store.push_back(ms(t));
        }
        check.print("name check", n);
        create.print("create", n);
        rename.print("rename", n);
        attributes.print("attributes", n);
        remove.print("delete", n);
        rescan.print("full rescan (was)", n);
        std::fflush(stdout);

        // The whole program starting on the collection.
        std::vector<double> startup;
        // The median of three full start-ups. Each run gets a new UUID instance name, so no two
        // runs share one.
        for (int round = 0; round < 3; ++round) {
            TStartupOptions o;
            o.paths.programDir = program.path() + QLatin1Char('/');
            // The settings file is kept inside the temporary program folder.
            o.paths.iniPath = o.paths.programDir + QStringLiteral("UmamiLedger.ini");
            o.instanceName = QStringLiteral("ul-bench-") + QUuid::createUuid().toString(QUuid::Id128);
            QElapsedTimer t;
            t.start();
            TUmamiLedgerApp run(o);
            if (!run.start())
                return 1;
            run.mainForm()->show();
            run.mainForm()->repaint();
            QApplication::processEvents();
            startup.push_back(ms(t));
            // The window is closed after timing, so the next round starts without it.
            run.mainForm()->close();
        }
        std::printf("%7d  %-22s %7.1f ms\n", n, "start-up", median(startup));
        std::fflush(stdout);
    }
    std::printf("%s\n", bench::loadText().c_str());
    return 0;
}
