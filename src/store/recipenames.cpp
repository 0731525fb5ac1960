#include "store/recipenames.h"

#include "store/catalogue.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\')
            return RecipeNameProblem::BadCharacter;
        // A line break or a tab would split the name in every line-based
        // text that carries it (the sharing replies, lists, the Windows
        // program's files); no control character belongs in a name.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return RecipeNameProblem::BadCharacter;
    }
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

QString RecipeNameTakenWarning()
{
    return QStringLiteral("既に存在する料理名です。");
}

QString RecipeRenameProblem(const QString &cookDir, const TCookItems &items, const QString &oldName,
                            const QString &newName)
{
    const RecipeNameProblem problem = CheckRecipeName(newName);
    if (problem != RecipeNameProblem::None)
        return RecipeNameWarning(problem);
    // The old name comes from the folder listing: one plain entry name.
    const QString oldPath = JoinPath(cookDir, oldName);
    if (oldName.isEmpty() || oldName == QLatin1String(".") || oldName == QLatin1String("..")
        || oldName.contains(QLatin1Char('/')) || !entryExists(oldPath))
        return QStringLiteral("レシピのフォルダが見つかりません。 (%1)").arg(oldPath);
    if (newName == oldName)
        return QString();
    // Only the entry itself may answer to the new name (a change of case).
    if (FindCatalogueNameNoCase(items, newName, FindCatalogueEntry(items, oldName)) >= 0
        || entryExists(JoinPath(cookDir, newName)))
        return RecipeNameTakenWarning();
    return QString();
}

bool RenameRecipeFolder(const QString &cookDir, const TCookItems &items, const QString &oldName,
                        const QString &newName, QString *error)
{
    const QString problem = RecipeRenameProblem(cookDir, items, oldName, newName);
    if (error)
        *error = problem;
    if (!problem.isEmpty() || newName == oldName)
        return false;
    const QString to = JoinPath(cookDir, newName);
    const int code = MoveEntryNoReplace(JoinPath(cookDir, oldName), to);
    if (code != 0 && error) {
        *error = code == EEXIST ? RecipeNameTakenWarning()
                                : qt_error_string(code) + QLatin1String(" (") + to + QLatin1Char(')');
    }
    return code == 0;
}
