/*
 * Reads and edits an INI-style settings file by loading it whole into a Document on every call, as
 * a list of lines that each keep their text, their original bytes and their line break. Lookups
 * scan for a bracketed header and then for a "key=" line up to the next header. A write changes or
 * inserts one line and serialises the list again, reusing the stored bytes of every untouched
 * line. The encoding found on load by TextCodec::decode decides both how the lines are split and
 * how edited lines are encoded back.
 */
#include "base/inifile.h"

#include "base/inttext.h"
#include "base/textcodec.h"

#include <QFile>
#include <QList>

namespace {

using TextCodec::Encoding;

bool isBlank(QChar c)
{
    // Only space and tab count as blanks, so other whitespace, such as a full-width space, stays
    // part of names and values.
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    // A line of blanks only gives an empty view, which set() relies on to recognise blank lines.
    return s.sliced(b, e - b);
}

// One line of the file. Lines read from a byte-oriented file keep their
// original bytes, so that a line we never touch is written back exactly as
// it came, even if its bytes would not survive a decode/encode round trip.
struct Line {
    QString text;
    QByteArray raw;      // original bytes of text (no line break); used while rawValid
    bool rawValid = false;
    QByteArray eol;      // "\r\n", "\r", "\n" or empty for a last line without a break
};

class Document {
public:
    // Loads the file; a missing file is an empty document.
    explicit Document(const QString &path)
    {
        QFile f(path);
        // No error flag here: a missing file loads as no lines, and the first write creates it.
        if (!f.exists())
            return;
        if (!f.open(QIODevice::ReadOnly)) {
            m_unreadable = true;
            return;
        }
        m_original = f.readAll();
        // A partial read counts as unreadable too, so WriteString refuses rather than rewriting
        // the file from the bytes it got.
        if (f.error() != QFileDevice::NoError) {
            m_unreadable = true;
            return;
        }
        parse();
    }

    // The file is there but could not be read: writing it now would throw
    // away everything it holds.
    bool unreadable() const { return m_unreadable; }

    // Index of the header line of the first section with that name, or -1.
    qsizetype findSection(QStringView section) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            QStringView name;
            // Section names match without regard to case, and with duplicate headers only the
            // first counts; keys under later copies are never read or changed.
            if (sectionName(m_lines[i].text, &name)
                && name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // First line after the section's last line.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        QStringView dummy;
        // A section runs to the next header line or to the end of the file, so for the last
        // section this returns m_lines.size().
        while (i < m_lines.size() && !sectionName(m_lines[i].text, &dummy))
            ++i;
        return i;
    }

