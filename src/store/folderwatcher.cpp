/*
 * Watches the recipe folders with inotify and turns bursts of raw events into changes per recipe.
 * readEvents drains the descriptor. It routes events on "Cook" to TChangeGatherer::cookEvent, and
 * events inside recipe folders to recipeEvent through the map from watch to name, then arms a
 * single-shot timer. flush takes the gathered changes, drops watches of folders that left, and
 * emits changed. m_nameOf and m_wdOf are kept as inverses of each other; recipe folders get their
 * watches in slices from a zero-interval timer after start.
 */
#include "store/folderwatcher.h"

#include "store/recipefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// "Cook": entries coming, going, renamed, and plain files in it written.
constexpr uint32_t CookMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                              | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A recipe folder: its files written (whole: on close), made, removed or
// renamed (a sync tool writes a part file and renames it into place).
constexpr uint32_t RecipeMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
                                | IN_ONLYDIR;

// Folders watched in one turn of the event loop (about 15 ms).
constexpr int SliceSize = 1000;

} // namespace

// ---- gathering ----

TChangeGatherer::Record &TChangeGatherer::record(const QString &name, bool firstIsCreation)
{
    // A record is made only on first touch, and wasThere is fixed by that first event: a creation
    // means the name was absent before the burst. Later calls keep the state; m_order keeps
    // first-touch order.
    auto it = m_records.find(name);
    if (it == m_records.end()) {
        Record r;
        r.wasThere = !firstIsCreation;
        r.isThere = true;
        it = m_records.insert(name, r);
        m_order.append(name);
    }
    return *it;
}

void TChangeGatherer::appeared(const QString &name)
{
    // Sets isThere but keeps wasThere, so a name deleted and made again within one burst is
    // Changed, not Added.
    record(name, true).isThere = true;
}

void TChangeGatherer::vanished(const QString &name)
{
    // A name first seen vanishing existed before the burst; a name already recorded only has
    // isThere cleared.
    auto it = m_records.find(name);
    if (it == m_records.end()) {
        record(name, false).isThere = false;
        return;
    }
    it->isThere = false;
}

void TChangeGatherer::cookEvent(const QString &entry, uint32_t mask, uint32_t cookie)
{
    if (entry.isEmpty() || IsHiddenEntry(entry)) {
        // A recipe renamed to a hidden name is gone; its half of the
        // rename waits and counts as a removal when nothing pairs it.
        return;
    }
    // The from-half is parked by cookie; take() turns any half still unpaired into a removal.
    if (mask & IN_MOVED_FROM) {
        m_pendingMoves.insert(cookie, entry);
        return;
    }
    if (mask & IN_MOVED_TO) {
        const auto pending = m_pendingMoves.find(cookie);
        // A to-half with no from-half came from outside "Cook" or from a hidden name, and counts
        // as a creation.
        if (pending == m_pendingMoves.end()) {
            appeared(entry);
            return;
        }
        const QString old = *pending;
        m_pendingMoves.erase(pending);
        // Renamed back onto its own name within the pair: nothing changes.
        if (old == entry)
            return;
        if (m_records.contains(entry)) {
            // Renamed onto a name this burst already knows: told as the
            // old one going and the new one changing.
            vanished(old);
            appeared(entry);
            return;
        }
        Record r;
        // The record follows the rename. An old name already touched in this burst hands over its
        // state and files; an untouched old name existed before, so it becomes the origin.
        if (const auto it = m_records.find(old); it != m_records.end()) {
            r = *it;
            m_records.erase(it);
            m_order.removeOne(old);
        } else {
            r.origin = old;
        }
        // Example: A is made, then renamed to B. The record keeps wasThere false and no origin, so
        // B is Added. A chain A to B to C carries origin A along, so C is Renamed from A.
        if (r.wasThere && r.origin.isEmpty())
            r.origin = old;
        r.isThere = true;
        m_records.insert(entry, r);
        m_order.append(entry);
        return;
    }
    if (mask & IN_CREATE)
        appeared(entry);
    else if (mask & IN_DELETE)
        vanished(entry);
    else
        record(entry, false);
}

