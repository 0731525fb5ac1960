// No reader takes more than linear time: an input made by repeating the
// fuzzer's bytes is read at one size and at twice that size, and the
// second may take about twice as long, never four times.
#include "fuzztarget.h"

#include "base/base64.h"
#include "base/datachars.h"
#include "base/textcodec.h"
#include "base/xmlbounds.h"
#include "exchange/mailfile.h"
#include "exchange/recipepage.h"
#include "feeds/feedparse.h"
#include "feeds/feedstore.h"
#include "feeds/xmltext.h"
#include "list/columnset.h"
#include "share/shareprotocol.h"
#include "store/statusfile.h"

#include <QDomDocument>
#include <ctime>

namespace {

using Reader = void (*)(const QByteArray &);

void readCodec(const QByteArray &b) { TextCodec::splitLines(TextCodec::decode(b).text); }
void readStatus(const QByteArray &b)
{
    TStatusFile s;
    s.setBytes(b);
    s.value(TStatusFile::CalorieKey);
}
void readFeed(const QByteArray &b)
{
    QString text, error;
    QDomDocument doc;
    if (DecodeXmlBytes(b, QString(), &text, &error) && ParseXmlText(text, &doc, &error))
        for (const TNewsItem &item : ReadFeedArticles(doc).items)
            CleanDescription(item.Description);
}
void readDescription(const QByteArray &b) { CleanDescription(QString::fromUtf8(b)); }
void readWebPage(const QByteArray &b)
{
    ParseRecipePage(TextCodec::splitLines(DecodeWebPage(b, QByteArray())));
}
void readMail(const QByteArray &b)
{
    TMailRecipe r;
    QString error;
    ParseMailFile(b, &r, &error);
}
void readStores(const QByteArray &b)
{
    QString error;
    bool hasTop = false;
    TRSSNode rss;
    ParseRSSStore(b, &rss, &hasTop, &error);
}
void readColumns(const QByteArray &b)
{
    TColumnDatas c;
    QString error;
    ColumnSet::Parse(TextCodec::decode(b).text, &c, &error);
}
void readReply(const QByteArray &b) { ShareProtocol::ParseReply(b); }
void readCoding(const QByteArray &b)
{
    const QString t = QString::fromLatin1(b);
    Base64Decode(t);
    ReplaceDataChars(t, false);
}
void readBounds(const QByteArray &b)
{
    QString error;
    CheckXmlBounds(QString::fromUtf8(b), TXmlBounds{1 << 20, 32 << 20, 256}, &error);
}

constexpr Reader Readers[] = {readCodec,   readStatus,  readFeed,  readDescription,
                              readWebPage, readMail,    readStores, readColumns,
                              readReply,   readCoding,  readBounds};

// Processor time of this thread: other work on a shared machine does not
// count.
qint64 cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

qint64 nsecsOf(Reader read, const QByteArray &input)
{
    // The best of three.
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        const qint64 start = cpuNow();
        read(input);
        const qint64 n = cpuNow() - start;
        if (best < 0 || n < best)
            best = n;
    }
    return best;
}

// Whether reading twice the input took clearly more than twice the time,
// at two sizes in a row.
bool superLinear(Reader read, const QByteArray &once, qint64 *t1, qint64 *t2, qint64 *t4)
{
    const QByteArray twice = once + once;
    *t1 = nsecsOf(read, once);
    *t2 = nsecsOf(read, twice);
    // Below a few milliseconds the clock says little.
    if (*t2 < 3'000'000 || *t2 <= 3 * *t1)
        return false;
    *t4 = nsecsOf(read, twice + twice);
    return *t4 > 3 * *t2 + 1'000'000;
}

} // namespace

UL_FUZZ_TARGET(linear)
{
    if (size < 2)
        return 0;
    const Reader read = Readers[data[0] % std::size(Readers)];
    const QByteArray unit = FuzzBytes(data + 1, size - 1);
    constexpr qsizetype Size = 16 << 10;
    QByteArray once;
    once.reserve(Size + unit.size());
    while (once.size() < Size)
        once += unit;
    // Linear work doubles; quadratic work quadruples. A sanitized build's
    // allocator has its moments, so it must show twice.
    qint64 t1 = 0, t2 = 0, t4 = 0;
    if (superLinear(read, once, &t1, &t2, &t4) && superLinear(read, once, &t1, &t2, &t4)) {
        std::fprintf(stderr, "reader %d: %lld / %lld / %lld ns at %lld bytes\n", int(data[0] % std::size(Readers)),
                     qint64(t1), qint64(t2), qint64(t4), qint64(once.size()));
        FUZZ_CHECK(!"linear time");
    }
    return 0;
}
