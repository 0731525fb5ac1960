/*
 * Applies what the folder watcher reports about the recipe collection to the catalogue, the list
 * and the open recipe's panes, and asks the user about sync-tool conflict copies in the open
 * recipe. The watcher's changed signal drives apply, which updates catalogue entries one at a time
 * and works out what happened to the open recipe. It then refills the list once, with the right
 * selection and reload flag, and shows a status note. reload answers the panes' queued request
 * after a save returns. CheckConflictCopies runs after the panes load, or after a change that
 * touched a conflict copy. start has to run again whenever the catalogue has been rebuilt, so the
 * watcher follows the new names.
 */
#include "app/outsidechanges.h"

#include "app/mainform.h"
#include "base/messages.h"
#include "recipe/conflictform.h"
#include "recipe/recipepanes.h"
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/conflictcopies.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

const QString TOutsideChanges::ReloadedNote = QStringLiteral("他のプログラムが変更したレシピを読み直しました。");
const QString TOutsideChanges::ChangedNote =
    QStringLiteral("他のプログラムがこのレシピを変更しました。保存するときに確認します。");
const QString TOutsideChanges::DeletedNote =
    QStringLiteral("他のプログラムがこのレシピを削除しました。保存すると作り直します。");

TOutsideChanges::TOutsideChanges(TMainForm &main, std::function<void()> panelsChanged)
    : QObject(&main), m_main(main), m_panelsChanged(std::move(panelsChanged))
{
    connect(&m_watcher, &TRecipeFolderWatcher::changed, this, &TOutsideChanges::apply);
    // After the save that asked has returned (it may run inside a guard).
    connect(m_main.panes(), &TRecipePanes::reloadRequested, this, &TOutsideChanges::reload,
            Qt::QueuedConnection);
    connect(m_main.panes(), &TRecipePanes::panesLoaded, this, [this] {
        // Deferred to the event loop, so the conflict dialogs open only after the loading code has
        // returned.
        QTimer::singleShot(0, this, &TOutsideChanges::CheckConflictCopies);
    });
}

void TOutsideChanges::start()
{
    QStringList names;
    names.reserve(m_main.m_CookItems.size());
    for (const TCookItem &item : std::as_const(m_main.m_CookItems))
        names.append(item.Caption);
    m_watcher.start(m_main.paths().cookDir(), names);
}

QString TOutsideChanges::openName() const
{
    // Trailing slashes are stripped so that QFileInfo::fileName gives the folder's own name;
    // "/x/Cook/Curry/" gives "Curry". An empty path means no recipe is open, and the result is
    // then empty.
    QString dir = m_main.panes()->pSelectedFolderPath;
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir.isEmpty() ? QString() : QFileInfo(dir).fileName();
}

void TOutsideChanges::note(const QString &text)
{
    // The note disappears after 8000 ms.
    m_main.statusBar()->showMessage(text, 8000);
}

