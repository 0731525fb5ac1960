/*
 * Creates a recipe folder so that it appears whole or not at all. makeStagingFolder makes a hidden
 * staging folder, each file is written into it with O_EXCL and fsync, and MoveEntryNoReplace
 * renames the folder into place only when every write has succeeded. On any failure
 * removeStagingFolder deletes the staging folder, but only when it holds nothing but creation
 * files. RemoveAbandonedRecipeFolders applies the same rule at start-up to folders that
 * IsStagingFolderName accepts.
 */
#include "store/recipecreate.h"

#include "base/textcodec.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"
#include "store/statusfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Eight characters. IsStagingFolderName expects exactly six more after it, so a staging name such
// as ".ul-new-a1B2c3" is fourteen characters long.
const QString StagingPrefix = QStringLiteral(".ul-new-");

QString systemError(int code, const QString &path)
{
    return qt_error_string(code) + QLatin1String(" (") + path + QLatin1Char(')');
}

// The files a creation may leave in a staging folder.
bool isCreationFile(const QString &name)
{
    return name == RecipeFiles::IngredientsFile || name == RecipeFiles::MethodFile
           || name == RecipeFiles::StatusFile || name == RecipeFiles::CommentFile
           || name == RecipeFiles::PhotoFile;
}

// Removes a staging folder holding nothing but files a creation writes; a
// folder holding anything else is left as it is.
void removeStagingFolder(const QString &dir)
{
    QDir folder(dir);
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QFileInfo info(folder.filePath(name));
        // Every entry is checked before any is removed: one foreign name or one real sub-folder
        // keeps the whole folder. A link to a folder counts as a file and is removed as a link.
        if (!(isCreationFile(name) || TextCodec::isOwnTemporary(name)) || (info.isDir() && !info.isSymLink()))
            return;
    }
    for (const QString &name : names)
        QFile::remove(folder.filePath(name));
    // Fails quietly when anything stayed, which leaves the folder in place.
    QDir().rmdir(dir);
}

// Writes one new file whole and onto the disk.
bool writeNewFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail rather than write into an existing file.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = systemError(errno, path);
        return false;
    }
    qsizetype done = 0;
    int code = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // fsync runs before close so the data is on disk before the folder is renamed into place. The
    // first error seen is the one reported.
    if (!code && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && !code)
        code = errno;
    if (code && error)
        *error = systemError(code, path);
    return code == 0;
}

// A new hidden folder in `cookDir`, with the permissions any new folder
// gets; false with errno set when none could be made.
bool makeStagingFolder(const QString &cookDir, QByteArray *path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = QFile::encodeName(JoinPath(cookDir, TextCodec::randomTemporaryName(StagingPrefix)));
        if (::mkdir(path->constData(), 0777) == 0)
            return true;
        // Only a name clash is retried. After 100 clashes errno is still EEXIST.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

bool IsStagingFolderName(QStringView name)
{
    if (name.size() != StagingPrefix.size() + 6 || !name.startsWith(StagingPrefix))
        return false;
    for (const QChar c : name.sliced(StagingPrefix.size()))
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    return true;
}

bool CreateRecipeFolder(const QString &cookDir, const QString &name, const TNewRecipeFiles &files,
                        const TStatusFile &status, QString *error)
{
    const RecipeNameProblem problem = CheckRecipeName(name);
    if (problem != RecipeNameProblem::None) {
        if (error)
            *error = RecipeNameWarning(problem);
        return false;
    }
    const QString dir = JoinPath(cookDir, name);
    struct stat st;
    // lstat also catches a dangling link of that name. The final rename checks again.
    if (::lstat(QFile::encodeName(dir).constData(), &st) == 0) {
        if (error)
            *error = systemError(EEXIST, dir);
        return false;
    }
    QByteArray staging;
    if (!makeStagingFolder(cookDir, &staging)) {
        if (error)
            *error = systemError(errno, dir);
        return false;
    }
    const QString stagingDir = QFile::decodeName(staging);
    const auto text = [](const QString &editorText) {
        return TextCodec::encodeCp932(TextCodec::toFileText(editorText));
    };
    // && stops at the first failed write, so `error` holds that write's reason.
    bool ok = writeNewFile(JoinPath(stagingDir, RecipeFiles::IngredientsFile), text(files.ingredients), error)
              && writeNewFile(JoinPath(stagingDir, RecipeFiles::MethodFile), text(files.method), error)
              && writeNewFile(JoinPath(stagingDir, RecipeFiles::StatusFile), status.toBytes(), error);
    if (ok && files.comment)
        ok = writeNewFile(JoinPath(stagingDir, RecipeFiles::CommentFile), text(*files.comment), error);
    if (ok && !files.photoJpeg.isEmpty())
        ok = writeNewFile(JoinPath(stagingDir, RecipeFiles::PhotoFile), files.photoJpeg, error);
    if (ok) {
        // Only now does the recipe appear under its name. A clash with an entry created in the
        // meantime still fails here.
        const int code = MoveEntryNoReplace(stagingDir, dir);
        if (code != 0) {
            if (error)
                *error = systemError(code, dir);
            ok = false;
        }
    }
    if (!ok)
        removeStagingFolder(stagingDir);
    return ok;
}

void RemoveAbandonedRecipeFolders(const QString &cookDir)
{
    // One plain listing: "Cook" may hold tens of thousands of recipes.
    DIR *d = ::opendir(QFile::encodeName(cookDir).constData());
    if (!d)
        return;
    QStringList found;
    while (const dirent *e = ::readdir(d)) {
        // Staging names start with '.', so most entries are skipped without being decoded.
        if (e->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (IsStagingFolderName(name))
            found.append(name);
    }
    ::closedir(d);
    // Removal waits until the listing is closed, so the folder is not changed while it is being
    // read.
    for (const QString &name : std::as_const(found)) {
        const QString path = JoinPath(cookDir, name);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            removeStagingFolder(path);
    }
}
