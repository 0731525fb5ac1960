#pragma once

#include "base/xmlbounds.h"

#include <QString>

class QByteArray;
class QDomDocument;

// Turns the bytes of an XML file into text. A byte-order mark wins, then
// the encoding the declaration names, then the fallback (an HTTP charset or
// the encoding a file of ours has without a declaration). Shift_JIS and its
// aliases read as Windows code page 932. False for an encoding this program
// cannot read.
bool DecodeXmlBytes(const QByteArray &bytes, const QString &fallbackCharset, QString *text, QString *error);

// The encoding named by the XML declaration at the start, or an empty text.
QString DeclaredXmlEncoding(const QByteArray &bytes);

// What a feed may hold: a few MB in one text, the download's limit in all.
inline constexpr TXmlBounds FeedXmlBounds{qint64(1) << 20, qint64(32) << 20, 256};
// "RSS.dat" and "Bookmark.dat": the articles of every site, coded (a "<"
// takes five characters), so more than a feed.
inline constexpr TXmlBounds StoreXmlBounds{qint64(8) << 20, qint64(128) << 20, 256};

// Parses decoded text without namespace processing, so that prefixed names
// such as "dc:date" and the "xmlns" attribute read as written. A document
// beyond the bounds is refused before it is built; the message says which
// bound, or names the line and column of the first fault.
bool ParseXmlText(const QString &text, QDomDocument *doc, QString *error,
                  const TXmlBounds &bounds = FeedXmlBounds);
