#include "base/textcodec.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>
#include <iconv.h>

namespace {

// What glibc's code page 932 gives, with Windows' own five single bytes and
// "・" for anything else it refuses: the decoding the program has always had.
QString iconvDecode(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    QString out;
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char16_t buf[2];
        char *o = reinterpret_cast<char *>(buf);
        size_t oLeft = sizeof buf;
        // One character at a time keeps the error handling simple.
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const qsizetype produced = (sizeof buf - oLeft) / 2;
        out.append(reinterpret_cast<const QChar *>(buf), produced);
        if (r != size_t(-1) || errno == E2BIG)
            continue;
        const auto b = static_cast<unsigned char>(*in);
        char16_t c = 0x30FB;
        switch (b) {
        case 0x80: c = 0x0080; break;
        case 0xA0: c = 0xF8F0; break;
        case 0xFD: c = 0xF8F1; break;
        case 0xFE: c = 0xF8F2; break;
        case 0xFF: c = 0xF8F3; break;
        }
        out.append(QChar(c));
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

// The decoder works from a table; it must give what iconv gives, byte for byte.
class TestCp932Decode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteAndPair();
    void randomTexts();
};

void TestCp932Decode::everyByteAndPair()
{
    for (int a = 0; a < 256; ++a) {
        const QByteArray one(1, char(a));
        QCOMPARE(TextCodec::decodeCp932(one), iconvDecode(one));
        for (int b = 0; b < 256; ++b) {
            // With text around it, as in a file.
            const QByteArray bytes = QByteArray("x") + char(a) + char(b) + "\x82\xa0";
            const QString got = TextCodec::decodeCp932(bytes);
            const QString want = iconvDecode(bytes);
            if (got != want)
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3 instead of %4")
                                     .arg(a, 2, 16)
                                     .arg(b, 2, 16)
                                     .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(got.utf16()), got.size() * 2).toHex()),
                                          QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(want.utf16()), want.size() * 2).toHex()))));
        }
    }
}

void TestCp932Decode::randomTexts()
{
    QRandomGenerator random(932);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 40)), Qt::Uninitialized);
        for (char &c : bytes) {
            // Mostly lead bytes and trails, so that pairs meet in every way.
            const quint32 r = random.bounded(4);
            c = char(r == 0 ? random.bounded(256) : r == 1 ? random.bounded(0x81, 0xA0)
                                                 : r == 2 ? random.bounded(0xE0, 0x100)
                                                          : random.bounded(0x40, 0xFD));
        }
        QCOMPARE(TextCodec::decodeCp932(bytes), iconvDecode(bytes));
    }
}

QTEST_GUILESS_MAIN(TestCp932Decode)
#include "tst_cp932decode.moc"
