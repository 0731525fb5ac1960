#include "editing/linkstore.h"

#include "base/textcodec.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LinkStore {

bool WritePicture(const QString &path, const QByteArray &bytes)
{
    // Our own temporary name, which opening the recipe clears away when a
    // run is killed meanwhile (QSaveFile's would stay for good).
    return TextCodec::writeBytes(path, bytes);
}

QString NameOf(const QString &selection)
{
    return TrimControl(selection);
}

bool IsLinkable(const QString &selection)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|\r\n\u2028\u2029");
    for (const QChar c : selection)
        if (forbidden.contains(c))
            return false;
    return !NameOf(selection).isEmpty();
}

QString FolderOf(const QString &recipeDir)
{
    const QString found = FindFileNoCase(recipeDir, RecipeFiles::LinkPicFolder);
    return found.isEmpty() ? JoinPath(recipeDir, RecipeFiles::LinkPicFolder) : found;
}

bool FolderExists(const QString &recipeDir)
{
    return !recipeDir.isEmpty() && QFileInfo(FolderOf(recipeDir)).isDir();
}

QStringList LinkFiles(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.jpg")});
    // A link named ".5cm" is an ordinary file where the links come from, so
    // a leading dot hides nothing here. No QDir::System: sockets, pipes and
    // dangling links are what the system attribute keeps out elsewhere.
    dir.setFilter(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList names = dir.entryList();
    SortRecipeNames(names);
    QStringList paths;
    for (const QString &name : std::as_const(names))
        paths.append(dir.filePath(name));
    return paths;
}

QString NameOfFile(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    return file.left(file.size() - 4);
}

TMarks FindMarks(QStringView text, const QString &name)
{
    TMarks marks;
    if (name.isEmpty())
        return marks;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        marks.append({name, int(at), int(at + name.size())});
        from = at + name.size();
    }
    return marks;
}

bool Contains(const TMark &mark, int index, int paneTag)
{
    const int p = index + 1;
    if (paneTag == 1)
        return mark.FromPos <= p && p <= mark.ToPos;
    return mark.FromPos < p && p < mark.ToPos;
}

bool RemoveLink(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return false;
}

void RemoveFolderIfEmpty(const QString &folder)
{
    if (LinkFiles(folder).isEmpty())
        QDir().rmdir(folder);
}

void RemoveAll(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : entries)
        RemoveLink(dir.filePath(name));
    QDir().rmdir(folder);
}

} // namespace LinkStore
