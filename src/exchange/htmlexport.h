#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The two web-page exports: one recipe as "index.html" with its photo, and
// the listed recipes as small linked pages for a handheld's browser. Pages
// are lists of lines, written with CR LF in code page 932; the recipe's
// texts are HTML-escaped and the pages say which character set they use.

// The folder name of an export started at `time`: "YYYYMMDDHHNNSS".
QString ExportFolderStamp(const QDateTime &time);

// A recipe text for a page cell: every line followed by "<br>", then one
// CR LF; with `wrapDigits` each ASCII digit in the red font element. An
// empty list gives an empty text.
QString PrepareHtmlText(const QStringList &lines, bool wrapDigits);

// The lines of a recipe text file of the folder; a missing file gives none.
// False with the reason when the file is there but cannot be read.
bool ReadRecipeLines(const QString &recipeDir, const QString &fileName, QStringList *lines, QString *error);

// The single-recipe page. `imageName` is the photo's name beside the page,
// or empty without a photo; the photo is shown at PhotoWidth pixels, so a
// camera's picture leaves the ingredients their room.
constexpr int PhotoWidth = 320;
QStringList RecipeHtmlLines(const QString &name, const QString &ingredients, const QString &method,
                            const QString &comment, const QString &imageName);

// Writes the page and photo of the recipe in `recipeDir` into the folder
// named by `time` under `targetDir`. False with the text of the error box;
// a photo that cannot be copied fails the export as the page does, and a
// failed export takes away the folder it made.
bool ExportRecipeHtml(const QString &recipeDir, const QString &name, const QString &targetDir,
                      const QDateTime &time, QString *error);

// Handheld pages.
struct THandheldRow {
    QString Caption;
    QString Kind;
    QString Amount;
    QString recipeDir;
};

QString HandheldPageName(int row); // "%.4d"
// The thumbnail of a W × H photo: 100 pixels on the longer side.
QSize ThumbnailSize(QSize photo);
// That thumbnail of a photo file, read scaled where the format allows;
// null with the reader's message when it cannot be read.
QImage ReadHandheldThumbnail(const QString &photoPath, QString *error = nullptr);
QStringList HandheldIndexHead();
QStringList HandheldIndexRow(int row, const THandheldRow &recipe);
QStringList HandheldIndexTail();
QStringList HandheldRecipeLines(int row, int rowCount, const QString &name, const QString &ingredients,
                                const QString &method, const QString &comment, bool hasThumbnail);

// Writes the handheld pages into "PSP_COOK_" + stamp under `targetDir`;
// `progress` is called with the row for every odd row. A row whose recipe
// folder is gone gets its page with the name alone. False with the text of
// the error box; the pages written before stay.
bool ExportHandheldHtml(const QList<THandheldRow> &rows, const QString &targetDir, const QDateTime &time,
                        const std::function<void(int)> &progress, QString *error);
