#pragma once

#include "store/cookitem.h"

#include <QString>

class TStatusFile;

// What the attribute dialog and the new-recipe wizard edit: the icon, the
// texts and the two star ratings of a recipe.
struct TRecipeAttributes {
    QString Icon = QStringLiteral("-1"); // chosen icon index as decimal text, "-1" for none
    QString Kind;
    QString Amount;
    QString Calorie;
    QString Price;
    QString WorkTime;
    QString Group;
    QString Salt;
    int NiceValue = 0;      // lit stars; -1 when a file never rated the recipe
    int DifficultValue = 0;
};

// The attributes as a "Status.txt" gives them to the dialog: the resolved
// icon ("-1" when none), the texts, the ratings (-1 when missing or no number).
TRecipeAttributes ReadRecipeAttributes(const TStatusFile &status, const TIconTables &icons);

// The attribute dialog's update of an existing (or empty) "Status.txt":
// "Icon", "Kind", "Amount", "Calorie", "Price", "WorkTime", "Group", "Salt",
// "NiceValue", "DifficultValue" in place or appended in this order, "Date"
// only when the file has no non-empty one, then "ImageFileName" for a user
// icon (removed for any other). Empty texts remove their keys.
void WriteDialogAttributes(TStatusFile &status, const TRecipeAttributes &a, const TIconTables &icons,
                           const QString &today);

// "Status.txt" of a recipe made by the wizard, keys in the order the wizard
// writes them: "Icon", "Kind", "Amount", "Calorie", "Price", "WorkTime",
// "Date", "Group", "Salt", "NiceValue", "DifficultValue", "ImageFileName".
TStatusFile WizardStatus(const TRecipeAttributes &a, const TIconTables &icons, const QString &today);
