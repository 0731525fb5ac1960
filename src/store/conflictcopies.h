#pragma once

#include <QList>
#include <QString>

// Conflict copies that file-sync tools leave beside a file both machines
// changed: "材料.sync-conflict-20261213-101500-ABCD.txt" (Syncthing),
// "材料 (conflicted copy 2026-12-13).txt" (Nextcloud, ownCloud, Dropbox:
// any text in the brackets that says "conflicted copy"),
// "材料_conflict-20261213-101500.txt" (older ownCloud clients).
struct TConflictCopy {
    QString fixedName; // the recipe file it stands beside ("材料.txt")
    QString copyName;  // the sync tool's copy, as named on disk
};

// The fixed recipe file `fileName` is a conflict copy of, or empty.
QString ConflictCopyOf(const QString &fileName);

// The conflict copies in a recipe folder, in name order.
QList<TConflictCopy> FindConflictCopies(const QString &recipeDir);

// Moves a file or folder to the desktop's trash. The trash lives in the
// user's data folder, which is made first: without it Qt would make a
// trash in the current folder and call that success.
bool MoveToTrash(const QString &path, QString *error);

// Settles one conflict: with `keepCopy` the copy's content takes the fixed
// name and the file it replaces goes to the trash; without it the copy goes
// to the trash. The fixed name holds a whole file at every moment.
bool ResolveConflictCopy(const QString &recipeDir, const TConflictCopy &copy, bool keepCopy,
                         QString *error);
