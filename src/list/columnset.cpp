/*
 * Reads and writes the recipe list's column set as a small XML file in the program folder. Load
 * uses the defaults when the file is missing; otherwise it decodes the file through TextCodec and
 * hands the text to Parse. Save writes what Serialize produces as code page 932, to match the
 * Shift_JIS declaration in that text. Parse reads back the Caption, Width and Use elements that
 * Serialize writes.
 */
#include "list/columnset.h"

#include "base/inttext.h"
#include "base/textcodec.h"
#include "base/xmlbounds.h"

#include <QDomDocument>
#include <QFileInfo>

namespace ColumnSet {

TColumnDatas Defaults()
{
    return {
        {QStringLiteral("料理名"), 70, true},   {QStringLiteral("種類"), 50, true},
        {QStringLiteral("量"), 40, true},       {QStringLiteral("画"), 25, true},
        {QStringLiteral("登録日付"), 75, true}, {QStringLiteral("カロリー"), 40, false},
        {QStringLiteral("費用"), 40, false},    {QStringLiteral("調理時間"), 40, false},
        {QStringLiteral("グループ"), 40, false}, {QStringLiteral("塩分"), 40, false},
        {QStringLiteral("おいしさ"), 40, false}, {QStringLiteral("タイトル"), 40, false},
    };
}

namespace {

// A missing child gives a null element, whose text is empty.
QString childText(const QDomNode &node, const QString &name)
{
    return node.firstChildElement(name).text();
}

} // namespace

bool Parse(const QString &text, TColumnDatas *columns, QString *error)
{
    // A column set is a few hundred bytes; anything near these is no column set.
    static constexpr TXmlBounds bounds{qint64(64) << 10, qint64(4) << 20, 16};
    // Text outside the bounds is refused before it reaches the DOM parser, with CheckXmlBounds
    // filling error.
    if (!CheckXmlBounds(text, bounds, error))
        return false;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(text, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (%2 行 %3 桁)").arg(message).arg(line).arg(column);
        return false;
    }
    // With no List element the node list is empty, so the result is an empty column set and still
    // counts as success.
    const QDomNodeList entries = doc.documentElement().firstChildElement(QStringLiteral("List")).childNodes();
    TColumnDatas result;
    result.reserve(entries.count());
    for (int i = 0; i < entries.count(); ++i) {
        const QDomNode entry = entries.at(i);
        TColumnData c;
        c.Caption = childText(entry, QStringLiteral("Caption"));
        // A missing or non-numeric width becomes 50.
        if (!TryStrToInt(childText(entry, QStringLiteral("Width")), &c.Width))
            c.Width = 50;
        // Only the exact text "True" turns a column on; "true", or no Use element, reads as false.
        c.Use = childText(entry, QStringLiteral("Use")) == QLatin1String("True");
        result.append(c);
    }
    *columns = result;
    return true;
}

namespace {

// Captions go out as they are, except for the three characters that would
// make the next start-up fail to read the file back.
QString captionText(const QString &caption)
{
    // A caption with none of the three characters is returned unchanged.
    if (!caption.contains(u'&') && !caption.contains(u'<') && !caption.contains(u'>'))
        return caption;
    QString out = caption;
    // "&" is replaced first so that the ampersands added by "&lt;" and "&gt;" are not escaped a
    // second time.
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

} // namespace

QString Serialize(const TColumnDatas &columns)
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") << QStringLiteral("<Document>")
          << QStringLiteral("   <List>");
    for (const TColumnData &c : columns) {
        lines << QStringLiteral("      <Column>")
              << QStringLiteral("         <Caption>") + captionText(c.Caption) + QStringLiteral("</Caption>")
              << QStringLiteral("         <Width>") + QString::number(c.Width) + QStringLiteral("</Width>")
              << QStringLiteral("         <Use>") + (c.Use ? QStringLiteral("True") : QStringLiteral("False"))
                     + QStringLiteral("</Use>")
              << QStringLiteral("      </Column>");
    }
    lines << QStringLiteral("   </List>") << QStringLiteral("</Document>");
    return TextCodec::joinLines(lines);
}

bool Load(const QString &programDir, TColumnDatas *columns, QString *error)
{
    const QString path = programDir + FileName;
    // A missing file is not an error: the defaults are used and error is left untouched.
    if (!QFileInfo::exists(path)) {
        *columns = Defaults();
        return true;
    }
    TextCodec::Decoded d;
    if (!TextCodec::readFile(path, &d, error))
        return false;
    return Parse(d.text, columns, error);
}

bool Save(const QString &programDir, const TColumnDatas &columns, QString *error)
{
    return TextCodec::writeFile(programDir + FileName, Serialize(columns), TextCodec::Encoding::Cp932, error);
}

} // namespace ColumnSet
