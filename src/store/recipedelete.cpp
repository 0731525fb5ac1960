#include "store/recipedelete.h"

#include "store/filebatch.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Where Qt puts the trash: without the data folder it would quietly use
// "files" and "info" under the current folder, so the folder must exist
// and be an absolute path before the trash is used at all.
bool trashUsable()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir::isAbsolutePath(data) && QDir().mkpath(data);
}

} // namespace

bool RemoveFolderTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    // removeRecursively removes links inside as links; only the top needed checking.
    return QDir(path).removeRecursively();
}

bool MoveFolderToTrash(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    if (trashUsable()) {
        QString inTrash;
        if (QFile::moveToTrash(path, &inTrash) && QDir::isAbsolutePath(inTrash))
            return !present(path);
    }
    RemoveFolderTree(path);
    return !present(path);
}

RecipeDeleteResult DeleteRecipeFolder(const QString &recipeDir, QString *failedName,
                                      const RemoveFolderFunction &removeFolder)
{
    QString dir = recipeDir;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    const QFileInfo self(dir);
    if (self.isSymLink()) {
        // A recipe placed as a link: its target is someone else's folder.
        if (!QFile::remove(dir)) {
            if (failedName)
                *failedName = self.fileName();
            return RecipeDeleteResult::FileFailed;
        }
        return RecipeDeleteResult::Done;
    }

    // Our own leftovers of an interrupted save would otherwise keep the
    // folder (they are hidden), and the recipe would come back empty.
    RemoveStaleSaveFiles(dir);
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::NoSort);
    names.removeIf([](const QString &n) { return IsHiddenEntry(n); });
    SortRecipeNames(names);
    for (const QString &name : names) {
        const QString path = JoinPath(dir, name);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink()) {
            if (!removeFolder(path) || present(path)) {
                if (failedName)
                    *failedName = name;
                return RecipeDeleteResult::FolderFailed;
            }
        } else if (!QFile::remove(path)) {
            if (failedName)
                *failedName = name;
            return RecipeDeleteResult::FileFailed;
        }
    }
    // Fails quietly when hidden entries stay behind.
    QDir().rmdir(dir);
    return RecipeDeleteResult::Done;
}
