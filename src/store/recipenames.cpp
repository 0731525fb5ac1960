#include "store/recipenames.h"

#include "store/catalogue.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// The entry itself, a link (even a broken one) or anything else of that name.
bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

RecipeNameProblem CheckRecipeName(QStringView name)
{
    if (name.isEmpty())
        return RecipeNameProblem::Empty;
    // A leading "." would hide the folder from every later scan.
    if (name.startsWith(u'.'))
        return RecipeNameProblem::BadCharacter;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            return RecipeNameProblem::BadCharacter;
    if (name.toUtf8().size() > MaxRecipeNameBytes)
        return RecipeNameProblem::TooLong;
    return RecipeNameProblem::None;
}

QString RecipeNameWarning(RecipeNameProblem problem)
{
    switch (problem) {
    case RecipeNameProblem::Empty: return QStringLiteral("料理名称を入力してください。");
    case RecipeNameProblem::BadCharacter: return QStringLiteral("料理名に使用できない文字が含まれています。");
    case RecipeNameProblem::TooLong: return QStringLiteral("料理名が長すぎます。");
    case RecipeNameProblem::None: break;
    }
    return QString();
}

bool RecipeNameTaken(const QString &cookDir, const TCookItems &items, const QString &name)
{
    return FindCatalogueNameNoCase(items, name) >= 0 || entryExists(JoinPath(cookDir, name));
}

bool RenameRecipeFolder(const QString &cookDir, const TCookItems &items, const QString &oldName,
                        const QString &newName)
{
    if (CheckRecipeName(newName) != RecipeNameProblem::None)
        return false;
    // The old name comes from the folder listing: one plain entry name.
    if (oldName.isEmpty() || oldName == QLatin1String(".") || oldName == QLatin1String("..")
        || oldName.contains(QLatin1Char('/')))
        return false;
    if (newName == oldName)
        return false;
    if (!entryExists(JoinPath(cookDir, oldName)))
        return false;
    // Only the entry itself may answer to the new name (a change of case).
    if (FindCatalogueNameNoCase(items, newName, FindCatalogueEntry(items, oldName)) >= 0)
        return false;
    if (entryExists(JoinPath(cookDir, newName)))
        return false;
    return QDir(cookDir).rename(oldName, newName);
}
