#pragma once

#include "store/folderwatcher.h"

#include <QObject>
#include <functional>

class TMainForm;

// Keeps the catalogue, the list and the open recipe in step with what other
// programs (a file-sync tool, a second copy of the program) do in "Cook".
// Every change goes through the one-entry catalogue update, never a
// rescan, and the list keeps its sort and selection. The open recipe is
// read again when its panes hold no edits; with edits nothing is lost: the
// next save asks before it writes.
class TOutsideChanges : public QObject {
    Q_OBJECT
public:
    // `panelsChanged` rebuilds the shown thumbnail and classification panels.
    TOutsideChanges(TMainForm &main, std::function<void()> panelsChanged);

    // Watches the collection as the catalogue lists it now.
    void start();
    TRecipeFolderWatcher *watcher() { return &m_watcher; }
    // Reports applied so far (a burst is applied once).
    int appliedCount() const { return m_applied; }

    // Asks about each sync tool's conflict copy in the open recipe.
    void CheckConflictCopies();

    static const QString ReloadedNote;
    static const QString ChangedNote;
    static const QString DeletedNote;

Q_SIGNALS:
    void applied();

private:
    void apply(const TFolderChanges &changes);
    void reload();
    QString openName() const;
    void note(const QString &text);

    TMainForm &m_main;
    std::function<void()> m_panelsChanged;
    TRecipeFolderWatcher m_watcher;
    int m_applied = 0;
    bool m_askingConflicts = false;
};

TOutsideChanges *InstallOutsideChanges(TMainForm &main, std::function<void()> panelsChanged);
