// Base64 (the ".ulr" photo) and the data-character codes of recipe texts.
#include "fuzztarget.h"

#include "base/base64.h"
#include "base/datachars.h"
#include "base/textcodec.h"

UL_FUZZ_TARGET(datacoding)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = TextCodec::decode(bytes).text;

    // Base64: any text decodes without harm; any bytes come back whole.
    const QByteArray decoded = Base64Decode(text);
    FUZZ_CHECK(Base64Decode(Base64Encode(decoded)) == decoded);
    FUZZ_CHECK(Base64Decode(Base64Encode(bytes)) == bytes);
    qsizetype count = 0;
    QByteArray partial;
    Base64Decode(text, text.size(), partial, count);
    QString encoded;
    Base64Encode(bytes, bytes.size(), encoded, true, count);

    // Data characters: a text coded and decoded is the text, unless it held
    // one of the codes itself (the format cannot tell those apart).
    const QString plain = ReplaceDataChars(text, false);
    DataCharsProblem(text);
    if (!plain.contains(QStringLiteral("@#")))
        FUZZ_CHECK(ReplaceDataChars(ReplaceDataChars(plain, true), false) == plain);
    return 0;
}
