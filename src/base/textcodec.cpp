/*
 * Converts file text between QString and four encodings and saves files by replacing them in one
 * step. Reading checks for a UTF-8 or UTF-16 byte order mark; without one, the bytes are decoded
 * as code page 932. That decoding uses a table built once from iconv's own results, or iconv
 * itself when the table did not come out as expected. Writing encodes the text and adds the mark
 * for the Unicode forms. It then writes a synced temporary file beside the target and renames it
 * over the target. The line helpers convert between CRLF file text and LF editor text.
 */
#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iconv.h>

namespace TextCodec {

namespace {

// glibc's "CP932" carries Windows' own table ("～" is U+FF5E, NEC and IBM
// extensions included); "SHIFT_JIS" would be JIS X 0208 and lose characters.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure. The object keeps that value, valid() reports it,
    // and the destructor closes only a real descriptor.
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Calling iconv with null buffers resets the shift state. The encoder and decoder call this
    // before each text and after each replaced character, so no partial state carries over.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }
    size_t run(char **in, size_t *inLeft, char **out, size_t *outLeft)
    {
        return iconv(m_cd, in, inLeft, out, outLeft);
    }

private:
    iconv_t m_cd;
};

Converter &encoder()
{
    // thread_local gives each thread its own stateful descriptor, opened on that thread's first
    // use.
    static thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

Converter &decoder()
{
    static thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

// Single bytes Windows maps although glibc's table leaves them out.
char16_t windowsSingleByte(unsigned char b)
{
    switch (b) {
    case 0x80: return 0x0080;
    case 0xA0: return 0xF8F0;
    case 0xFD: return 0xF8F1;
    case 0xFE: return 0xF8F2;
    case 0xFF: return 0xF8F3;
    default: return 0;
    }
}

int windowsSingleByteFor(char16_t c)
{
    switch (c) {
    case 0x0080: return 0x80;
    case 0xF8F0: return 0xA0;
    case 0xF8F1: return 0xFD;
    case 0xF8F2: return 0xFE;
    case 0xF8F3: return 0xFF;
    default: return -1;
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray encodeCp932(QStringView text)
{
    // ASCII text is copied byte for byte without calling iconv.
    if (isAscii(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(text[i].unicode());
        return out;
    }
    Converter &cd = encoder();
    QByteArray out;
    // The buffer starts at two bytes per UTF-16 unit plus 16. E2BIG below doubles it whenever that
    // is not enough.
    out.resize(text.size() * 2 + 16);
    if (!cd.valid()) {
        // Without iconv's table only ASCII survives; everything else is "?".
        out.resize(0);
        for (QChar c : text)
            out.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
        return out;
    }
    cd.reset();
    char *in = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
    // inLeft counts bytes, two per UTF-16 unit.
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char *outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        // Any return other than -1 means iconv converted all the remaining input, so the loop
        // ends.
        if (cd.run(&in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        // When the output is full, the written prefix is kept and the buffer doubled. outPtr is
        // rebuilt from the saved offset because resize may move the data, and conversion resumes
        // at the same input position.
        if (errno == E2BIG) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: one character the code page cannot hold.
        if (outLeft < 1) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
        }
        // The unit iconv stopped at is read little-endian from the raw input bytes.
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(in[0])
                                                 | (static_cast<unsigned char>(in[1]) << 8));
        size_t skip = 2;
        // A valid surrogate pair is skipped as one character, so it becomes one "?" rather than
        // two. A high surrogate without a following low one skips only its own two bytes.
        if (QChar::isHighSurrogate(c) && inLeft >= 4) {
            const char16_t low = static_cast<char16_t>(static_cast<unsigned char>(in[2])
                                                       | (static_cast<unsigned char>(in[3]) << 8));
            if (QChar::isLowSurrogate(low))
                skip = 4;
        }
        // Characters in the Windows-only list get their single byte; anything else the code page
        // cannot hold becomes "?".
        const int single = windowsSingleByteFor(c);
        *outPtr++ = single >= 0 ? static_cast<char>(single) : '?';
        --outLeft;
        in += skip;
        inLeft = inLeft > skip ? inLeft - skip : 0;
        // The reset after each replacement makes the next iconv call start from a clean state.
        cd.reset();
    }
    // Trims the buffer to the bytes actually written.
    out.resize(outPtr - out.data());
    // Two private-use characters Windows writes as single bytes would make
    // FF FE or FE FF, which every reader takes for a UTF-16 mark: the first
    // of them is written as "?" so the text reads back as code page 932.
    if (out.size() >= 2) {
        const unsigned char b0 = static_cast<unsigned char>(out[0]);
        const unsigned char b1 = static_cast<unsigned char>(out[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
            out[0] = '?';
    }
    return out;
}

namespace {

// Decodes code page 932 through iconv, replacing each byte iconv refuses and continuing after it.
// Without a converter, bytes below 0x80 pass through and every other byte becomes 0x30FB.
QString decodeWithIconv(QByteArrayView bytes)
{
    Converter &cd = decoder();
    if (!cd.valid()) {
        QString s;
        for (char b : bytes)
            s.append(static_cast<unsigned char>(b) < 0x80 ? QChar(b) : QChar(0x30FB));
        return s;
    }
    QString out;
    // The output starts at one UTF-16 unit per input byte plus 16 and grows on demand. outLeft
    // counts bytes, hence the factor of two.
    out.resize(bytes.size() + 16);
    cd.reset();
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *outBase = reinterpret_cast<char *>(out.data());
    char *outPtr = outBase;
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    // grow saves the byte offset before resizing, because resize may move the buffer. It then
    // rebuilds outPtr and recomputes outLeft from the new size in bytes.
    auto grow = [&] {
        const qsizetype used = outPtr - outBase;
        out.resize(out.size() * 2);
        outBase = reinterpret_cast<char *>(out.data());
        outPtr = outBase + used;
        outLeft = static_cast<size_t>(out.size()) * 2 - static_cast<size_t>(used);
    };
    while (inLeft > 0) {
        if (cd.run(&in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        if (outLeft < 2)
            grow();
        // The refused byte becomes one character: its Windows single-byte mapping if it has one,
        // else 0x30FB. Decoding resumes at the very next byte, so a bad lead byte never swallows
        // the byte after it.
        const unsigned char b = static_cast<unsigned char>(in[0]);
        char16_t c = windowsSingleByte(b);
        if (!c)
            c = 0x30FB;
        // The two bytes are written in little-endian order to match the UTF-16LE target.
        outPtr[0] = static_cast<char>(c & 0xFF);
        outPtr[1] = static_cast<char>(c >> 8);
        outPtr += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        cd.reset();
    }
    // The bytes written, halved, give the result's length in UTF-16 units.
    out.resize((outPtr - outBase) / 2);
    return out;
}

// iconv costs a call and two conversion steps per text, and the catalogue
// scan decodes tens of thousands of small files. This table holds what the
// iconv decoding gives for every byte on its own and for every byte pair,
// so decoding from it gives the very same text, only faster.
struct Cp932Table {
    char16_t single[256];   // a byte on its own (a lead byte without its pair too)
    char16_t pair[128][256]; // 0x80 + row, then the next byte; 0 when no pair
    // Set only when both probe passes match the expected shape. Otherwise decodeCp932 falls back
    // to iconv.
    bool usable = false;
};

// Builds the table by decoding probe texts with decodeWithIconv and splitting the results at LF.
// Any result of an unexpected shape returns the table with usable still false, so a partly filled
// table is never used.
Cp932Table *buildCp932Table()
{
    auto *t = new Cp932Table();
    // Every byte on its own, each followed by LF, which ends any pair.
    QByteArray probe;
    // Builds 255 probes, each a byte followed by LF; LF itself is left out because it is the
    // separator. Splitting the result gives 256 parts, the last one empty after the final LF.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            probe.append(char(b)).append('\n');
    }
    QString text = decodeWithIconv(probe);
    QList<QStringView> parts = QStringView(text).split(u'\n');
    if (parts.size() != 256)
        return t;
    // LF is never probed, so its entry is set directly.
    t->single[int('\n')] = u'\n';
    QList<int> leads;
    for (int b = 0, k = 0; b < 256; ++b) {
        if (b == '\n')
            continue;
        if (parts.at(k).size() != 1)
            return t;
        const char16_t c = parts.at(k++).at(0).unicode();
        t->single[b] = c;
        // Only a byte refused on its own can begin a pair.
        if (b >= 0x80 && (c == 0x30FB || windowsSingleByte(static_cast<unsigned char>(b)) == c))
            leads.append(b);
    }
    probe.clear();
    // The second probe pairs each lead with every next byte except LF, 255 pairs per lead, each
    // followed by LF. For example, 60 leads make 15300 probes and 15301 parts.
    for (const int lead : std::as_const(leads)) {
        for (int next = 0; next < 256; ++next) {
            if (next != '\n')
                probe.append(char(lead)).append(char(next)).append('\n');
        }
    }
    text = decodeWithIconv(probe);
    parts = QStringView(text).split(u'\n');
    if (parts.size() != leads.size() * 255 + 1)
        return t;
    qsizetype k = 0;
    for (const int lead : std::as_const(leads)) {
        for (int next = 0; next < 256; ++next) {
            if (next == '\n')
                continue;
            const QStringView part = parts.at(k++);
            // A pair that decodes to one nonzero character is recorded. Otherwise the pair must
            // decode to its two bytes separately, exactly as the single table says. In that case
            // the entry stays 0, and decodeCp932 falls back to the single-byte entry.
            if (part.size() == 1 && part.at(0).unicode() != 0) {
                t->pair[lead - 0x80][next] = part.at(0).unicode();
            } else if (part.size() != 2 || part.at(0).unicode() != t->single[lead]
                       || part.at(1).unicode() != t->single[next]) {
                return t; // not what a table can say: iconv stays in charge
            }
        }
    }
    t->usable = true;
    return t;
}

const Cp932Table &cp932Table()
{
    // Built once on first use; the static initialisation is thread-safe, and the table lives until
    // the program exits.
    static const Cp932Table *table = buildCp932Table();
    return *table;
}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    // Bytes below 0x80 are decoded as Latin-1 here, with no table lookup.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());
    const Cp932Table &t = cp932Table();
    if (!t.usable)
        return decodeWithIconv(bytes);
    // Each step consumes one or two bytes and writes one unit, so the output never exceeds the
    // input length. It is truncated to the written length afterwards.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = begin;
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        // A byte of 0x80 or above that has a following byte first tries the pair table, whose rows
        // 0 to 127 stand for bytes 0x80 to 0xFF. A zero entry means no pair, and the byte is
        // decoded alone.
        if (b >= 0x80 && i + 1 < n) {
            if (const char16_t c = t.pair[b - 0x80][s[i + 1]]) {
                *d++ = c;
                i += 2;
                continue;
            }
        }
        *d++ = t.single[b];
        ++i;
    }
    out.truncate(d - begin);
    return out;
}

Decoded decode(QByteArrayView bytes)
{
    Decoded d;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // The marks are checked in this order: UTF-8, then UTF-16LE, then UTF-16BE. Without a mark,
    // the bytes go to decodeCp932 and d.encoding keeps its initial value.
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        d.encoding = Encoding::Utf8Bom;
        // fromUtf8() would drop a second mark too, a U+FEFF of the text
        // itself, and each save would lose one more.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        d.text = utf8(bytes.sliced(3));
    } else if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
        d.encoding = Encoding::Utf16LE;
        const QByteArrayView body = bytes.sliced(2);
        // An odd trailing byte is dropped, because size/2 rounds down. For example, five body
        // bytes give two characters.
        QString s(body.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(static_cast<char16_t>(at(2 + 2 * i) | (at(3 + 2 * i) << 8)));
        d.text = s;
    } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
        d.encoding = Encoding::Utf16BE;
        const QByteArrayView body = bytes.sliced(2);
        QString s(body.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(static_cast<char16_t>((at(2 + 2 * i) << 8) | at(3 + 2 * i)));
        d.text = s;
    } else {
        d.text = decodeCp932(bytes);
    }
    return d;
}

QByteArray encode(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp932:
        return encodeCp932(text);
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = encoding == Encoding::Utf16LE;
        QByteArray out;
        out.reserve(2 + text.size() * 2);
        // UTF-16 output always begins with its own mark, and each unit is then written in that
        // byte order.
        out.append(le ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (QChar c : text) {
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            const char hi = static_cast<char>(c.unicode() >> 8);
            out.append(le ? lo : hi);
            out.append(le ? hi : lo);
        }
        return out;
    }
    }
    return {};
}

QStringList splitLines(QStringView text)
{
    // Splits at CR, LF or CRLF, counting CRLF as one break. A final break adds no empty last line:
    // "a\r\nb\r\n" gives a and b, while "a\n\nb" gives a, an empty line and b.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

QString joinLines(const QStringList &lines)
{
    // Every line ends with CRLF, the last one included, so joining split lines adds a final break
    // when the original text had none.
    QString s;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    s.reserve(size);
    for (const QString &l : lines) {
        s += l;
        s += QLatin1String("\r\n");
    }
    return s;
}

QString toEditorText(QStringView fileText)
{
    // CR and CRLF both become LF and a lone LF stays, so the result uses LF only.
    QString s;
    s.reserve(fileText.size());
    const qsizetype n = fileText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fileText[i];
        if (c == u'\r') {
            s += u'\n';
            if (i + 1 < n && fileText[i + 1] == u'\n')
                ++i;
        } else {
            s += c;
        }
    }
    return s;
}

QString toFileText(QStringView editorText)
{
    // Every break, whether LF, CR, CRLF or a Unicode paragraph or line separator, becomes CRLF.
    // The extra sixteenth reserved makes room for the added CRs.
    QString s;
    s.reserve(editorText.size() + editorText.size() / 16);
    const qsizetype n = editorText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = editorText[i];
        if (c == u'\r' || c == u'\n') {
            s += QLatin1String("\r\n");
            if (c == u'\r' && i + 1 < n && editorText[i + 1] == u'\n')
                ++i;
        } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            s += QLatin1String("\r\n");
        } else {
            s += c;
        }
    }
    return s;
}

bool readFile(const QString &path, Decoded *out, QString *error)
{
    // The whole file is read at once, and out is assigned only on success. An error gives Qt's
    // reason followed by the path in parentheses.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    *out = decode(bytes);
    return true;
}

const QString TemporaryPrefix = QStringLiteral(".ul-save-");

bool isOwnTemporary(QStringView name)
{
    // Accepts only the prefix followed by exactly six characters, each a letter, digit, underscore
    // or hyphen. Any other name is left alone.
    if (name.size() != TemporaryPrefix.size() + 6 || !name.startsWith(TemporaryPrefix))
        return false;
    for (const QChar c : name.sliced(TemporaryPrefix.size())) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_'
              || u == u'-'))
            return false;
    }
    return true;
}

