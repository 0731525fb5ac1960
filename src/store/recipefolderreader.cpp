/*
 * Finds and reads the fixed-name files of one recipe folder the way a case-blind folder would.
 * lookUp first tries the exact name with one stat or open. Only when that name is missing or not a
 * regular file does list read the folder, after which pick chooses among the case-blind matches.
 * The listing and each entry's regular-file flag stay cached in the reader, so later lookups never
 * list again. read, find and hasRegularFile share this state, and readAt does the stat or read of
 * one entry.
 */
#include "store/recipefolderreader.h"

#include "store/recipefiles.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixed names are encoded once per thread, not once per recipe.
const QByteArray &encodedName(const QString &name)
{
    // A four-slot cache filled in turn. The returned reference stays valid only until four more
    // distinct names are encoded on the same thread.
    struct Slot {
        QString name;
        QByteArray bytes;
    };
    thread_local Slot cache[4];
    thread_local int next = 0;
    for (const Slot &slot : cache)
        if (slot.name == name && !name.isNull())
            return slot.bytes;
    Slot &slot = cache[next];
    next = (next + 1) % 4;
    slot.name = name;
    slot.bytes = QFile::encodeName(name);
    return slot.bytes;
}

bool isAbsence(int err)
{
    // A broken link or a link loop names no file, as a missing name does.
    return err == ENOENT || err == ENOTDIR || err == ELOOP;
}

} // namespace

QString RecipeFileProblemText(RecipeFileRead result, const QString &path, qint64 maxBytes)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    QString text;
    // The limit is shown in whole MB, so 4194304 bytes shows as 4. Every result other than
    // TooLarge gets the not-a-regular-file text.
    if (result == RecipeFileRead::TooLarge)
        text = QStringLiteral("「%1」は大きすぎるため読み書きしません（%2 MB まで）。")
                   .arg(name)
                   .arg(maxBytes >> 20);
    else
        text = QStringLiteral("「%1」は通常のファイルではないため読み書きしません（フォルダ、FIFO、デバイスなど）。")
                   .arg(name);
    return text + QLatin1String(" (") + path + QLatin1Char(')');
}

TRecipeFolderReader::TRecipeFolderReader(int baseFd, QByteArray entry, QString shownBase,
                                         QString shownEntry)
    : m_base(baseFd), m_entry(std::move(entry)), m_shownBase(std::move(shownBase)),
      m_shownEntry(std::move(shownEntry))
{
}

TRecipeFolderReader::TRecipeFolderReader(const QString &recipeDir) : m_base(AT_FDCWD)
{
    QString dir = recipeDir;
    // Trailing slashes are dropped, but a lone "/" is kept: "a/b//" becomes "a/b".
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    m_entry = QFile::encodeName(dir);
    m_shownBase = dir;
}

const char *TRecipeFolderReader::pathOf(const QByteArray &name) const
{
    // One buffer per thread: a path is used at once and never kept.
    thread_local std::string path;
    // The returned pointer is valid only until the next pathOf call on this thread. An empty
    // m_entry leaves the bare name, relative to m_base.
    path.assign(m_entry.constData(), size_t(m_entry.size()));
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path.append(name.constData(), size_t(name.size()));
    return path.c_str();
}

QString TRecipeFolderReader::shownPath(const QByteArray &name) const
{
    const QString folder = m_shownEntry.isEmpty() ? m_shownBase : JoinPath(m_shownBase, m_shownEntry);
    return JoinPath(folder, QFile::decodeName(name));
}

bool TRecipeFolderReader::isRegular(Entry &e)
{
    if (e.regular < 0) {
        if (e.type == DT_REG) {
            e.regular = 1;
        } else if (e.type == DT_LNK || e.type == DT_UNKNOWN) {
            struct stat st;
            // Links and entries of unknown type get a stat that follows links, so a link to a
            // regular file counts as regular.
            e.regular = ::fstatat(m_base, pathOf(e.name), &st, 0) == 0 && S_ISREG(st.st_mode);
        } else {
            e.regular = 0;
        }
    }
    return e.regular == 1;
}

bool TRecipeFolderReader::exists(Entry &e)
{
    if (isRegular(e))
        return true;
    // Folders, FIFOs and other known types exist as listed. Only links and unknown types need a
    // stat, and that stat fails for a broken link.
    if (e.type != DT_LNK && e.type != DT_UNKNOWN)
        return true;
    struct stat st;
    return ::fstatat(m_base, pathOf(e.name), &st, 0) == 0;
}

void TRecipeFolderReader::list()
{
    // Marked as listed even when the folder cannot be opened. A failing folder is therefore tried
    // once, and every later lookup sees an empty listing.
    m_listed = true;
    m_listing.clear();
    const int fd = ::openat(m_base, m_entry.isEmpty() ? "." : m_entry.constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent *de = ::readdir(d)) {
        const char *n = de->d_name;
        // Only "." and ".." are skipped. Hidden names stay, because a fixed name is matched
        // whatever its attributes.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        m_listing.push_back(Entry{QByteArray(n), de->d_type, -1});
    }
    ::closedir(d);
}

TRecipeFolderReader::Entry *TRecipeFolderReader::pick(const QString &name, Entry **other)
{
    Entry *best = nullptr;
    QString bestName;
    *other = nullptr;
    for (Entry &e : m_listing) {
        const QString n = QFile::decodeName(e.name);
        if (!SameNameNoCase(n, name))
            continue;
        // Existing non-regular matches are kept as `other`, the exact spelling preferred, so
        // lookUp can answer NotRegular instead of Missing. Broken links fail exists and are
        // dropped.
        if (!isRegular(e)) {
            if (exists(e) && (!*other || n == name))
                *other = &e;
            continue;
        }
        // An exact regular match wins at once. Otherwise the case-blind match that comes first in
        // RecipeNameLess order is taken, e.g. "sTATUS.txt" before "status.txt".
        if (n == name)
            return &e;
        if (!best || RecipeNameLess(n, bestName)) {
            best = &e;
            bestName = n;
        }
    }
    return best;
}

