#pragma once

#include "recipe/marks.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Picture links on disk: one "<name>.jpg" per link in the recipe's
// "LinkPic" folder, and where their names stand in a pane's text.
namespace LinkStore {

// The name a selection links under: the selection without characters up
// to U+0020 at either end (a full-width blank stays).
QString NameOf(const QString &selection);
// A selection can be linked when its name is not empty and it holds no
// character a file name cannot carry and no line break.
bool IsLinkable(const QString &selection);

// The recipe's "LinkPic" folder as it is spelt on disk, or the usual
// spelling when there is none yet; `recipeDir` ends with a separator.
QString FolderOf(const QString &recipeDir);
bool FolderExists(const QString &recipeDir);

// Full paths of the "*.jpg" entries of the folder (no sockets, pipes or
// dangling links), in ascending name order.
QStringList LinkFiles(const QString &folder);
// The link name of such a file: its file name without ".jpg".
QString NameOfFile(const QString &path);

// Every occurrence of name in text (letters compared without case),
// searching on after each one, so occurrences never overlap.
TMarks FindMarks(QStringView text, const QString &name);

// Whether the character at `index` (0-based) lies on the mark. In the
// ingredients pane (tag 1) the character before the mark counts too; in
// the method pane (tag 2) the last character of the mark does not.
bool Contains(const TMark &mark, int index, int paneTag);

// Writes a link's picture, whole or not at all.
bool WritePicture(const QString &path, const QByteArray &bytes);

// Deletes one link file (a link to a folder is removed as a link).
bool RemoveLink(const QString &path);
// Removes the folder when no "*.jpg" is left in it.
void RemoveFolderIfEmpty(const QString &folder);
// Deletes every entry of the folder and then the folder; failures are
// passed over.
void RemoveAll(const QString &folder);

} // namespace LinkStore
