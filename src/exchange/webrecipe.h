#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QString>

class TStatusFile;

// A recipe as the web import registers it.
struct TWebRecipe {
    QString name;
    QString amount;
    QString workTime;
    QString ingredients; // as the editor holds them
    QString method;
    QByteArray photoJpeg; // empty: no photo
};

// "Status.txt": "Amount", "WorkTime" and "Date", empty ones left out.
TStatusFile WebRecipeStatus(const TWebRecipe &recipe, const QString &today);
TCookItem WebRecipeItem(const TWebRecipe &recipe, const QString &today);
// Makes the recipe folder (the name must have passed ImportNameProblem);
// false with the reason when nothing could be made.
bool CreateWebRecipe(const QString &cookDir, const TWebRecipe &recipe, const QString &today, TCookItem *item,
                     QString *error);
