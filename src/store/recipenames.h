#pragma once

#include "store/cookitem.h"

#include <QString>

// A recipe name is the name of a folder directly under "Cook"; whatever the
// user types must keep it there and keep it visible to the scan.
enum class RecipeNameProblem {
    None,
    Empty,
    BadCharacter, // a separator, a control character or line break, or a
                  // leading "." ("." and ".." too)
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

// The warning given when a name is taken ("既に存在する料理名です。").
QString RecipeNameTakenWarning();

// Why the recipe `oldName` of `cookDir` cannot take the name `newName`: the
// warning to show, or empty when it can. Refused are names CheckRecipeName
// refuses and names of another entry (by the same rule as RecipeNameTaken; a
// change of letter case of the same entry is allowed); the old name must be
// a plain entry of the folder.
QString RecipeRenameProblem(const QString &cookDir, const TCookItems &items, const QString &oldName,
                            const QString &newName);

// Moves the recipe `oldName` to `newName` inside `cookDir`. False, touching
// nothing, when RecipeRenameProblem refuses, when the names are the same
// (with no reason given) or when the move fails (with the system's reason).
bool RenameRecipeFolder(const QString &cookDir, const TCookItems &items, const QString &oldName,
                        const QString &newName, QString *error = nullptr);
