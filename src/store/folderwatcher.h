#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

class QSocketNotifier;

// What other programs did to "Cook" since the last report, one entry per
// recipe name, in the order the names were first touched.
struct TRecipeChange {
    enum Kind { Added, Removed, Renamed, Changed };
    Kind kind = Changed;
    QString name;    // the name now (Removed: the name it had)
    QString oldName; // Renamed: the name it had
    // Files inside the recipe folder that were written, made or removed
    // (names as on disk; hidden files never count).
    QStringList files;
};

struct TFolderChanges {
    QList<TRecipeChange> recipes;
    // The system lost events (its queue overflowed, or "Cook" itself was
    // moved or removed): only a full scan tells what the folder holds now.
    bool lostTrack = false;
    bool isEmpty() const { return recipes.isEmpty() && !lostTrack; }
};

// Turns the single events of the system into changes of recipes. Plain
// logic: the watcher feeds it, tests feed it by hand. Hidden names (a
// leading ".": the program's staging folders and temporaries, the sync
// tools' part files) are never recipes and never recipe files.
class TChangeGatherer {
public:
    // An event on an entry of "Cook" (mask bits as inotify gives them).
    void cookEvent(const QString &entry, uint32_t mask, uint32_t cookie);
    // An event on the file `file` inside the recipe folder `recipe`.
    void recipeEvent(const QString &recipe, const QString &file, uint32_t mask);
    void lostTrack() { m_lostTrack = true; }
    bool isEmpty() const { return m_order.isEmpty() && m_pendingMoves.isEmpty() && !m_lostTrack; }
    // The changes gathered so far; starts afresh.
    TFolderChanges take();

private:
    struct Record {
        bool wasThere = true;  // before the first event
        bool isThere = true;   // after the last one
        QString origin;        // renamed from this name in this burst
        QStringList files;
    };
    Record &record(const QString &name, bool firstIsCreation);
    void appeared(const QString &name);
    void vanished(const QString &name);

    QHash<QString, Record> m_records;
    QStringList m_order;
    // Moved away, waiting for the other half of a rename (by cookie).
    QHash<uint32_t, QString> m_pendingMoves;
    bool m_lostTrack = false;
};

// Watches "Cook" for entries coming, going and being renamed, and every
// recipe folder in it for its files changing, with one inotify watch per
// folder (never one per file). Events are gathered until the folder has
// been quiet for `quietMs`, but never held longer than `maxDelayMs`, and
// then reported at once by changed().
class TRecipeFolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit TRecipeFolderWatcher(QObject *parent = nullptr);
    ~TRecipeFolderWatcher() override;

    // Starts (or starts again) on `cookDir`, watching the folders among
    // `names`. False with the reason when the system gives no watcher.
    // "Cook" is watched at once; a large collection's folders get their
    // watches a slice at a time from the event loop, so that the window
    // is up meanwhile.
    bool start(const QString &cookDir, const QStringList &names, QString *error = nullptr);
    void stop();
    bool isActive() const { return m_fd >= 0; }

    // Watches in use ("Cook" and one per recipe folder).
    int watchCount() const;
    // Recipe folders that got no watch because the system's limit
    // (/proc/sys/fs/inotify/max_user_watches) was reached; their own files
    // are then seen only by a refresh, their coming and going still is.
    int unwatchedCount() const { return m_unwatched; }

    // Recipe folders still waiting for their watch.
    int pendingCount() const { return int(m_pending.size() - m_pendingAt); }

    int quietMs = 150;
    int maxDelayMs = 600;

Q_SIGNALS:
    void changed(const TFolderChanges &changes);

private:
    void readEvents();
    void flush();
    void watchRecipe(const QString &name);
    void watchSlice();
    void forgetRecipe(const QString &name);

    int m_fd = -1;
    int m_cookWd = -1;
    QString m_cookDir;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_nameOf;
    QHash<QString, int> m_wdOf;
    int m_unwatched = 0;
    TChangeGatherer m_gatherer;
    QTimer m_timer;
    QStringList m_pending;
    qsizetype m_pendingAt = 0;
    QTimer m_sliceTimer;
    QElapsedTimer m_firstEvent;
};
