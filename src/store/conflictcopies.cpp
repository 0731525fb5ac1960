/*
 * Recognises the conflict copies that file-sync tools leave in a recipe folder, and settles them.
 * ConflictCopyOf strips a known conflict marker from a name. It accepts the result only when what
 * remains equals one of the fixed recipe file names without regard to case. FindConflictCopies
 * applies this to each plain file of a folder. ResolveConflictCopy either trashes the copy or
 * renames it over the fixed file. Before that rename it hard-links the old file into a hidden
 * holder folder, so the old content can go to the trash under its own name.
 */
#include "store/conflictcopies.h"

#include "base/textcodec.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

const QStringList &fixedNames()
{
    // Only these names can have a conflict copy; a copy of any other file is ignored.
    static const QStringList names = {
        RecipeFiles::IngredientsFile, RecipeFiles::MethodFile, RecipeFiles::CommentFile,
        RecipeFiles::PhotoFile,       RecipeFiles::MemoFile,   RecipeFiles::StatusFile,
    };
    return names;
}

} // namespace

QString ConflictCopyOf(const QString &fileName)
{
    // Group 1 is the shortest stem that still lets a marker and a final extension follow. Group 2
    // is that extension, which holds no dot. Matching ignores case, so stem plus extension
    // rebuilds the plain name: a stem, a marker and ".txt" give the stem followed by ".txt".
    static const QRegularExpression marker(
        QStringLiteral("^(.+?)(?:\\.sync-conflict-\\d{8}-\\d{6}(?:-[A-Za-z0-9]+)?"
                       "| \\([^()/]*conflicted copy[^()/]*\\)"
                       "|_conflict-\\d{8}-\\d{6})(\\.[^.]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = marker.match(fileName);
    if (!m.hasMatch())
        return QString();
    // Returns the name as the fixed list spells it, not as the copy spelled it; callers then find
    // it on disk without regard to case.
    const QString plain = m.captured(1) + m.captured(2);
    for (const QString &name : fixedNames())
        if (SameNameNoCase(name, plain))
            return name;
    return QString();
}

QList<TConflictCopy> FindConflictCopies(const QString &recipeDir)
{
    QList<TConflictCopy> out;
    // Only plain files are listed, so folders never count as copies.
    QStringList names = QDir(recipeDir).entryList(QDir::Files | QDir::NoDotAndDotDot);
    SortRecipeNames(names);
    for (const QString &name : std::as_const(names)) {
        const QString fixed = ConflictCopyOf(name);
        if (!fixed.isEmpty())
            out.append({fixed, name});
    }
    return out;
}

bool MoveToTrash(const QString &path, QString *error)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty or relative data location is refused, and the folder is made before moveToTrash
    // runs.
    if (data.isEmpty() || !QDir::isAbsolutePath(data) || !QDir().mkpath(data)) {
        if (error)
            *error = QStringLiteral("ごみ箱が見つかりません。");
        return false;
    }
    QString inTrash;
    // A reported trash path that is not absolute also counts as failure.
    if (!QFile::moveToTrash(path, &inTrash) || !QDir::isAbsolutePath(inTrash)) {
        if (error)
            *error = QStringLiteral("ごみ箱に移動できませんでした。 (%1)").arg(path);
        return false;
    }
    return true;
}

bool ResolveConflictCopy(const QString &recipeDir, const TConflictCopy &copy, bool keepCopy,
                         QString *error)
{
    const QString copyPath = JoinPath(recipeDir, copy.copyName);
    // Only an existing plain file is resolved; a copy that has gone is an error, not a no-op.
    if (!QFileInfo(copyPath).isFile()) {
        if (error)
            *error = QStringLiteral("ファイルが見つかりません。 (%1)").arg(copyPath);
        return false;
    }
    if (!keepCopy)
        return MoveToTrash(copyPath, error);
    // The fixed file may exist with different case. Its on-disk spelling is used, so the rename
    // replaces it instead of leaving two names that differ only by case.
    QString fixedPath = FindFileNoCase(recipeDir, copy.fixedName);
    if (fixedPath.isEmpty())
        fixedPath = JoinPath(recipeDir, copy.fixedName);
    if (QFileInfo::exists(fixedPath)) {
        // The old version goes to the trash under its own name, by a second
        // link in a hidden folder, while the copy replaces it in one rename.
        const QString holder = JoinPath(recipeDir, TextCodec::randomTemporaryName(QStringLiteral(".ul-old-")));
        // `held` keeps the old file's own name, so that name is what the trash shows. The randomly
        // named hidden folder keeps it from clashing with recipe files.
        const QString held = JoinPath(holder, QFileInfo(fixedPath).fileName());
        // A hard link needs no copy of the data and leaves fixedPath untouched, so a failure here
        // changes nothing once the empty holder is removed.
        if (!QDir().mkdir(holder)
            || ::link(QFile::encodeName(fixedPath).constData(), QFile::encodeName(held).constData()) != 0) {
            if (error)
                *error = qt_error_string(errno) + QLatin1String(" (") + fixedPath + QLatin1Char(')');
            QDir().rmdir(holder);
            return false;
        }
        // rename replaces fixedPath in one step. On failure the extra link is removed, and the old
        // file stays where it was.
        if (::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(fixedPath).constData()) != 0) {
            if (error)
                *error = qt_error_string(errno) + QLatin1String(" (") + copyPath + QLatin1Char(')');
            QFile::remove(held);
            QDir().rmdir(holder);
            return false;
        }
        // Without a trash the old version stays where it is held: never lost.
        if (!MoveToTrash(held, error))
            return false;
        // rmdir only removes an empty folder, which the holder is once `held` has gone to the
        // trash.
        QDir().rmdir(holder);
        return true;
    }
    // With no old file, a plain rename gives the copy the fixed name.
    if (::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(fixedPath).constData()) != 0) {
        if (error)
            *error = qt_error_string(errno) + QLatin1String(" (") + copyPath + QLatin1Char(')');
        return false;
    }
    return true;
}
