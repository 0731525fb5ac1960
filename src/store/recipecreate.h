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

// Makes the folder `name` in `cookDir` and writes "材料.txt", "方法.txt",
// "Status.txt", the photo and the comment into it. The folder must be new: when it
// cannot be made (or is there already) nothing is written. When a file
// cannot be written none of them is, the new folder is removed again and
// false comes back with the reason in `error`.
bool CreateRecipeFolder(const QString &cookDir, const QString &name, const TNewRecipeFiles &files,
                        const TStatusFile &status, QString *error);