void TOutsideChanges::apply(const TFolderChanges &changes)
{
    TRecipePanes *panes = m_main.panes();
    TCookItems &items = m_main.m_CookItems;
    const QString cookDir = m_main.paths().cookDir();
    const QString open = openName();
    const bool edited = panes->IsChanged();
    // Every report counts, lost-track ones included.
    ++m_applied;

    if (changes.lostTrack) {
        // The system dropped events: only a scan knows the folder now. The
        // open recipe and its edits stay as they are.
        m_main.ScanCatalogue();
        // The edited state read before the scan is set again, so pending edits still count as
        // unsaved after the refill.
        if (edited)
            panes->SetChanged();
        m_main.RefillAfterChange(open.isEmpty() ? -1 : int(FindCatalogueEntry(items, open)), false);
        // The watcher restarts with the names the scan found.
        start();
        if (m_panelsChanged)
            m_panelsChanged();
        Q_EMIT applied();
        return;
    }

    // fate records what happened to the open recipe over the whole batch. openNow follows it
    // through renames, so a change under the new name is still matched. Removed outranks an
    // earlier rename or change, and a later change leaves Renamed as it is.
    enum { Untouched, Changed, Renamed, Removed } fate = Untouched;
    QString openNow = open;
    bool conflictCopy = false;
    for (const TRecipeChange &c : changes.recipes) {
        int index = -1;
        if (c.kind == TRecipeChange::Renamed) {
            RenameCatalogueEntry(items, cookDir, c.oldName, c.name, m_main.icons().tables, &index);
            if (!open.isEmpty() && c.oldName == openNow) {
                fate = Renamed;
                openNow = c.name;
            }
        } else {
            if (!open.isEmpty() && c.name == openNow) {
                if (!IsListedEntry(cookDir, c.name)) {
                    fate = Removed;
                    // Edits of a recipe removed underneath keep their row:
                    // saving makes it again.
                    if (edited)
                        continue;
                } else if (fate == Untouched) {
                    fate = Changed;
                }
            }
            SyncCatalogueEntry(items, cookDir, c.name, m_main.icons().tables, &index);
        }
        // Only files of the open recipe are checked; a non-empty ConflictCopyOf marks a conflict
        // copy.
        if (!open.isEmpty() && c.name == openNow)
            for (const QString &file : c.files)
                if (!ConflictCopyOf(file).isEmpty())
                    conflictCopy = true;
    }

    // The selection is looked up after all updates, under the recipe's current name; it is -1 when
    // nothing is open.
    const int select = open.isEmpty() ? -1 : int(FindCatalogueEntry(items, openNow));
    switch (fate) {
    case Untouched:
        m_main.RefillAfterChange(select, false);
        break;
    case Renamed:
        panes->FolderRenamed(cookDir, openNow);
        m_main.RefillAfterChange(select, false);
        note(QStringLiteral("他のプログラムがこのレシピの名前を「%1」に変更しました。").arg(openNow));
        break;
    case Removed:
        if (edited) {
            m_main.RefillAfterChange(select, false);
            note(DeletedNote);
        } else {
            // Without edits the removed recipe is dropped: nothing is selected and the refill is
            // told to reload.
            m_main.RefillAfterChange(-1, true);
            note(QStringLiteral("他のプログラムがレシピ「%1」を削除しました。").arg(open));
        }
        break;
    case Changed:
        // An empty result means the disk content matches what the panes loaded.
        if (panes->ChangedOnDisk().isEmpty()) {
            // Written back unchanged, or this program's own save.
            m_main.RefillAfterChange(select, false);
        } else if (!edited) {
            m_main.RefillAfterChange(select, true);
            note(ReloadedNote);
        } else {
            m_main.RefillAfterChange(select, false);
            note(ChangedNote);
        }
        break;
    }
    if (m_panelsChanged)
        m_panelsChanged();
    if (conflictCopy)
        QTimer::singleShot(0, this, &TOutsideChanges::CheckConflictCopies);
    Q_EMIT applied();
}

void TOutsideChanges::reload()
{
    const QString name = openName();
    if (name.isEmpty())
        return;
    int index = -1;
    SyncCatalogueEntry(m_main.m_CookItems, m_main.paths().cookDir(), name, m_main.icons().tables, &index);
    // Dropping the changed mark lets the refill read the disk version into the panes.
    m_main.panes()->ClearChanged();
    m_main.RefillAfterChange(index, true);
}

void TOutsideChanges::CheckConflictCopies()
{
    // Guards against a nested call, for example from panesLoaded while a dialog runs.
    if (m_askingConflicts)
        return;
    const QString name = openName();
    if (name.isEmpty())
        return;
    const QString dir = JoinPath(m_main.paths().cookDir(), name);
    m_askingConflicts = true;
    bool resolved = false;
    QStringList later;
    // Each pass rescans the folder and asks about the first copy not yet put off. "Later" answers
    // and failed resolutions go into later, so the loop ends once every remaining copy is in it.
    // With two copies where the first gets Later and the second is resolved, the third scan finds
    // only the first copy, which is in later, and stops.
    for (;;) {
        TConflictCopy next;
        for (const TConflictCopy &c : FindConflictCopies(dir))
            if (!later.contains(c.copyName)) {
                next = c;
                break;
            }
        if (next.copyName.isEmpty())
            break;
        TConflictForm form(dir, next, &m_main);
        form.exec();
        if (form.choice() == TConflictForm::Later) {
            later.append(next.copyName);
            continue;
        }
        QString error;
        if (!ResolveConflictCopy(dir, next, form.choice() == TConflictForm::KeepCopy, &error)) {
            Messages::Error(&m_main, QStringLiteral("Save Error. Msg=") + error);
            later.append(next.copyName);
            continue;
        }
        resolved = true;
    }
    m_askingConflicts = false;
    if (!later.isEmpty())
        note(QStringLiteral("このレシピには同期ツールの競合コピーがあります。"));
    // The recipe is re-read only if it is still the open one after the dialogs; the panes reload
    // only when they hold no edits.
    if (resolved && openName() == name) {
        // The kept version is what the recipe shows, unless the panes hold edits.
        int index = -1;
        SyncCatalogueEntry(m_main.m_CookItems, m_main.paths().cookDir(), name, m_main.icons().tables, &index);
        m_main.RefillAfterChange(index, !m_main.panes()->IsChanged());
    }
}

TOutsideChanges *InstallOutsideChanges(TMainForm &main, std::function<void()> panelsChanged)
{
    // The constructor parents the object to main, so main owns it.
    auto *changes = new TOutsideChanges(main, std::move(panelsChanged));
    changes->setObjectName(QStringLiteral("OutsideChanges"));
    changes->start();
    return changes;
}
