/*
 * Moves recipe attributes between a TStatusFile and the TRecipeAttributes that the dialog and the
 * wizard edit. ReadRecipeAttributes fills them from a file, WriteDialogAttributes updates an
 * existing file in place, and WizardStatus builds a fresh one. Both writers share setTexts for the
 * five plain texts and store the user icon's file name through UserIconFileName.
 */
#include "store/recipeattributes.h"

#include "store/recipeicons.h"
#include "store/statusfile.h"

namespace {

// Kept as one block because both writers put these five keys in this order, right after Icon.
void setTexts(TStatusFile &s, const TRecipeAttributes &a)
{
    s.setValue(TStatusFile::KindKey, a.Kind);
    s.setValue(TStatusFile::AmountKey, a.Amount);
    s.setValue(TStatusFile::CalorieKey, a.Calorie);
    s.setValue(TStatusFile::PriceKey, a.Price);
    s.setValue(TStatusFile::WorkTimeKey, a.WorkTime);
}

} // namespace

TRecipeAttributes ReadRecipeAttributes(const TStatusFile &status, const TIconTables &icons)
{
    TRecipeAttributes a;
    a.Icon = QString::number(ResolveIconIndex(status, icons));
    a.Kind = status.value(TStatusFile::KindKey);
    a.Amount = status.value(TStatusFile::AmountKey);
    a.Calorie = status.value(TStatusFile::CalorieKey);
    a.Price = status.value(TStatusFile::PriceKey);
    a.WorkTime = status.value(TStatusFile::WorkTimeKey);
    a.Group = status.value(TStatusFile::GroupKey);
    a.Salt = status.value(TStatusFile::SaltKey);
    // The -1 passed here is what a missing rating becomes.
    a.NiceValue = status.intValue(TStatusFile::NiceValueKey, -1);
    a.DifficultValue = status.intValue(TStatusFile::DifficultValueKey, -1);
    return a;
}

void WriteDialogAttributes(TStatusFile &s, const TRecipeAttributes &a, const TIconTables &icons,
                           const QString &today)
{
    s.setValue(TStatusFile::IconKey, a.Icon);
    setTexts(s, a);
    s.setValue(TStatusFile::GroupKey, a.Group);
    s.setValue(TStatusFile::SaltKey, a.Salt);
    s.setValue(TStatusFile::NiceValueKey, QString::number(a.NiceValue));
    s.setValue(TStatusFile::DifficultValueKey, QString::number(a.DifficultValue));
    // An existing non-empty Date is kept, so saving from the dialog again never moves a recipe's
    // date.
    if (s.value(TStatusFile::DateKey).isEmpty())
        s.setValue(TStatusFile::DateKey, today);
    s.setValue(TStatusFile::ImageFileNameKey, UserIconFileName(a.Icon, icons));
}

TStatusFile WizardStatus(const TRecipeAttributes &a, const TIconTables &icons, const QString &today)
{
    TStatusFile s;
    s.setValue(TStatusFile::IconKey, a.Icon);
    setTexts(s, a);
    // Date goes between WorkTime and Group here, unlike in the dialog. On a fresh file the order
    // of these calls is the order of the keys.
    s.setValue(TStatusFile::DateKey, today);
    s.setValue(TStatusFile::GroupKey, a.Group);
    s.setValue(TStatusFile::SaltKey, a.Salt);
    s.setValue(TStatusFile::NiceValueKey, QString::number(a.NiceValue));
    s.setValue(TStatusFile::DifficultValueKey, QString::number(a.DifficultValue));
    s.setValue(TStatusFile::ImageFileNameKey, UserIconFileName(a.Icon, icons));
    return s;
}
