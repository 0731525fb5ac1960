#pragma once

#include <QString>
#include <functional>

// Deleting a recipe: what is inside its folder goes first, entry by entry
// (sub-folders to the trash, files for good), then the folder itself.

enum class RecipeDeleteResult {
    Done,         // every entry is gone (the folder itself may have stayed)
    FolderFailed, // a sub-folder is still there; `failedName` names it
    FileFailed,   // a file or link could not be deleted; `failedName` names it
};

// Removes a sub-folder of a recipe: true when it is gone.
using RemoveFolderFunction = std::function<bool(const QString &path)>;

// Works only inside `recipeDir`: links are removed as links and never
// followed, and a recipe that is itself a link loses only that link.
// Hidden entries (a leading ".") are left alone, so such a folder stays;
// only the temporary files of an interrupted save are removed with it.
// Stops at the first entry that will not go.
RecipeDeleteResult DeleteRecipeFolder(const QString &recipeDir, QString *failedName,
                                      const RemoveFolderFunction &removeFolder);

// The freedesktop trash when this user has one, else a plain delete. True
// when the folder is gone from its place.
bool MoveFolderToTrash(const QString &path);

// Deletes a folder with everything in it; links inside are removed, never
// followed. Refuses a path that is a link itself.
bool RemoveFolderTree(const QString &path);
