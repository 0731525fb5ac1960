/*
 * Turns feed documents into what the article list shows, and holds small text tests used by the
 * feed and bookmark views. ReadFeedArticles picks the RSS dialect from the root element's
 * attributes and reads each item's date, title, description and link. Each description goes
 * through CleanDescription, which keeps the first paragraph and uses TTagScanner to drop real tags
 * except line breaks. The date helpers turn feed dates into local display text and read back the
 * stored last-fetch time that NeedsFetch compares with now.
 */
#include "feeds/feedparse.h"

#include "store/recipefiles.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QUrl>

// Example: "a<p class=x>b</p>c" with "<p" and "</p>" finds the end at 13 and the start at 1, keeps
// " class=x>b", and CutAfterTag with ">" then leaves "b".
QString CutBetweenTags(const QString &Text, const QString &StartTag, const QString &EndTag)
{
    // The end tag is searched first, so a start tag after it counts as absent and the text before
    // the end tag is kept.
    const qsizetype end = Text.indexOf(EndTag);
    if (end < 0)
        return Text;
    const qsizetype start = Text.indexOf(StartTag);
    if (start < 0 || start > end)
        return Text.left(end);
    const qsizetype from = start + StartTag.size();
    // When the start tag touches the end tag, as in "<p</p>", the result is empty.
    return from < end ? Text.mid(from, end - from) : QString();
}

QString CutAfterTag(const QString &Text, const QString &Tag)
{
    if (Text.isEmpty())
        return Text;
    const qsizetype at = Text.indexOf(Tag);
    // Everything through the first occurrence goes; without the tag the text stays whole.
    return at < 0 ? Text : Text.mid(at + Tag.size());
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    // After the first letter a name may also hold digits, "-" and ":", so "h2" and "xhtml:p" are
    // names.
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':';
}

// Finds the markup of a description: a start or end tag whose name starts
// right after "<" or "</", or a comment. Linear: a comment without an end
// is remembered, so no later one searches the rest again.
class TTagScanner {
public:
    explicit TTagScanner(QStringView text) : m_text(text) {}

    // The end (one past ">") of the tag starting at `at`, or -1 when the
    // "<" there is text. `name` gets the tag's name, lower case.
    qsizetype tagEnd(qsizetype at, QString *name = nullptr)
    {
        const qsizetype n = m_text.size();
        // A comment runs through the first "-->" after its "<!--": for "<!-- x -->" at 0 the
        // search starts at 4, finds 7 and returns 10. Without an end it is text.
        if (m_text.sliced(at).startsWith(u"<!--")) {
            const qsizetype end = commentEnd(at + 4);
            if (end < 0)
                return -1;
            if (name)
                name->clear();
            return end + 3;
        }
        // An optional "/" marks an end tag; the name must begin with an ASCII letter, so "<1>", "<
        // p>" and "<<" are text.
        qsizetype i = at + 1;
        if (i < n && m_text[i] == u'/')
            ++i;
        if (i >= n || !isAsciiLetter(m_text[i]))
            return -1;
        const qsizetype nameStart = i;
        while (i < n && isNameChar(m_text[i]))
            ++i;
        if (name)
            *name = m_text.sliced(nameStart, i - nameStart).toString().toLower();
        if (i < n && m_text[i] != u'>' && m_text[i] != u'/' && !m_text[i].isSpace())
            return -1; // "<b注目>" is no tag
        // The attributes, up to the first ">"; a "<" first means text.
        while (i < n && m_text[i] != u'>' && m_text[i] != u'<')
            ++i;
        // The first ">" before any "<" closes the tag; e.g. "<a href=x>" at 0 returns 10, one past
        // ">".
        return i < n && m_text[i] == u'>' ? i + 1 : -1;
    }

private:
    // The first "-->" at or after `from`; the answers only move forward.
    qsizetype commentEnd(qsizetype from)
    {
        // Once no "-->" was found, none can be found from a later start, so every later call
        // returns -1 without searching.
        if (m_noCommentEnd)
            return -1;
        // With starts that only grow, as in both callers here, a cached end at or past `from` is
        // still the first one there; only an end before `from` needs a new search.
        if (m_commentEnd < from) {
            m_commentEnd = m_text.indexOf(u"-->", from);
            m_noCommentEnd = m_commentEnd < 0;
        }
        return m_commentEnd;
    }

    QStringView m_text;
    qsizetype m_commentEnd = -1;
    bool m_noCommentEnd = false;
};

