/*
 * Parses an integer in one pass: a sign, an optional hexadecimal prefix, then digits added into a
 * 64-bit magnitude that is checked against a limit after each digit and is finally negated in
 * 32-bit unsigned arithmetic.
 */
#include "base/inttext.h"

bool TryStrToInt(QStringView text, int *value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Fails on empty text and on a sign or prefix with no digits after it, such as "-" or "0x".
    if (i >= n)
        return false;

    quint64 magnitude = 0;
    // Decimal allows one more for a negative number, so that -2147483648 is accepted; hexadecimal
    // allows all 32 bits.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<quint64>(digit);
        if (magnitude > limit)
            return false;
    }
    // Example: "$FFFFFFFF" gives the magnitude 4294967295, whose bits read as -1; "-2147483648"
    // negates 0x80000000 to itself, the lowest int.
    quint32 bits = static_cast<quint32>(magnitude);
    if (negative)
        bits = 0u - bits;
    if (value)
        *value = static_cast<int>(bits);
    return true;
}
