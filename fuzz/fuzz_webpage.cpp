// A recipe web page: the site's markers and schema.org JSON-LD.
#include "fuzztarget.h"

#include "base/textcodec.h"
#include "exchange/recipepage.h"

UL_FUZZ_TARGET(webpage)
{
    QByteArray bytes = FuzzBytes(data, size);
    // The first byte picks the Content-Type, from none at all to HTML with or without a charset;
    // byte 7 gives 7 % 5 = 2, Shift_JIS.
    static const char *const types[] = {"", "text/html; charset=UTF-8", "text/html; charset=Shift_JIS",
                                        "text/html; charset=EUC-JP", "text/html"};
    QByteArray contentType;
    if (!bytes.isEmpty()) {
        contentType = types[uchar(bytes.at(0)) % std::size(types)];
        bytes.remove(0, 1);
    }
    const QString html = DecodeWebPage(bytes, contentType);
    const TRecipePage page = ParseRecipePage(TextCodec::splitLines(html));
    page.SourceSummary();
    TRecipePage json;
    // The JSON-LD reader gets the same decoded page.
    ReadRecipeJsonLd(html, &json);
    // DurationText sees at most the page's first 64 characters.
    DurationText(html.left(64));
    return 0;
}
