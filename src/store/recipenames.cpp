#include "store/recipenames.h"

#include "store/recipefiles.h"

#include <QDir>
#include <QFileInfo>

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

bool RecipeNameTaken(const QString &cookDir, const QString &name)
{
    const QString exact = JoinPath(cookDir, name);
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return true;
    return !FindFileNoCase(cookDir, name).isEmpty();
}

bool RenameRecipeFolder(const QString &cookDir, const QString &oldName, const QString &newName)
{
    if (CheckRecipeName(newName) != RecipeNameProblem::None)
        return false;
    // The old name comes from the folder listing: one plain entry name.
    if (oldName.isEmpty() || oldName == QLatin1String(".") || oldName == QLatin1String("..")
        || oldName.contains(QLatin1Char('/')))
        return false;
    if (newName == oldName)
        return false;
    const QString from = JoinPath(cookDir, oldName);
    const QString to = JoinPath(cookDir, newName);
    const QFileInfo source(from);
    if (!source.exists() && !source.isSymLink())
        return false;
    // Only the entry itself may answer to the new name (a change of case).
    const QString other = FindFileNoCase(cookDir, newName);
    if (!other.isEmpty() && QFileInfo(other).fileName() != oldName)
        return false;
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return false;
    return QDir(cookDir).rename(oldName, newName);
}
