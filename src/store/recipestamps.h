#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the fixed files of a recipe folder were when the recipe was opened,
// so that a save can tell whether another program wrote them since.
struct TFileStamp {
    QString name;      // the fixed name ("材料.txt", ...)
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    QByteArray hash;   // of the content; empty above the hashing bound
};

struct TRecipeStamps {
    QString dir;       // the folder they were taken of; empty: none taken
    QList<TFileStamp> files;
    bool isValid() const { return !dir.isEmpty(); }
};

// The state of the fixed files of `recipeDir` now.
TRecipeStamps TakeRecipeStamps(const QString &recipeDir);

// The fixed files whose state differs from `stamps`: size and modification
// time first; where those differ, the content decides (a file touched or
// written back unchanged is no change). Empty when nothing changed.
QStringList ChangedRecipeFiles(const TRecipeStamps &stamps);
