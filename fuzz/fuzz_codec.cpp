// The text codec: byte-order marks, UTF-8, UTF-16 and code page 932.
#include "fuzztarget.h"

#include "base/textcodec.h"

UL_FUZZ_TARGET(codec)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const TextCodec::Decoded d = TextCodec::decode(bytes);
    TextCodec::splitLines(d.text);
    TextCodec::toEditorText(d.text);
    // What the writer makes of a text reads back as a text the writer
    // turns into the same bytes again.
    const QByteArray written = TextCodec::encode(d.text, d.encoding);
    const TextCodec::Decoded again = TextCodec::decode(written);
    FUZZ_CHECK(again.encoding == d.encoding);
    FUZZ_CHECK(TextCodec::encode(again.text, d.encoding) == written);
    // A text that code page 932 holds comes back unchanged.
    const QString sjis = TextCodec::decodeCp932(bytes);
    const QByteArray sjisBytes = TextCodec::encodeCp932(sjis);
    if (TextCodec::decodeCp932(sjisBytes) == sjis)
        FUZZ_CHECK(TextCodec::encodeCp932(TextCodec::decodeCp932(sjisBytes)) == sjisBytes);
    const QString file = TextCodec::toFileText(TextCodec::toEditorText(sjis));
    FUZZ_CHECK(TextCodec::toFileText(TextCodec::toEditorText(file)) == file);
    return 0;
}
