#include "exchange/exchangetext.h"

#include "base/textcodec.h"

#include <algorithm>

QString HtmlEscape(QStringView text, bool quote)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"':
            if (quote)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

namespace {

void appendCodePoint(QString &out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return;
    const char32_t one[1] = {code};
    out += QString::fromUcs4(one, 1);
}

} // namespace

QString HtmlUnescape(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    static const struct {
        const char *name;
        char16_t ch;
    } named[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        // An entity is short: look no further for its ";" than its longest
        // name, or a page of "&" is searched to its end at every one.
        const qsizetype semi = text.first(qMin(text.size(), i + 13)).indexOf(u';', i + 1);
        if (semi < 0) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = text.sliced(i + 1, semi - i - 1);
        bool done = false;
        if (name.startsWith(u'#') && name.size() > 1) {
            bool ok = false;
            const bool hex = name.size() > 2 && (name[1] == u'x' || name[1] == u'X');
            const uint code = hex ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
            if (ok) {
                appendCodePoint(out, code);
                done = true;
            }
        } else {
            for (const auto &n : named) {
                if (name == QLatin1String(n.name)) {
                    out += QChar(n.ch);
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString XmlText(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'&')
            out += QLatin1String("&amp;");
        else if (u == u'<')
            out += QLatin1String("&lt;");
        else if (u == u'>')
            out += QLatin1String("&gt;");
        else if (u == u'\r')
            out += QLatin1String("&#13;");
        else if (u < 0x20 && u != u'\t' && u != u'\n')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate())
            continue;
        else
            out += c;
    }
    return out;
}

namespace {

// Character by character: one the code page lacks becomes a numeric
// character reference.
void appendWithReferences(QByteArray &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QStringView one = text.sliced(i, n);
        const QByteArray bytes = TextCodec::encodeCp932(one);
        if (bytes == "?" && one != u"?") {
            const char32_t code = n == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
            if (!QChar::isSurrogate(code))
                out += "&#" + QByteArray::number(uint(code)) + ';';
            else
                out += '?';
        } else {
            out += bytes;
        }
        i += n - 1;
    }
}

} // namespace

QByteArray EncodeCp932WithReferences(QStringView text)
{
    // In pieces, so that one character the code page lacks sends only its
    // own piece through the character-by-character path, not the whole
    // document (a photo's Base64 included). Shift_JIS keeps no state from
    // one character to the next, so the pieces join to the whole.
    constexpr qsizetype Piece = 512;
    QByteArray out;
    out.reserve(text.size() + text.size() / 2 + 32);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(text.size(), start + Piece);
        if (end < text.size() && text[end - 1].isHighSurrogate())
            ++end;
        const QStringView piece = text.sliced(start, end - start);
        const QByteArray bytes = TextCodec::encodeCp932(piece);
        // The encoder writes "?" for what it cannot hold; the same number of
        // "?" as in the text means every character made it.
        if (bytes.count('?') == piece.count(u'?'))
            out += bytes;
        else
            appendWithReferences(out, piece);
        start = end;
    }
    return out;
}
