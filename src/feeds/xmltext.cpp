/*
 * Turns raw XML bytes into text, then text into a DOM tree. DecodeXmlBytes picks the encoding in
 * order: a byte-order mark, then the name DeclaredXmlEncoding reads from the declaration, then the
 * caller's fallback, then UTF-8. Shift_JIS aliases go to TextCodec's code page 932 decoder.
 * ParseXmlText checks the decoded text against the bounds before QDomDocument builds it, and turns
 * a parse failure into a message with line and column.
 */
#include "feeds/xmltext.h"

#include "base/textcodec.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The name is lowercased before it is compared with an all-lowercase list, so "Windows-31J" and
// "CP932" both match.
bool isShiftJisName(const QString &name)
{
    static const QStringList aliases = {
        QStringLiteral("shift_jis"),   QStringLiteral("shift-jis"), QStringLiteral("sjis"),
        QStringLiteral("x-sjis"),      QStringLiteral("ms_kanji"),  QStringLiteral("csshiftjis"),
        QStringLiteral("windows-31j"), QStringLiteral("cp932"),     QStringLiteral("ms932"),
        QStringLiteral("windows-932"),
    };
    return aliases.contains(name.toLower());
}

} // namespace

QString DeclaredXmlEncoding(const QByteArray &bytes)
{
    // The declaration is ASCII in every encoding this program reads without a mark.
    const QString head = QString::fromLatin1(bytes.left(512));
    // The pattern is anchored at the start, with whitespace allowed before it, and takes only a
    // name that begins with a letter. With no match the result is an empty string, which
    // DecodeXmlBytes reads as "nothing declared".
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?\\sencoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._\\-]*)[\"']"));
    const QRegularExpressionMatch m = declaration.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool DecodeXmlBytes(const QByteArray &bytes, const QString &fallbackCharset, QString *text, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        *text = TextCodec::decode(bytes).text;
        return true;
    }
    QString name = DeclaredXmlEncoding(bytes);
    if (name.isEmpty())
        name = fallbackCharset.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("UTF-8");
    if (isShiftJisName(name)) {
        *text = TextCodec::decodeCp932(bytes);
        return true;
    }
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid()) {
        if (error)
            *error = QStringLiteral("読み込めない文字コードです: ") + name;
        return false;
    }
    *text = decoder.decode(bytes);
    return true;
}

bool ParseXmlText(const QString &text, QDomDocument *doc, QString *error, const TXmlBounds &bounds)
{
    if (!CheckXmlBounds(text, bounds, error))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    if (doc->setContent(text, false, &message, &line, &column))
        return true;
    if (error)
        *error = QStringLiteral("%1 (%2行 %3桁)").arg(message).arg(line).arg(column);
    return false;
}
