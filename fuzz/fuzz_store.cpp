// "RSS.dat" and "Bookmark.dat", the feed and bookmark trees.
#include "fuzztarget.h"

#include "base/textcodec.h"
#include "feeds/feedstore.h"

UL_FUZZ_TARGET(store)
{
    const QByteArray bytes = FuzzBytes(data, size);
    QString error;
    bool hasTop = false;
    TRSSNode rss;
    // The round trip runs only for a parse that also reports a top node.
    if (ParseRSSStore(bytes, &rss, &hasTop, &error) && hasTop) {
        // Written and read again: the same tree.
        const QString text = RSSStoreText(rss);
        TRSSNode again;
        bool againTop = false;
        // The text is encoded to code page 932, because the parser takes bytes.
        FUZZ_CHECK(ParseRSSStore(TextCodec::encodeCp932(text), &again, &againTop, &error));
        FUZZ_CHECK(againTop);
        // Characters that code page 932 cannot hold change on the way, so exact text is required
        // only when the text survives that round trip.
        if (TextCodec::decodeCp932(TextCodec::encodeCp932(text)) == text)
            FUZZ_CHECK(RSSStoreText(again) == text);
    }
    TBookMarkNode bookmarks;
    // The same bytes are tried as a bookmark tree, with the same checks.
    if (ParseBookmarkStore(bytes, &bookmarks, &hasTop, &error) && hasTop) {
        const QString text = BookmarkStoreText(bookmarks);
        TBookMarkNode again;
        bool againTop = false;
        FUZZ_CHECK(ParseBookmarkStore(TextCodec::encodeCp932(text), &again, &againTop, &error));
        FUZZ_CHECK(againTop);
        if (TextCodec::decodeCp932(TextCodec::encodeCp932(text)) == text)
            FUZZ_CHECK(BookmarkStoreText(again) == text);
    }
    return 0;
}
