#pragma once

#include "store/recipefolderreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The fixed names inside a recipe folder and the small file-system helpers
// every reader of a recipe folder shares. Recipe folders come from Windows
// machines, where names are matched without regard to case, so each fixed
// name is tried exactly first and then looked up without case.
namespace RecipeFiles {

inline const QString IngredientsFile = QStringLiteral("材料.txt");
inline const QString MethodFile = QStringLiteral("方法.txt");
inline const QString CommentFile = QStringLiteral("コメント.txt");
inline const QString StatusFile = QStringLiteral("Status.txt");
inline const QString PhotoFile = QStringLiteral("写真.jpg");
inline const QString PhotoBaseName = QStringLiteral("写真");
inline const QString MemoFile = QStringLiteral("手書きメモ.bmp");
inline const QString LinkPicFolder = QStringLiteral("LinkPic");

} // namespace RecipeFiles

// dir + "/" + name; a dir that already ends with a separator (the open
// recipe's path does) gets none added.
QString JoinPath(const QString &dir, const QString &name);

// Renames `from` to `to` unless `to` exists (an empty folder of that name
// would be replaced by a plain rename). 0, or the errno of the failure
// (EEXIST when `to` is there).
int MoveEntryNoReplace(const QString &from, const QString &to);

// Names equal when upper-cased code unit by code unit, the way NTFS matches them.
bool SameNameNoCase(QStringView a, QStringView b);

// Path of the entry (file or folder) in `dir` whose name equals `name`
// without regard to case; empty when there is none. The exact name is tried
// first with one stat; only when it is missing is the folder listed.
QString FindFileNoCase(const QString &dir, const QString &name);

// On Linux a leading "." is what the hidden attribute is elsewhere.
bool IsHiddenEntry(QStringView name);

// Ascending order the way an NTFS listing returns names: upper-cased code
// unit by code unit (so "_" follows "Z" and "a" equals "A"); names equal
// without case are ordered by their exact code units so the order is stable.
bool RecipeNameLess(const QString &a, const QString &b);
void SortRecipeNames(QStringList &names);

// Base names of the "*.jpg" files (extension in any case) directly in the
// recipe folder, in listing order, with "写真" moved to the front when it is
// there. Empty when the folder cannot be listed.
QStringList PhotoNames(const QString &recipeDir);

// Path of the photo `baseName` (a name PhotoNames gave) with its
// extension in whatever case it has on disk.
QString PhotoPath(const QString &recipeDir, const QString &baseName);

// Today as "yyyy/MM/dd", the form the "Date" key holds.
QString TodayShortDate();

// Drops characters of code 0 to 32 at both ends (a full-width blank stays).
QString TrimControl(QStringView text);

// Reads a fixed-name file of a recipe folder (TRecipeFolderReader): the
// exact name first, the name without case only when the exact one is not
// there. Missing when neither exists (also when `recipeDir` is a plain
// file); Failed, with `error` set, when the file exists but cannot be read;
// NotRegular for a folder, FIFO or device of that name; TooLarge above
// `maxBytes`.
RecipeFileRead ReadRecipeFile(const QString &recipeDir, const QString &fileName,
                              QByteArray *bytes, QString *error = nullptr,
                              qint64 maxBytes = MaxRecipeTextBytes);
