#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A recipe as schema.org Recipe JSON, the form folder-based recipe servers
// read and write: one folder per recipe with "recipe.json" (UTF-8, pretty
// printed) and its photo "full.jpg".
namespace RecipeJson {

inline const QString JsonFile = QStringLiteral("recipe.json");
inline const QString PhotoFile = QStringLiteral("full.jpg");
// A "recipe.json" larger than this, or nested deeper, is refused unread.
constexpr qint64 MaxJsonBytes = 16 * 1024 * 1024;
constexpr int MaxJsonDepth = 64;

} // namespace RecipeJson

// What travels: the three texts (as the editor holds them, "\n" line
// ends), the attributes that have a place in a Recipe, and the photo.
struct TJsonRecipe {
    QString name;
    QString ingredients;
    QString method;
    QString comment;
    QString kind;     // recipeCategory
    QString group;    // keywords
    QString amount;   // recipeYield
    QString calorie;  // nutrition.calories
    QString workTime; // totalTime
    QString date;     // dateCreated ("yyyy/MM/dd" here)
    QByteArray photoJpeg;
};

// "30分", "1時間30分", "2時間", "1日2時間" (also with full-width digits) as an
// ISO 8601 duration ("PT30M"); empty when the text reads as no time.
QString IsoDuration(const QString &workTime);

// The document for a recipe: "@type" Recipe, "recipeIngredient" one per
// line, "recipeInstructions" a HowToStep per line, "image" "full.jpg" when
// `withPhoto`; empty fields are left out.
QByteArray RecipeJsonDocument(const TJsonRecipe &recipe, bool withPhoto);

// Reads the recipe folder `name` of `cookDir` (texts, "Status.txt", photo).
bool ReadRecipeForJson(const QString &cookDir, const QString &name, TJsonRecipe *recipe, QString *error);

// Writes a new folder in `targetDir` named after the recipe (", (2)", ...
// when the name is taken there) with "recipe.json" and "full.jpg". A
// failure takes away what it made.
bool ExportRecipeJson(const QString &cookDir, const QString &name, const QString &targetDir,
                      QString *madeFolder, QString *error);

// The "recipe.json" files a chosen path stands for: the file itself, the
// one in a chosen recipe folder, or those of the folders in a chosen folder
// (in name order).
QStringList FindRecipeJsonFiles(const QString &path);

// Reads one file (bounded in size and depth) with the Recipe in it (also
// inside "@graph" or a list). The photo is "full.jpg" beside the file, or
// the file "image" names in the same folder; addresses are not fetched.
bool ReadRecipeJsonFile(const QString &path, TJsonRecipe *recipe, QString *error);

// "name (2)", "name (3)", ...: the first that passes ImportNameProblem.
QString FreeImportName(const QString &cookDir, const TCookItems &items, const QString &name);

// Makes the recipe `recipe.name` (it must have passed ImportNameProblem):
// the three texts, "Status.txt" with "Kind", "Amount", "Calorie",
// "WorkTime", "Date" (today when the file has none) and "Group", and the photo.
bool CreateRecipeFromJson(const QString &cookDir, const TJsonRecipe &recipe, const QString &today,
                          QString *error);
