/*
 * Records the size, modification time and content hash of the six fixed recipe files, then
 * compares them with the disk later. TakeRecipeStamps hashes each regular file up to the bound.
 * ChangedRecipeFiles first checks again without hashing. It hashes only where the size is the same
 * but the time moved.
 */
#include "store/recipestamps.h"

#include "store/recipefiles.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

// Files larger than this are compared by size and time alone.
constexpr qint64 MaxHashedBytes = 64 * 1024 * 1024;

const QStringList &stampedNames()
{
    static const QStringList names = {
        RecipeFiles::IngredientsFile, RecipeFiles::MethodFile, RecipeFiles::CommentFile,
        RecipeFiles::PhotoFile,       RecipeFiles::MemoFile,   RecipeFiles::StatusFile,
    };
    return names;
}

QByteArray contentHash(const QString &path, qint64 size)
{
    // An empty hash (file too large, or it could not be opened or read) makes ChangedRecipeFiles
    // report any size or time change.
    if (size > MaxHashedBytes)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}

TFileStamp stampOf(const QString &dir, const QString &name, bool withHash)
{
    TFileStamp s;
    s.name = name;
    QString path = JoinPath(dir, name);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // A collection from Windows may spell a fixed name otherwise.
        path = FindFileNoCase(dir, name);
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
    }
    // A folder or other non-regular entry gets size -1 and time 0, so two such stamps compare
    // equal.
    if (!S_ISREG(st.st_mode)) {
        s.exists = true;
        s.size = -1;
        return s;
    }
    s.exists = true;
    s.size = st.st_size;
    // For example, 2 s and 5 ns give 2000000005.
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (withHash)
        s.hash = contentHash(path, s.size);
    return s;
}

} // namespace

TRecipeStamps TakeRecipeStamps(const QString &recipeDir)
{
    TRecipeStamps out;
    out.dir = recipeDir;
    for (const QString &name : stampedNames())
        out.files.append(stampOf(recipeDir, name, true));
    return out;
}

QStringList ChangedRecipeFiles(const TRecipeStamps &stamps)
{
    QStringList changed;
    if (!stamps.isValid())
        return changed;
    for (const TFileStamp &before : stamps.files) {
        const TFileStamp now = stampOf(stamps.dir, before.name, false);
        if (now.exists != before.exists) {
            changed.append(before.name);
            continue;
        }
        // The file is unchanged when it is missing both times, or when its size and time are the
        // same.
        if (!now.exists || (now.size == before.size && now.mtimeNs == before.mtimeNs))
            continue;
        if (now.size != before.size || before.hash.isEmpty()) {
            changed.append(before.name);
            continue;
        }
        // Same size but a new time: a file written back with the same bytes keeps its hash and is
        // not reported.
        const TFileStamp hashed = stampOf(stamps.dir, before.name, true);
        if (hashed.hash != before.hash)
            changed.append(before.name);
    }
    return changed;
}