void TChangeGatherer::recipeEvent(const QString &recipe, const QString &file, uint32_t)
{
    if (recipe.isEmpty() || IsHiddenEntry(recipe) || file.isEmpty() || IsHiddenEntry(file))
        return;
    // A file event implies the recipe existed, unless the burst already recorded otherwise. Each
    // file name is kept once, in first-seen order.
    Record &r = record(recipe, false);
    if (!r.files.contains(file))
        r.files.append(file);
}

TFolderChanges TChangeGatherer::take()
{
    // Unpaired from-halves moved out of "Cook" or to a hidden name.
    for (const QString &name : std::as_const(m_pendingMoves))
        vanished(name);
    TFolderChanges out;
    out.lostTrack = m_lostTrack;
    for (const QString &name : std::as_const(m_order)) {
        const Record &r = m_records[name];
        TRecipeChange c;
        c.files = r.files;
        if (!r.origin.isEmpty()) {
            // With an origin, the change is Renamed if the final name is there. Otherwise it is
            // Removed under the origin, since the caller never knew the newer name.
            c.kind = r.isThere ? TRecipeChange::Renamed : TRecipeChange::Removed;
            c.name = r.isThere ? name : r.origin;
            if (r.isThere)
                c.oldName = r.origin;
        } else if (r.isThere) {
            c.kind = r.wasThere ? TRecipeChange::Changed : TRecipeChange::Added;
            c.name = name;
        } else if (r.wasThere) {
            c.kind = TRecipeChange::Removed;
            c.name = name;
        } else {
            continue; // came and went within the burst
        }
        out.recipes.append(c);
    }
    // All state is reset, so the next burst starts afresh.
    m_records.clear();
    m_order.clear();
    m_pendingMoves.clear();
    m_lostTrack = false;
    return out;
}

// ---- watching ----

TRecipeFolderWatcher::TRecipeFolderWatcher(QObject *parent) : QObject(parent)
{
    // The quiet timer is re-armed on each batch of reads. The slice timer, at interval 0, runs
    // watchSlice once per turn of the event loop.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TRecipeFolderWatcher::flush);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &TRecipeFolderWatcher::watchSlice);
}

TRecipeFolderWatcher::~TRecipeFolderWatcher()
{
    stop();
}

void TRecipeFolderWatcher::stop()
{
    // The notifier is deleted before its descriptor is closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_cookWd = -1;
    m_nameOf.clear();
    m_wdOf.clear();
    m_unwatched = 0;
    m_timer.stop();
    m_sliceTimer.stop();
    m_pending.clear();
    m_pendingAt = 0;
    m_firstEvent.invalidate();
    // Anything gathered but not yet reported is thrown away.
    m_gatherer.take();
}

bool TRecipeFolderWatcher::start(const QString &cookDir, const QStringList &names, QString *error)
{
    stop();
    m_cookDir = cookDir;
    // Non-blocking, so readEvents can read until the queue is empty without stalling the GUI
    // thread.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    m_cookWd = ::inotify_add_watch(m_fd, QFile::encodeName(cookDir).constData(), CookMask);
    if (m_cookWd < 0) {
        if (error)
            *error = qt_error_string(errno) + QLatin1String(" (") + cookDir + QLatin1Char(')');
        // stop also closes the descriptor just opened.
        stop();
        return false;
    }
    m_nameOf.reserve(names.size());
    m_wdOf.reserve(names.size());
    m_pending = names;
    m_pendingAt = 0;
    // The first slice is watched at once; the rest follow from the slice timer.
    watchSlice();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TRecipeFolderWatcher::readEvents);
    return true;
}

int TRecipeFolderWatcher::watchCount() const
{
    return (m_cookWd >= 0 ? 1 : 0) + int(m_wdOf.size());
}

void TRecipeFolderWatcher::watchRecipe(const QString &name)
{
    if (m_fd < 0 || name.isEmpty() || IsHiddenEntry(name))
        return;
    // inotify returns the same watch descriptor for a folder already watched, which is why both
    // maps are reconciled below.
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(JoinPath(m_cookDir, name)).constData(), RecipeMask);
    if (wd < 0) {
        // A plain file (no folder to watch) or a folder gone meanwhile is
        // no loss; the limit is.
        if (errno == ENOSPC)
            ++m_unwatched;
        return;
    }
    // The same folder under a new name keeps its watch.
    if (const auto it = m_nameOf.find(wd); it != m_nameOf.end() && *it != name)
        m_wdOf.remove(*it);
    if (const auto it = m_wdOf.find(name); it != m_wdOf.end() && *it != wd)
        m_nameOf.remove(*it);
    m_nameOf.insert(wd, name);
    m_wdOf.insert(name, wd);
}

