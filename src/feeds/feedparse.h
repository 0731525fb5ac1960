#pragma once

#include "feeds/feedstore.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QDomDocument;

// The description cleanup. CutBetweenTags keeps what lies between the first
// start tag and the first end tag (with the start tag's remainder, which
// CutAfterTag then removes); without a start tag it keeps what lies before
// the end tag. CutAfterTag drops everything up to the first tag end.
QString CutBetweenTags(const QString &Text, const QString &StartTag, const QString &EndTag);
QString CutAfterTag(const QString &Text, const QString &Tag);
// The text of an article's description: the first paragraph when there is
// one, without its markup, trimmed. Only real tags go (a tag name right
// after "<" or "</", and comments); text in angle quotes such as "<注目>"
// or "<<特価>>" stays, and so do the line breaks ("<br>", "<br />"), which
// the article view turns into new lines.
QString CleanDescription(const QString &Description);

enum class TFeedDialect { Unknown, Rss10, Rss091, Rss20 };

struct TFeedArticles {
    TFeedDialect dialect = TFeedDialect::Unknown;
    QList<TNewsItem> items;
};

// The articles of a parsed feed in RSS 1.0, 0.91 or 2.0, in feed order.
TFeedArticles ReadFeedArticles(const QDomDocument &doc);

// The site's time of the last fetch as the tree stores it: year/month/day,
// a blank and the time; at midnight the date alone.
QString FormatLastUpDate(const QDateTime &when);
// An article's date as the list shows it: the feed's date (RFC 822 as in
// "pubDate", ISO 8601 as in "dc:date") in the computer's local time as
// "2026/12/13 09:30", a date alone as "2026/12/13"; any other text as it is.
QString ArticleDateText(const QString &TimeStamp);
// Reads that text back as a local date and time; invalid when it is no date.
QDateTime ParseLastUpDate(const QString &text);
// True when the site's articles are older than 0.00348 days (or were never
// fetched, or their time cannot be read). A time in the future is fresh.
bool NeedsFetch(const QString &LastUpDate, const QDateTime &now);

// The address test of the bookmark dialog: one of "http:", "https:",
// "ftp:" or "www." anywhere, in exactly this case.
bool ContainsURL(const QString &Text);
// True for an absolute http or https address, the only kind an article's
// link may be opened with.
bool IsWebAddress(const QString &Text);
// The message for a failed attempt to open an address, by the shell's code.
QString ShellErrorMessage(int code);