RecipeFileRead TRecipeFolderReader::readAt(const QByteArray &name, QByteArray *bytes, qint64 maxBytes,
                                           bool readIt, int *err)
{
    const char *path = pathOf(name);
    struct stat st;
    // With readIt false (find) there is only a stat that follows links, and no open.
    if (!readIt) {
        if (::fstatat(m_base, path, &st, 0) != 0) {
            *err = errno;
            return isAbsence(*err) ? RecipeFileRead::Missing : RecipeFileRead::Failed;
        }
        if (!S_ISREG(st.st_mode))
            return RecipeFileRead::NotRegular;
        return st.st_size > maxBytes ? RecipeFileRead::TooLarge : RecipeFileRead::Ok;
    }
    // Non-blocking, so that opening a FIFO returns at once; fstat then
    // tells it apart before anything is read.
    const int fd = ::openat(m_base, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *err = errno;
        if (isAbsence(*err))
            return RecipeFileRead::Missing;
        // A socket will not open at all.
        return *err == ENXIO ? RecipeFileRead::NotRegular : RecipeFileRead::Failed;
    }
    RecipeFileRead result = RecipeFileRead::Ok;
    if (::fstat(fd, &st) != 0) {
        *err = errno;
        result = RecipeFileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = RecipeFileRead::NotRegular;
    } else if (st.st_size > maxBytes) {
        result = RecipeFileRead::TooLarge;
    } else {
        QByteArray local;
        // With no `bytes` the file is still read into a local buffer, so growth and read errors
        // are still reported.
        QByteArray &buf = bytes ? *bytes : local;
        // One byte more than the size: a read that fills it means the file grew.
        buf.resize(qsizetype(st.st_size) + 1);
        qsizetype total = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buf.data() + total, size_t(buf.size() - total));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *err = errno;
                result = RecipeFileRead::Failed;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (total < st.st_size)
                continue;
            // Example: a 10-byte file gets an 11-byte buffer. Reading 10 bytes breaks out here as
            // complete. Reading all 11 means the file grew, so the buffer doubles to 22 unless the
            // total already exceeds maxBytes.
            if (total < buf.size())
                break;
            if (total > maxBytes) {
                result = RecipeFileRead::TooLarge;
                break;
            }
            buf.resize(buf.size() * 2);
        }
        // Any failure leaves the output empty rather than partly filled.
        buf.resize(result == RecipeFileRead::Ok ? total : 0);
    }
    ::close(fd);
    return result;
}

RecipeFileRead TRecipeFolderReader::lookUp(const QString &name, QByteArray *bytes, qint64 maxBytes,
                                           bool readIt, QString *error, QString *foundPath)
{
    const QByteArray &exact = encodedName(name);
    // err is set only when a stat, open or read fails, so the ENOTDIR check below can only come
    // from such a failure.
    int err = 0;
    const auto finish = [&](RecipeFileRead r, const QByteArray &found) {
        if (r == RecipeFileRead::Missing)
            return r;
        if (foundPath)
            *foundPath = shownPath(found);
        if (r == RecipeFileRead::Failed && error)
            *error = qt_error_string(err) + QLatin1String(" (") + shownPath(found) + QLatin1Char(')');
        return r;
    };
    if (!m_listed) {
        const RecipeFileRead r = readAt(exact, bytes, maxBytes, readIt, &err);
        // NotRegular also falls through, because another spelling in the listing may still be a
        // regular file.
        if (r != RecipeFileRead::Missing && r != RecipeFileRead::NotRegular)
            return finish(r, exact);
        if (err == ENOTDIR) {
            // The entry is a plain file: it holds nothing, nothing to list.
            m_listed = true;
            m_listing.clear();
            return RecipeFileRead::Missing;
        }
        list();
    }
    // Once the listing is cached, changes made to the folder after it was listed are not seen by
    // this reader.
    Entry *other = nullptr;
    Entry *e = pick(name, &other);
    if (!e)
        return other ? finish(RecipeFileRead::NotRegular, other->name) : RecipeFileRead::Missing;
    return finish(readAt(e->name, bytes, maxBytes, readIt, &err), e->name);
}

RecipeFileRead TRecipeFolderReader::read(const QString &name, QByteArray *bytes, qint64 maxBytes,
                                         QString *error, QString *foundPath)
{
    return lookUp(name, bytes, maxBytes, true, error, foundPath);
}

RecipeFileRead TRecipeFolderReader::find(const QString &name, qint64 maxBytes, QString *foundPath,
                                         QString *error)
{
    return lookUp(name, nullptr, maxBytes, false, error, foundPath);
}

bool TRecipeFolderReader::hasRegularFile(const QString &name)
{
    const QByteArray &exact = encodedName(name);
    // Once the folder is listed, only the exact encoded name is matched, with no case-blind
    // fallback.
    if (m_listed) {
        for (Entry &e : m_listing)
            if (e.name == exact)
                return isRegular(e);
        return false;
    }
    struct stat st;
    if (::fstatat(m_base, pathOf(exact), &st, 0) == 0)
        return S_ISREG(st.st_mode);
    // A plain file stands where the folder should be. This is recorded as an empty listing, as
    // lookUp does.
    if (errno == ENOTDIR) {
        m_listed = true;
        m_listing.clear();
    }
    return false;
}
