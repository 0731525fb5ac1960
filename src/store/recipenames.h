#pragma once

#include "store/cookitem.h"

#include <QString>

// A recipe name is the name of a folder directly under "Cook"; whatever the
// user types must keep it there and keep it visible to the scan.
enum class RecipeNameProblem {
    None,
    Empty,
    BadCharacter, // a separator, a NUL, or a leading "." ("." and ".." too)
    TooLong,      // more than the file system holds in one name
};

// The longest name the file system takes, in bytes of its UTF-8 form.
constexpr int MaxRecipeNameBytes = 255;

RecipeNameProblem CheckRecipeName(QStringView name);
// The warning shown for a problem (empty for None).
QString RecipeNameWarning(RecipeNameProblem problem);

// Whether "Cook" already holds an entry of that name, compared without
// regard to case as the recipe names of a collection always were: the
// catalogue `items` answers for every spelling, one look at the disk for the
// exact name (an entry made since the last scan, a hidden one).
bool RecipeNameTaken(const QString &cookDir, const TCookItems &items, const QString &name);

// Moves the recipe `oldName` to `newName` inside `cookDir`. False, touching
// nothing, when the new name is not a valid recipe name, names another
// entry (by the same rule as RecipeNameTaken; a change of letter case of the
// same entry is allowed) or the move fails.
bool RenameRecipeFolder(const QString &cookDir, const TCookItems &items, const QString &oldName,
                        const QString &newName);