// The text between the first real "<p" start tag and the first "</p>"; the
// text before "</p>" when no such tag comes first; all of it without "</p>".
QString firstParagraph(const QString &text)
{
    static const QString end = QStringLiteral("</p>");
    // Without any "</p>" the whole text is kept.
    const qsizetype endAt = text.indexOf(end);
    if (endAt < 0)
        return text;
    TTagScanner tags(text);
    // Each "<p" before the first "</p>" is tried in order; "<pre>" is a tag named "pre" and "<p"
    // glued to other letters is text, so the search moves on.
    for (qsizetype at = text.indexOf(QStringLiteral("<p")); at >= 0 && at < endAt;
         at = text.indexOf(QStringLiteral("<p"), at + 2)) {
        QString name;
        const qsizetype tagEnd = tags.tagEnd(at, &name);
        if (tagEnd > 0 && name == u"p")
            return tagEnd <= endAt ? text.mid(tagEnd, endAt - tagEnd) : QString();
    }
    // No real <p> tag before the end: "intro</p><p>more" gives "intro".
    return text.left(endAt);
}

} // namespace

QString CleanDescription(const QString &Description)
{
    const QString d = firstParagraph(Description);
    QString out;
    out.reserve(d.size());
    TTagScanner tags(d);
    // Each real tag is skipped whole, but a "br" tag is copied as written: "a<b>x</b><br/>y" gives
    // "ax<br/>y".
    for (qsizetype i = 0; i < d.size();) {
        if (d[i] == u'<') {
            QString name;
            const qsizetype end = tags.tagEnd(i, &name);
            if (end > 0) {
                if (name == u"br")
                    out += QStringView(d).sliced(i, end - i);
                i = end;
                continue;
            }
        }
        // A "<" that starts no tag is kept as text, and scanning goes on right after it.
        out += d[i++];
    }
    return TrimControl(out);
}

namespace {

// RFC 822 lets a date end in a zone name ("GMT", "EST"); Qt reads offsets only.
QString rfc822Offset(const QString &date)
{
    static const struct {
        const char *name;
        const char *offset;
    } zones[] = {{"GMT", "+0000"}, {"UT", "+0000"}, {"UTC", "+0000"}, {"Z", "+0000"},
                 {"EST", "-0500"}, {"EDT", "-0400"}, {"CST", "-0600"}, {"CDT", "-0500"},
                 {"MST", "-0700"}, {"MDT", "-0600"}, {"PST", "-0800"}, {"PDT", "-0700"},
                 {"JST", "+0900"}};
    // Only the last blank-separated word is compared, ignoring case: "… 09:30:00 JST" becomes "…
    // 09:30:00 +0900"; a date already ending in an offset comes back unchanged.
    const qsizetype blank = date.lastIndexOf(u' ');
    if (blank < 0)
        return date;
    const QStringView last = QStringView(date).sliced(blank + 1);
    for (const auto &z : zones)
        if (last.compare(QLatin1String(z.name), Qt::CaseInsensitive) == 0)
            return date.left(blank + 1) + QLatin1String(z.offset);
    return date;
}

} // namespace

QString ArticleDateText(const QString &TimeStamp)
{
    const QString t = TimeStamp.trimmed();
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // A bare day is shown without a time and is not shifted to local time; a string of that shape
    // that is no real day falls through to the other formats.
    if (dateOnly.match(t).hasMatch()) {
        const QDate date = QDate::fromString(t, Qt::ISODate);
        if (date.isValid())
            return date.toString(QStringLiteral("yyyy/MM/dd"));
    }
    QDateTime when = QDateTime::fromString(rfc822Offset(t), Qt::RFC2822Date);
    // ISO is tried only when RFC 2822 fails and the text has a "T".
    if (!when.isValid() && t.contains(u'T'))
        when = QDateTime::fromString(t, Qt::ISODateWithMs);
    // An unreadable stamp comes back untrimmed, exactly as given.
    if (!when.isValid())
        return TimeStamp;
    return when.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

namespace {

const QString Rss10Namespace = QStringLiteral("http://purl.org/rss/1.0/");

QString childText(const QDomElement &e, const QString &name)
{
    return e.firstChildElement(name).text();
}

QList<TNewsItem> readRss10(const QDomElement &root)
{
    QList<TNewsItem> items;
    // A field an item lacks keeps the previous item's value.
    TNewsItem current;
    // RSS 1.0 items are direct children of the root, next to the channel; child names are compared
    // with their prefix as written, such as "dc:date".
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("item"))
            continue;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString name = c.tagName();
            if (name == QStringLiteral("dc:date"))
                current.TimeStamp = c.text();
            else if (name == QStringLiteral("title"))
                current.Title = c.text();
            else if (name == QStringLiteral("description"))
                current.Description = c.text();
            else if (name == QStringLiteral("link"))
                current.Link = c.text();
        }
        current.Description = CleanDescription(current.Description);
        items.append(current);
    }
    return items;
}

