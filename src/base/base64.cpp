/*
 * Converts between bytes and Base64 text. The group functions map three bytes to four six-bit
 * characters and back. The counted encoder and decoder drive them group by group and deal with the
 * short last group. The two one-argument forms wrap those for whole inputs.
 */
#include "base/base64.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

char Base64CharOf(int value)
{
    // The mask keeps any int inside the 64-entry alphabet, so 64 gives 'A' again.
    return Alphabet[value & 63];
}

int Base64ValueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+')
        return 62;
    if (u == u'/')
        return 63;
    // '=' also lands here as 0, so a padded group still decodes, and the bytes it fills are then
    // dropped by the caller.
    return 0;
}

void EncodeBase64Group(unsigned char b0, unsigned char b1, unsigned char b2, QString &dest)
{
    // "Man" (0x4D 0x61 0x6E) splits into 19, 22, 5, 46, which gives "TWFu".
    dest += QLatin1Char(Base64CharOf(b0 >> 2));
    dest += QLatin1Char(Base64CharOf(((b0 & 3) << 4) | (b1 >> 4)));
    dest += QLatin1Char(Base64CharOf(((b1 & 15) << 2) | (b2 >> 6)));
    dest += QLatin1Char(Base64CharOf(b2 & 63));
}

void DecodeBase64Group(QChar c0, QChar c1, QChar c2, QChar c3, unsigned char out[3])
{
    const int a = Base64ValueOf(c0), b = Base64ValueOf(c1), c = Base64ValueOf(c2),
              d = Base64ValueOf(c3);
    out[0] = static_cast<unsigned char>((a << 2) | (b >> 4));
    out[1] = static_cast<unsigned char>(((b & 15) << 4) | (c >> 2));
    out[2] = static_cast<unsigned char>(((c & 3) << 6) | d);
}

bool Base64Encode(const QByteArray &Source, qsizetype Count, QString &Dest, bool AllowPartial,
                  qsizetype &DestCount)
{
    // A negative Count encodes nothing, and one past the end stops at the end of Source.
    Count = qBound<qsizetype>(0, Count, Source.size());
    const qsizetype r = Count % 3;
    if (r != 0 && !AllowPartial)
        return false;
    const auto *s = reinterpret_cast<const unsigned char *>(Source.constData());
    QString out;
    // Four characters for each started group of three, so a Count of 4 reserves 8.
    out.reserve((Count + 2) / 3 * 4);
    qsizetype i = 0;
    for (; i < Count - r; i += 3)
        EncodeBase64Group(s[i], s[i + 1], s[i + 2], out);
    // The missing bytes are encoded as 0, then the characters that hold only that filler become
    // '='. For example, the one byte 'M' gives "TQAA" and then "TQ==".
    if (r == 1) {
        EncodeBase64Group(s[i], 0, 0, out);
        out[out.size() - 2] = u'=';
        out[out.size() - 1] = u'=';
    } else if (r == 2) {
        EncodeBase64Group(s[i], s[i + 1], 0, out);
        out[out.size() - 1] = u'=';
    }
    Dest = out;
    DestCount = out.size();
    return true;
}

bool Base64Decode(const QString &Source, qsizetype Count, QByteArray &Dest, qsizetype &DestCount)
{
    Count = qBound<qsizetype>(0, Count, Source.size());
    QByteArray out;
    out.reserve(Count / 4 * 3 + 3);
    // Places past Count read as 'A' (value 0), so a short last group decodes as if filled with
    // zero bits.
    const auto at = [&](qsizetype i) { return i < Count ? Source.at(i) : QChar(u'A'); };
    for (qsizetype i = 0; i < Count; i += 4) {
        const QChar c2 = at(i + 2), c3 = at(i + 3);
        int pads = 0;
        // For example, "TQ==" counts 2 pads and appends only 0x4D, while an unfinished "TQ"
        // appends 0x4D, 0, 0.
        if (i + 3 < Count && c3 == u'=')
            pads = (c2 == u'=') ? 2 : 1;
        unsigned char bytes[3];
        DecodeBase64Group(at(i), at(i + 1), c2, c3, bytes);
        out.append(reinterpret_cast<const char *>(bytes), 3 - pads);
    }
    Dest = out;
    DestCount = out.size();
    return true;
}

QString Base64Encode(const QByteArray &Source)
{
    QString dest;
    qsizetype count = 0;
    // With AllowPartial true the counted form cannot fail, so its result is not checked.
    Base64Encode(Source, Source.size(), dest, true, count);
    return dest;
}

QByteArray Base64Decode(const QString &Source)
{
    QByteArray dest;
    qsizetype count = 0;
    Base64Decode(Source, Source.size(), dest, count);
    return dest;
}
