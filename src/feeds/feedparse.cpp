#include "feeds/feedparse.h"

#include "store/recipefiles.h"

#include <QDomDocument>
#include <QUrl>

QString CutBetweenTags(const QString &Text, const QString &StartTag, const QString &EndTag)
{
    const qsizetype end = Text.indexOf(EndTag);
    if (end < 0)
        return Text;
    const qsizetype start = Text.indexOf(StartTag);
    if (start < 0 || start > end)
        return Text.left(end);
    const qsizetype from = start + StartTag.size();
    return from < end ? Text.mid(from, end - from) : QString();
}

QString CutAfterTag(const QString &Text, const QString &Tag)
{
    if (Text.isEmpty())
        return Text;
    const qsizetype at = Text.indexOf(Tag);
    return at < 0 ? Text : Text.mid(at + Tag.size());
}

QString CleanDescription(const QString &Description)
{
    static const QString start = QStringLiteral("<p");
    static const QString end = QStringLiteral("</p>");
    static const QString close = QStringLiteral(">");
    const qsizetype endAt = Description.indexOf(end);
    const qsizetype startAt = Description.indexOf(start);
    const bool paragraph = endAt >= 0 && startAt >= 0 && startAt < endAt;
    QString d = CutBetweenTags(Description, start, end);
    // Only the rest of a start tag goes: after "<p" up to its ">", or a tag
    // that opens the text. A ">" standing in the text itself stays.
    if (paragraph || d.startsWith(QLatin1Char('<')))
        d = CutAfterTag(d, close);
    return TrimControl(d);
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
    const QDomElement channel = root.firstChildElement(QStringLiteral("channel"));
    for (QDomElement e = channel.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("item"))
            continue;
        TNewsItem item;
        item.TimeStamp = childText(e, QStringLiteral("dc:date"));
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
    if (when.time() == QTime(0, 0))
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QDateTime ParseLastUpDate(const QString &text)
{
    const QString t = text.trimmed();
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
    const QUrl url(Text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString ShellErrorMessage(int code)
{
    switch (code) {
    case 0: return QStringLiteral("メモリまたはリソースが不足しています。 (0)");
    case 2: return QStringLiteral("指定されたファイルが見つかりません。 (2)");
    case 3: return QStringLiteral("指定されたパスが見つかりません。 (3)");
    case 11: return QStringLiteral("指定されたExeファイルが無効です。 (11)");
    default: return QStringLiteral("Exec Error ") + QString::number(code);
    }
}