    // Index of the key's line inside the section, or -1. keyName receives the
    // key as the line spells it.
    qsizetype findKey(qsizetype header, QStringView key, QStringView *keyName = nullptr,
                      QStringView *value = nullptr) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const QString &t = m_lines[i].text;
            // The first "=" splits the line, so a value may itself contain "="; lines with no "=",
            // such as blank lines, are skipped.
            const qsizetype eq = t.indexOf(u'=');
            if (eq < 0)
                continue;
            // Example: the line "  Width = 640" gives the name "Width" and the value " 640"; the
            // blanks in the value are left for unquote.
            const QStringView name = trimBlanks(QStringView(t).first(eq));
            if (name.compare(key, Qt::CaseInsensitive) != 0)
                continue;
            if (keyName)
                *keyName = name;
            if (value)
                *value = QStringView(t).sliced(eq + 1);
            return i;
        }
        return -1;
    }

    bool lookup(QStringView section, QStringView key, QString *value) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return false;
        QStringView v;
        if (findKey(header, key, nullptr, &v) < 0)
            return false;
        *value = v.toString();
        return true;
    }

    void set(const QString &section, const QString &key, const QString &value)
    {
        const qsizetype header = findSection(section);
        if (header < 0) {
            terminateLast();
            // A missing section goes at the end of the file with its key, after the last line has
            // been given a break so that the header starts a line of its own.
            append(QLatin1Char('[') + section + QLatin1Char(']'));
            append(key + QLatin1Char('=') + value);
            return;
        }
        QStringView name;
        const qsizetype at = findKey(header, key, &name);
        if (at >= 0) {
            Line &l = m_lines[at];
            // The key keeps the spelling the file has, while the blanks around "=" and the old
            // value are dropped; the line is then encoded afresh with a CR LF break.
            l.text = name.toString() + QLatin1Char('=') + value;
            l.rawValid = false;
            l.eol = "\r\n";
            return;
        }
        // A new key goes after the last non-blank line of its section, so
        // the blank lines that separate it from the next section stay there.
        qsizetype last = sectionEnd(header) - 1;
        // The loop stops at the header, so in a section of blank lines only, the key goes straight
        // after the header. Example: with the header at 4, "A=1" at 5, a blank line at 6 and the
        // next header at 7, sectionEnd gives 7, last goes from 6 to 5, and the key is inserted at
        // 6.
        while (last > header && trimBlanks(m_lines[last].text).isEmpty())
            --last;
        // Needed when the section is the last one in a file without a final break; otherwise the
        // new line would be joined onto it.
        if (m_lines[last].eol.isEmpty())
            m_lines[last].eol = "\r\n";
        Line l;
        l.text = key + QLatin1Char('=') + value;
        l.eol = "\r\n";
        m_lines.insert(last + 1, l);
    }

    QByteArray bytes() const
    {
        // splitText stores no raw bytes, so for UTF-16 the whole text is encoded again with the
        // encoding found on load.
        if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
            QString all;
            for (const Line &l : m_lines)
                all += l.text + QString::fromLatin1(l.eol);
            return TextCodec::encode(all, m_encoding);
        }
        QByteArray out;
        if (m_encoding == Encoding::Utf8Bom)
            out = QByteArray("\xEF\xBB\xBF", 3);
        for (const Line &l : m_lines) {
            // Untouched lines go back byte for byte; only lines made or edited by set() are
            // encoded, in UTF-8 or code page 932.
            out += l.rawValid ? l.raw : encodeLine(l.text);
            out += l.eol;
        }
        return out;
    }

    const QByteArray &original() const { return m_original; }