void TRecipeFolderWatcher::watchSlice()
{
    // Example: 2500 names take three turns: 0 to 999 now, then 1000 to 1999 and 2000 to 2499 from
    // the slice timer.
    const qsizetype end = qMin(m_pending.size(), m_pendingAt + SliceSize);
    for (; m_pendingAt < end; ++m_pendingAt)
        watchRecipe(m_pending.at(m_pendingAt));
    if (m_pendingAt < m_pending.size()) {
        m_sliceTimer.start();
    } else {
        m_sliceTimer.stop();
        m_pending.clear();
        m_pendingAt = 0;
    }
}

void TRecipeFolderWatcher::forgetRecipe(const QString &name)
{
    const auto it = m_wdOf.find(name);
    if (it == m_wdOf.end())
        return;
    ::inotify_rm_watch(m_fd, *it);
    m_nameOf.remove(*it);
    m_wdOf.erase(it);
}

void TRecipeFolderWatcher::readEvents()
{
    // The alignment lets events be read in place from the buffer; 64 KiB holds many events per
    // read.
    alignas(inotify_event) char buffer[64 * 1024];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero, or an error such as an empty non-blocking queue, ends the drain.
        if (n <= 0)
            break;
        any = true;
        // Each record is the fixed header plus `len` name bytes; the loop ends when a whole header
        // no longer fits.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                m_gatherer.lostTrack();
                continue;
            }
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (e->wd == m_cookWd) {
                // "Cook" itself went, or its watch was dropped, so later events cannot be trusted
                // and a full scan is needed.
                if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                    m_gatherer.lostTrack();
                    continue;
                }
                // A new or moved-in folder gets its watch before its event is gathered, so file
                // events inside it are seen from then on.
                if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)))
                    watchRecipe(name);
                m_gatherer.cookEvent(name, e->mask, e->cookie);
                continue;
            }
            if (e->mask & IN_IGNORED) {
                // The folder went (or its watch was taken away).
                if (const auto it = m_nameOf.find(e->wd); it != m_nameOf.end()) {
                    // The name's entry is removed only if it still points at this watch, since the
                    // name may already belong to a newer one.
                    if (m_wdOf.value(*it, -1) == e->wd)
                        m_wdOf.remove(*it);
                    m_nameOf.erase(it);
                }
                continue;
            }
            // File events need a name; events on a recipe folder itself carry none and are
            // ignored.
            if (!name.isEmpty()) {
                if (const auto it = m_nameOf.constFind(e->wd); it != m_nameOf.constEnd())
                    m_gatherer.recipeEvent(*it, name, e->mask);
            }
        }
    }
    // With nothing read or nothing gathered, the timer is left as it was.
    if (!any || m_gatherer.isEmpty())
        return;
    if (!m_firstEvent.isValid())
        m_firstEvent.start();
    // The wait is a quiet period with a ceiling. Example: with 150 and 600, a batch 500 ms after
    // the first event arms 100 ms, and one at 650 ms arms 0.
    const qint64 left = maxDelayMs - m_firstEvent.elapsed();
    m_timer.start(int(std::clamp<qint64>(left, 0, quietMs)));
}

void TRecipeFolderWatcher::flush()
{
    // Events still waiting belong to this report.
    if (m_fd >= 0)
        readEvents();
    m_timer.stop();
    // The next burst measures its delay from its own first event.
    m_firstEvent.invalidate();
    if (m_gatherer.isEmpty())
        return;
    TFolderChanges changes = m_gatherer.take();
    for (const TRecipeChange &c : std::as_const(changes.recipes)) {
        // A folder moved out of "Cook" keeps its watch where it went.
        if (c.kind == TRecipeChange::Removed && m_wdOf.contains(c.name)
            && !QFileInfo(JoinPath(m_cookDir, c.name)).isDir())
            forgetRecipe(c.name);
    }
    // The gatherer is already empty, so events read from here on start a new burst.
    Q_EMIT changed(changes);
}