void removeOwnTemporaries(const QString &dir)
{
    // The wildcard also lists hidden files, which matters because the prefix begins with a dot.
    // Each candidate must then match the exact shape and must not be a symbolic link before it is
    // removed.
    const QStringList names = QDir(dir).entryList({TemporaryPrefix + QLatin1Char('*')},
                                                  QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &name : names) {
        const QString path = QDir(dir).filePath(name);
        if (isOwnTemporary(name) && !QFileInfo(path).isSymLink())
            QFile::remove(path);
    }
}

QString randomTemporaryName(const QString &prefix)
{
    // bounded(62) picks uniformly among the 62 letters and digits, giving 62^6 possible names.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = prefix;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

namespace {

// A new file of a temporary name beside `target`, made with the usual
// permissions (the umask applies); -1 with errno set when none could be made.
int createTemporary(const QString &target, QString *name)
{
    const QString dir = QFileInfo(target).absolutePath() + QLatin1Char('/');
    // O_EXCL makes creation fail with EEXIST when the name is taken, and a new random name is then
    // tried, up to 100 times. Any other error returns at once with errno set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = dir + randomTemporaryName(TemporaryPrefix);
        const int fd = ::open(QFile::encodeName(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // A link keeps pointing where it did: its target gets the new content.
    QString target = path;
    const QFileInfo link(path);
    // For a link, the resolved path is written. If it cannot be canonicalised, for example when
    // its target does not exist, the link's own target path is used.
    if (link.isSymLink()) {
        const QString canonical = link.canonicalFilePath();
        target = canonical.isEmpty() ? link.symLinkTarget() : canonical;
    }
    const auto fail = [&](int code) {
        if (error) {
            // An errno of zero, or an empty system message, falls back to the fixed message. The
            // path shown is the one the caller passed, not the link target.
            QString reason = code ? qt_error_string(code) : QString();
            if (reason.isEmpty())
                reason = QStringLiteral("書き込みに失敗しました。");
            *error = reason + QLatin1String(" (") + path + QLatin1Char(')');
        }
        return false;
    };
    QString temporary;
    // The temporary file sits in the target's folder, so the final rename stays within one file
    // system.
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        return fail(errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const auto discard = [&](int code) {
        ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(code);
    };
    // Written straight through, so that a full disk shows here and the old
    // file is never replaced by a short one.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Interrupted writes are retried. A write of zero bytes is reported as ENOSPC, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return discard(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // The old file's permissions stay with the name.
    struct stat old;
    // When no target exists yet, the temporary keeps the mode it was created with under the umask.
    if (::stat(QFile::encodeName(target).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    // fsync runs before the rename, so the data is on disk before the name switches to it.
    if (::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporaryName.constData());
        return fail(code);
    }
    // rename replaces the target in one step, so readers see either the old file or the complete
    // new one. On every failure path the temporary is unlinked and the target is left unchanged.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0) {
        const int code = errno;
        ::unlink(temporaryName.constData());
        return fail(code);
    }
    return true;
}

bool writeFile(const QString &path, QStringView text, Encoding encoding, QString *error)
{
    // Encodes first and then saves through writeBytes, which adds no further bytes; any mark comes
    // from encode.
    return writeBytes(path, encode(text, encoding), error);
}

} // namespace TextCodec