QList<TNewsItem> readChannel(const QDomElement &root, bool pubDate)
{
    QList<TNewsItem> items;
    // Items come only from the first "channel" child; without one the null element has no children
    // and the list stays empty.
    const QDomElement channel = root.firstChildElement(QStringLiteral("channel"));
    for (QDomElement e = channel.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("item"))
            continue;
        TNewsItem item;
        item.TimeStamp = childText(e, QStringLiteral("dc:date"));
        // RSS 0.91 reads only dc:date; RSS 2.0 falls back to pubDate when dc:date is absent or
        // empty.
        if (pubDate && item.TimeStamp.isEmpty())
            item.TimeStamp = childText(e, QStringLiteral("pubDate"));
        item.Title = childText(e, QStringLiteral("title"));
        item.Description = CleanDescription(childText(e, QStringLiteral("description")));
        item.Link = childText(e, QStringLiteral("link"));
        items.append(item);
    }
    return items;
}

} // namespace

TFeedArticles ReadFeedArticles(const QDomDocument &doc)
{
    TFeedArticles result;
    const QDomElement root = doc.documentElement();
    // The dialect is chosen by exact attribute text, the RSS 1.0 namespace first; any other root,
    // such as version "0.92", gives Unknown with no items.
    if (root.attribute(QStringLiteral("xmlns")) == Rss10Namespace) {
        result.dialect = TFeedDialect::Rss10;
        result.items = readRss10(root);
    } else if (root.attribute(QStringLiteral("version")) == QStringLiteral("0.91")) {
        result.dialect = TFeedDialect::Rss091;
        result.items = readChannel(root, false);
    } else if (root.attribute(QStringLiteral("version")) == QStringLiteral("2.0")) {
        result.dialect = TFeedDialect::Rss20;
        result.items = readChannel(root, true);
    }
    return result;
}

QString FormatLastUpDate(const QDateTime &when)
{
    // Only exact midnight is written as a date alone, which ParseLastUpDate reads back as the
    // start of that day.
    if (when.time() == QTime(0, 0))
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QDateTime ParseLastUpDate(const QString &text)
{
    const QString t = text.trimmed();
    // Three shapes are tried, longest first: with seconds, without, then the date alone;
    // single-digit fields are accepted.
    QDateTime when = QDateTime::fromString(t, QStringLiteral("yyyy/M/d H:m:s"));
    if (!when.isValid())
        when = QDateTime::fromString(t, QStringLiteral("yyyy/M/d H:m"));
    if (!when.isValid()) {
        const QDate date = QDate::fromString(t, QStringLiteral("yyyy/M/d"));
        if (date.isValid())
            when = date.startOfDay();
    }
    return when;
}

bool NeedsFetch(const QString &LastUpDate, const QDateTime &now)
{
    if (LastUpDate.isEmpty())
        return true;
    const QDateTime last = ParseLastUpDate(LastUpDate);
    if (!last.isValid())
        return true;
    // 0.00348 days.
    return last.msecsTo(now) > 300672;
}

bool ContainsURL(const QString &Text)
{
    for (const char *mark : {"http:", "https:", "ftp:", "www."})
        if (Text.contains(QLatin1String(mark)))
            return true;
    return false;
}

bool IsWebAddress(const QString &Text)
{
    // TolerantMode, as in DownloadFeed, so an address that passes here is read the same way when
    // fetched.
    const QUrl url(Text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString ShellErrorMessage(int code)
{
    // Four codes have their own text; any other code gets "Exec Error" with the number.
    switch (code) {
    case 0: return QStringLiteral("メモリまたはリソースが不足しています。 (0)");
    case 2: return QStringLiteral("指定されたファイルが見つかりません。 (2)");
    case 3: return QStringLiteral("指定されたパスが見つかりません。 (3)");
    case 11: return QStringLiteral("指定されたExeファイルが無効です。 (11)");
    default: return QStringLiteral("Exec Error ") + QString::number(code);
    }
}
