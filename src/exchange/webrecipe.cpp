/*
 * Turns a TWebRecipe into what a new recipe needs: its status entries, its list item and its
 * folder on disk. CreateWebRecipe makes the folder first through CreateRecipeFolder, handing it
 * WebRecipeStatus's entries, and fills the item only after that succeeds, so a failed call leaves
 * *item as it was. Amount and work time are flattened to one line in both the status and the item.
 * The ingredient and method texts pass through TextCodec's split and join before they are stored.
 */
#include "exchange/webrecipe.h"

#include "base/textcodec.h"
#include "store/recipecreate.h"
#include "store/statusfile.h"

namespace {

// CR and LF each become one space, so "2\r\n人分" comes back as "2  人分" with two spaces.
QString singleLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Splits the editor's text into lines and joins them again, so the stored text always has the line
// form that TextCodec::joinLines writes.
QString fileText(const QString &editorText)
{
    return TextCodec::joinLines(TextCodec::splitLines(editorText));
}

} // namespace

TStatusFile WebRecipeStatus(const TWebRecipe &recipe, const QString &today)
{
    TStatusFile status;
    status.setValue(TStatusFile::AmountKey, singleLine(recipe.amount));
    status.setValue(TStatusFile::WorkTimeKey, singleLine(recipe.workTime));
    status.setValue(TStatusFile::DateKey, today);
    return status;
}

TCookItem WebRecipeItem(const TWebRecipe &recipe, const QString &today)
{
    TCookItem item;
    item.ImageIndex = -1;
    item.Caption = recipe.name;
    item.Amount = singleLine(recipe.amount);
    item.WorkTime = singleLine(recipe.workTime);
    item.SaveDate = today;
    // An empty photoJpeg means the recipe has no photo.
    item.ExistStr = recipe.photoJpeg.isEmpty() ? QStringLiteral("×") : QStringLiteral("○");
    item.NiceValue = -1;
    item.DifficultValue = -1;
    item.Zairyo = fileText(recipe.ingredients);
    item.Visible = true;
    return item;
}

bool CreateWebRecipe(const QString &cookDir, const TWebRecipe &recipe, const QString &today, TCookItem *item,
                     QString *error)
{
    TNewRecipeFiles files;
    files.ingredients = fileText(recipe.ingredients);
    files.method = fileText(recipe.method);
    files.photoJpeg = recipe.photoJpeg;
    if (!CreateRecipeFolder(cookDir, recipe.name, files, WebRecipeStatus(recipe, today), error))
        return false;
    *item = WebRecipeItem(recipe, today);
    return true;
}