private:
    static bool sectionName(QStringView text, QStringView *name)
    {
        const QStringView t = trimBlanks(text);
        if (!t.startsWith(u'['))
            return false;
        // Anything after "]" is ignored, and a "[" line without "]" still counts as a header,
        // named by the rest of the line.
        QStringView inner = t.sliced(1);
        const qsizetype close = inner.indexOf(u']');
        if (close >= 0)
            inner = inner.first(close);
        *name = trimBlanks(inner);
        return true;
    }

    void parse()
    {
        // Only UTF-16 uses the decoded text; every other file is split on its bytes, and its lines
        // are decoded one by one.
        const TextCodec::Decoded d = TextCodec::decode(m_original);
        m_encoding = d.encoding;
        if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
            splitText(d.text);
            return;
        }
        // Code page 932 and UTF-8 never use the bytes CR and LF inside a
        // character, so the lines can be cut on the bytes themselves.
        const QByteArray &b = m_original;
        // Skips the mark so that it does not end up in the first line's raw bytes.
        qsizetype i = m_encoding == Encoding::Utf8Bom ? 3 : 0;
        qsizetype start = i;
        const qsizetype n = b.size();
        while (i <= n) {
            if (i == n || b[i] == '\r' || b[i] == '\n') {
                // The position one past the end closes a last line that has no break. A file that
                // ends right after a break, or is empty, gets no extra empty line, so writing it
                // back gives the same bytes. Example: "a\r\nb" gives "a" with "\r\n" and "b" with
                // no break, while "a\r\n" gives only "a".
                if (i == n && start == n)
                    break;
                Line l;
                l.raw = b.mid(start, i - start);
                l.rawValid = true;
                l.text = decodeLine(l.raw);
                if (i < n) {
                    // CR followed by LF is one break; a lone CR or a lone LF is a break of its own
                    // and is kept as it was.
                    const bool crlf = b[i] == '\r' && i + 1 < n && b[i + 1] == '\n';
                    l.eol = b.mid(i, crlf ? 2 : 1);
                    i += crlf ? 2 : 1;
                } else {
                    ++i;
                }
                m_lines.append(l);
                start = i;
            } else {
                ++i;
            }
        }
    }

    // Splits the same way as parse, but on decoded text; the breaks are stored as byte strings so
    // that bytes() can append them through fromLatin1.
    void splitText(QStringView text)
    {
        qsizetype i = 0;
        qsizetype start = 0;
        const qsizetype n = text.size();
        while (i <= n) {
            if (i == n || text[i] == u'\r' || text[i] == u'\n') {
                if (i == n && start == n)
                    break;
                Line l;
                l.text = text.sliced(start, i - start).toString();
                if (i < n) {
                    const bool crlf = text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n';
                    l.eol = crlf ? "\r\n" : (text[i] == u'\r' ? "\r" : "\n");
                    i += crlf ? 2 : 1;
                } else {
                    ++i;
                }
                m_lines.append(l);
                start = i;
            } else {
                ++i;
            }
        }
    }

    QString decodeLine(const QByteArray &raw) const
    {
        return m_encoding == Encoding::Utf8Bom ? QString::fromUtf8(raw)
                                               : TextCodec::decodeCp932(raw);
    }

    QByteArray encodeLine(const QString &text) const
    {
        return m_encoding == Encoding::Utf8Bom ? text.toUtf8() : TextCodec::encodeCp932(text);
    }

    void terminateLast()
    {
        if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
            m_lines.last().eol = "\r\n";
    }

    void append(const QString &text)
    {
        Line l;
        l.text = text;
        l.eol = "\r\n";
        m_lines.append(l);
    }

    QByteArray m_original;
    bool m_unreadable = false;
    // Stays Cp932 when the file was missing, because parse never ran, so a new file is written in
    // code page 932.
    Encoding m_encoding = Encoding::Cp932;
    QList<Line> m_lines;
};

// Only a pair of quotes enclosing the whole trimmed value is removed; a lone quote stays. Example:
// the value ` "abc" ` gives abc.
QString unquote(QStringView value)
{
    QStringView v = trimBlanks(value);
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.sliced(1, v.size() - 2);
    if (v.size() > TIniFile::MaxValueLength) {
        qsizetype cut = TIniFile::MaxValueLength;
        // The cut moves back one place when it would split a surrogate pair, so 2046 characters
        // come back rather than half of a character.
        if (v[cut - 1].isHighSurrogate())
            --cut;
        v = v.first(cut);
    }
    return v.toString();
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // Each read loads and parses the whole file again; nothing is kept between calls.
    const Document doc(m_fileName);
    QString raw;
    if (!doc.lookup(section, key, &raw))
        return def;
    return unquote(raw);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const QString text = ReadString(section, key, QString());
    int value;
    // An empty text, as given by a missing key, fails TryStrToInt, so def comes back; blanks and
    // quotes were already removed by unquote.
    return TryStrToInt(text, &value) ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Example: "2" and "-1" read as true, "0" as false, and "yes" gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Document doc(m_fileName);
    // Going on would write a file holding only the new key in place of the one that could not be
    // read.
    if (doc.unreadable()) {
        m_lastError = QStringLiteral("設定ファイルを読み込めません。 (%1)").arg(m_fileName);
        return false;
    }
    doc.set(section, key, value);
    const QByteArray bytes = doc.bytes();
    // When the edit leaves the bytes as they were (same value, same key spelling, CR LF already
    // there) and the file exists, nothing is written.
    if (bytes == doc.original() && QFile::exists(m_fileName))
        return true;
    return TextCodec::writeBytes(m_fileName, bytes, &m_lastError);
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    // QString::number gives plain decimal text, which ReadInteger reads back.
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
