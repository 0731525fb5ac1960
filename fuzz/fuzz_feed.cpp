// A downloaded feed: RSS 1.0, 0.91 and 2.0 in any character set.
#include "fuzztarget.h"

#include "feeds/feedparse.h"
#include "feeds/xmltext.h"

#include <QDomDocument>

UL_FUZZ_TARGET(feed)
{
    QByteArray bytes = FuzzBytes(data, size);
    // The first byte picks the character set the server would have named.
    static const char *const charsets[] = {"", "UTF-8", "Shift_JIS", "EUC-JP", "ISO-8859-1", "x-unknown"};
    QString charset;
    if (!bytes.isEmpty()) {
        charset = QString::fromLatin1(charsets[uchar(bytes.at(0)) % std::size(charsets)]);
        bytes.remove(0, 1);
    }
    QString text;
    QString error;
    QDomDocument doc;
    if (!DecodeXmlBytes(bytes, charset, &text, &error) || !ParseXmlText(text, &doc, &error))
        return 0;
    const TFeedArticles articles = ReadFeedArticles(doc);
    for (const TNewsItem &item : articles.items) {
        CleanDescription(item.Description);
        ArticleDateText(item.TimeStamp);
        IsWebAddress(item.Link);
    }
    return 0;
}
