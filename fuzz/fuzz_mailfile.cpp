// A ".ulr" recipe file.
#include "fuzztarget.h"

#include "base/base64.h"
#include "exchange/mailfile.h"

namespace {

bool sameRecipe(const TMailRecipe &a, const TMailRecipe &b)
{
    return a.Icon == b.Icon && a.Kind == b.Kind && a.Amount == b.Amount && a.Calorie == b.Calorie
           && a.Price == b.Price && a.WorkTime == b.WorkTime && a.Date == b.Date
           && a.Group == b.Group && a.Salt == b.Salt && a.Material == b.Material
           && a.Method == b.Method && a.Comment == b.Comment && a.Picture == b.Picture;
}

} // namespace

UL_FUZZ_TARGET(mailfile)
{
    TMailRecipe recipe;
    QString error;
    if (!ParseMailFile(FuzzBytes(data, size), &recipe, &error))
        return 0;
    const QByteArray photo = Base64Decode(recipe.Picture);
    // The photo goes out as our Base64 of its bytes, as an export writes it.
    recipe.Picture = Base64Encode(photo);
    // A recipe written as a file reads back field for field.
    const QByteArray written = BuildMailFile(recipe);
    TMailRecipe again;
    FUZZ_CHECK(ParseMailFile(written, &again, &error));
    FUZZ_CHECK(BuildMailFile(again) == written);
    FUZZ_CHECK(Base64Decode(again.Picture) == photo);
    return 0;
}
