#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TStatusFile;

// Everything a new recipe folder starts with. The texts are as an editor
// holds them ("\n" line ends); an empty photo writes no "写真.jpg".
struct TNewRecipeFiles {
    QString ingredients;
    QString method;
    QByteArray photoJpeg;
    // "コメント.txt", written only when set (an empty text gives an empty file).
    std::optional<QString> comment;
};

// Makes the recipe `name` in `cookDir` with "材料.txt", "方法.txt",
// "Status.txt", the photo and the comment. The files are written into a
// hidden staging folder (".ul-new-XXXXXX") that is renamed to the recipe's
// name only once all of them are complete, so the recipe either appears
// whole or not at all, also when the run is killed meanwhile. The name must
// pass CheckRecipeName and be free: an existing entry of that name is never
// written into or replaced. False, leaving nothing behind, with the reason
// in `error`.
bool CreateRecipeFolder(const QString &cookDir, const QString &name, const TNewRecipeFiles &files,
                        const TStatusFile &status, QString *error);

// Whether `name` is a staging folder's name: the prefix and six letters or digits.
bool IsStagingFolderName(QStringView name);

// Removes the staging folders a killed run left in `cookDir` (at start-up,
// before the scan): only folders named like ours, and in them only the
// files a creation writes; a folder holding anything else stays.
void RemoveAbandonedRecipeFolders(const QString &cookDir);
