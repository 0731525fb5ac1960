/*
 * Reads just enough of a finished PDF to find its pages, then builds the bytes of an incremental
 * update that gives it a flat outline. It reads the startxref pointer, the chain of classic
 * cross-reference sections, the trailer, the catalogue and the page tree. PdfFile uses Scanner to
 * read the cross-reference sections and to look objects up by number, and collectPages walks the
 * page tree through PdfFile::object to list each page's reference in page order. PdfOutlineUpdate
 * ties these together and writes the new objects, cross-reference section and trailer. Any
 * structural problem throws Fail from wherever it is found; only PdfOutlineUpdate catches it and
 * turns it into false and a message.
 */
#include "print/pdfoutline.h"

#include <QHash>
#include <cstring>

namespace {

// Thrown from any depth of parsing; the only handler is in PdfOutlineUpdate, so helpers need no
// error returns.
struct Fail {
    QString why;
};

[[noreturn]] void fail(const char *why)
{
    throw Fail{QString::fromUtf8(why)};
}

bool isWhite(char c)
{
    // Six characters count as white space here, the NUL byte among them.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    // The c != 0 test is needed because strchr also finds the terminating NUL of its own string,
    // so '\0' would otherwise count as a delimiter.
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

struct Ref {
    // -1 means no object; parseRef always sets both fields.
    qint64 number = -1;
    qint64 generation = 0;
};

using Dict = QList<std::pair<QByteArray, QByteArray>>;

// Linear search in which the first match wins. A missing key gives an empty array, which callers
// treat as absent: parseInt fails on it, and an empty /Prev ends the section chain.
QByteArray dictValue(const Dict &dict, const char *key)
{
    for (const auto &[k, v] : dict)
        if (k == key)
            return v;
    return QByteArray();
}

// Accepts plain decimal digits only, so a sign, a decimal point or an empty text gives false. At
// most 18 digits keeps v * 10 + 9 below the largest qint64, so the sum cannot overflow. Example:
// "0042" gives 42.
bool parseInt(QByteArrayView text, qint64 *value)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// Reads PDF syntax from a position: tokens, values as their raw text, and
// dictionaries as key/value lists. Every step is bounded by the data and a
// nesting limit, so a damaged file ends in an error, never a crash.
class Scanner {
public:
    Scanner(QByteArrayView data, qint64 pos) : m_data(data), m_pos(pos)
    {
        // A position equal to the size is allowed; scanning from there gives empty tokens, which
        // callers reject.
        if (pos < 0 || pos > data.size())
            fail("the file refers to a place past its end");
    }

    qint64 pos() const { return m_pos; }

    void skipSpace()
    {
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (isWhite(c)) {
                ++m_pos;
            } else if (c == '%') {
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    bool startsWith(const char *text)
    {
        skipSpace();
        // At the end sliced gives an empty view, so the test is false there rather than out of
        // range.
        return m_data.sliced(m_pos).startsWith(QByteArrayView(text));
    }

    // A regular token (number or keyword).
    QByteArrayView token()
    {
        // May return an empty view when the next byte is a delimiter or the data has ended;
        // integer, expect and parseRef all reject that.
        skipSpace();
        const qint64 from = m_pos;
        while (m_pos < m_data.size() && !isWhite(m_data[m_pos]) && !isDelimiter(m_data[m_pos]))
            ++m_pos;
        return m_data.sliced(from, m_pos - from);
    }

    qint64 integer()
    {
        qint64 v = 0;
        // Fails on an empty token or on one such as "-3" that is not plain digits.
        if (!parseInt(token(), &v))
            fail("a number was expected");
        return v;
    }

    void expect(const char *keyword)
    {
        if (token() != QByteArrayView(keyword))
            fail("the file's structure is not as expected");
    }

    // One value; a reference "n g R" counts as one.
    QByteArrayView value(int depth = 0)
    {
        // The depth limit bounds the recursion for nested dictionaries and arrays.
        if (depth > 64)
            fail("values nested too deep");
        skipSpace();
        if (m_pos >= m_data.size())
            fail("the file ends inside a value");
        const qint64 from = m_pos;
        const char c = m_data[m_pos];
        // Inner values are scanned recursively only to find the closing ">>"; the whole raw slice
        // is what gets returned. A dictionary that never closes fails in the nested value() at the
        // end of the data.
        if (c == '<' && m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '<') {
            m_pos += 2;
            for (;;) {
                skipSpace();
                if (m_pos + 1 < m_data.size() && m_data[m_pos] == '>' && m_data[m_pos + 1] == '>') {
                    m_pos += 2;
                    break;
                }
                value(depth + 1);
            }
        } else if (c == '[') {
            ++m_pos;
            for (;;) {
                skipSpace();
                if (m_pos < m_data.size() && m_data[m_pos] == ']') {
                    ++m_pos;
                    break;
                }
                value(depth + 1);
            }
        } else if (c == '(') {
            // open counts unbalanced parentheses, and a backslash skips the next byte, so an
            // escaped ")" does not close the string.
            int open = 0;
            while (m_pos < m_data.size()) {
                const char s = m_data[m_pos++];
                if (s == '\\')
                    ++m_pos;
                else if (s == '(')
                    ++open;
                else if (s == ')' && --open == 0)
                    break;
            }
            if (open != 0)
                fail("the file ends inside a string");
        } else if (c == '<') {
            // A hexadecimal string runs to the next '>'.
            const qint64 end = m_data.indexOf('>', m_pos);
            if (end < 0)
                fail("the file ends inside a string");
            m_pos = end + 1;
        } else if (c == '/') {
            // The name keeps its slash, which is why keys are compared with texts such as "/Type".
            ++m_pos;
            while (m_pos < m_data.size() && !isWhite(m_data[m_pos]) && !isDelimiter(m_data[m_pos]))
                ++m_pos;
        } else if (c == ']' || c == '>' || c == ')' || c == '{' || c == '}') {
            fail("the file's structure is not as expected");
        } else {
            qint64 first = 0;
            const bool number = parseInt(token(), &first);
            // This guard keeps a value that consumes nothing from ending the loops in the
            // dictionary and array branches.
            if (m_pos == from)
                fail("the file's structure is not as expected");
            if (number) {
                // Perhaps a reference.
                const qint64 after = m_pos;
                qint64 second = 0;
                if (parseInt(token(), &second) && token() == "R")
                    return m_data.sliced(from, m_pos - from);
                m_pos = after;
            }
        }
        return m_data.sliced(from, m_pos - from);
    }

    Dict dict()
    {
        // Keys must be names and values are kept as raw text. Duplicate keys are all kept in
        // order, so dictValue sees the first.
        if (!startsWith("<<"))
            fail("a dictionary was expected");
        m_pos += 2;
        Dict entries;
        for (;;) {
            skipSpace();
            if (m_pos + 1 < m_data.size() && m_data[m_pos] == '>' && m_data[m_pos + 1] == '>') {
                m_pos += 2;
                return entries;
            }
            if (m_pos >= m_data.size() || m_data[m_pos] != '/')
                fail("a dictionary key was expected");
            const QByteArrayView key = value();
            const QByteArrayView v = value();
            entries.append({key.toByteArray(), v.toByteArray()});
        }
    }

private:
    QByteArrayView m_data;
    qint64 m_pos;
};

Ref parseRef(QByteArrayView text)
{
    // Only the given text is scanned. "5 0 R" gives {5, 0}; a direct dictionary or an array in its
    // place fails.
    Scanner s(text, 0);
    Ref r;
    qint64 n = 0;
    qint64 g = 0;
    if (!parseInt(s.token(), &n) || !parseInt(s.token(), &g) || s.token() != "R")
        fail("a reference was expected");
    r.number = n;
    r.generation = g;
    return r;
}

class PdfFile {
public:
    // Keeps the newest trailer and, for each object in use, its byte offset, gathered from every
    // section in the chain. m_data is only a view, so the caller's bytes must outlive this object.
    explicit PdfFile(QByteArrayView data) : m_data(data)
    {
        // Only the last 2048 bytes are searched, for the last "startxref"; the 9 skipped is that
        // keyword's length.
        const qint64 tail = std::max<qint64>(0, data.size() - 2048);
        const qint64 at = data.sliced(tail).lastIndexOf(QByteArrayView("startxref"));
        if (at < 0)
            fail("no cross-reference table was found");
        Scanner s(data, tail + at + 9);
        m_xref = s.integer();
        qint64 section = m_xref;
        // Follows /Prev back through older sections. The limit of 64 hops stops a chain that
        // loops. The first section read is the newest, so its trailer is the one kept.
        for (int hops = 0; section >= 0; ++hops) {
            if (hops > 64)
                fail("too many cross-reference sections");
            const Dict trailer = readSection(section);
            if (hops == 0)
                m_trailer = trailer;
            const QByteArray prev = dictValue(trailer, "/Prev");
            section = -1;
            // Without /Prev, section stays -1 and the loop ends.
            if (!prev.isEmpty() && !parseInt(prev, &section))
                fail("a damaged cross-reference chain");
        }
    }

    qint64 xrefOffset() const { return m_xref; }
    const Dict &trailer() const { return m_trailer; }

    Dict object(const Ref &ref) const
    {
        const auto it = m_offsets.constFind(ref.number);
        if (it == m_offsets.constEnd())
            fail("an object the file refers to is missing");
        // The number found at the offset must match the one asked for. The generation is read and
        // not checked, and the object must be a dictionary.
        Scanner s(m_data, *it);
        if (s.integer() != ref.number)
            fail("the cross-reference table does not match the file");
        s.integer();
        s.expect("obj");
        return s.dict();
    }

private:
    Dict readSection(qint64 offset)
    {
        // Each subsection is "first count" followed by count fixed-width entries "offset
        // generation n|f". The count * 20 test rejects counts the file cannot hold before any loop
        // runs. Free ("f") entries are skipped, and reading stops at "trailer".
        Scanner s(m_data, offset);
        if (!s.startsWith("xref"))
            fail("the file has a cross-reference stream, which is not supported");
        s.expect("xref");
        for (;;) {
            if (s.startsWith("trailer")) {
                s.expect("trailer");
                return s.dict();
            }
            const qint64 first = s.integer();
            const qint64 count = s.integer();
            if (count < 0 || count * 20 > m_data.size())
                fail("a damaged cross-reference table");
            for (qint64 i = 0; i < count; ++i) {
                const qint64 where = s.integer();
                s.integer();
                const QByteArrayView kind = s.token();
                // The newest section read first wins.
                if (kind == "n" && !m_offsets.contains(first + i))
                    m_offsets.insert(first + i, where);
                else if (kind != "n" && kind != "f")
                    fail("a damaged cross-reference table");
            }
        }
    }

    QByteArrayView m_data;
    qint64 m_xref = 0;
    Dict m_trailer;
    QHash<qint64, qint64> m_offsets;
};

// Depth first, in /Kids order, which is page order; any node whose /Type is not /Pages is taken as
// a page. The cap of a million pages bounds the list.
void collectPages(const PdfFile &file, const Ref &node, int depth, QList<Ref> *pages)
{
    if (depth > 32)
        fail("the page tree is nested too deep");
    const Dict dict = file.object(node);
    const QByteArray type = dictValue(dict, "/Type");
    if (type != "/Pages") {
        pages->append(node);
        return;
    }
    const QByteArray kids = dictValue(dict, "/Kids");
    Scanner s(kids, 0);
    if (!s.startsWith("["))
        fail("a damaged page tree");
    // The second scanner starts after '['; calling value() at the bracket would swallow the whole
    // array instead of giving one kid at a time.
    Scanner inner(kids, s.pos() + 1);
    for (;;) {
        inner.skipSpace();
        if (inner.startsWith("]"))
            break;
        collectPages(file, parseRef(inner.value()), depth + 1, pages);
        if (pages->size() > 1000000)
            fail("too many pages");
    }
}

QByteArray refText(qint64 number, qint64 generation = 0)
{
    // Example: refText(7) gives "7 0 R".
    return QByteArray::number(number) + ' ' + QByteArray::number(generation) + " R";
}

// A text string in UTF-16 with its byte-order mark, as hexadecimal.
QByteArray textString(const QString &text)
{
    // Each UTF-16 code unit becomes four uppercase hex digits, so "A" gives <FEFF0041>, and a
    // character outside the basic plane comes out as its two surrogate units.
    QByteArray hex("<FEFF");
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray xrefEntry(qint64 offset, qint64 generation)
{
    // Exactly 20 bytes: 10-digit offset, space, 5-digit generation, space, 'n', CR LF, which is
    // the fixed width a cross-reference entry must have. Example: offset 1234 gives "0000001234
    // 00000 n\r\n".
    return QByteArray::number(offset).rightJustified(10, '0') + ' '
        + QByteArray::number(generation).rightJustified(5, '0') + " n\r\n";
}

} // namespace

bool PdfOutlineUpdate(QByteArrayView pdf, const QList<TPdfBookmark> &marks, QByteArray *update, QString *error)
{
    try {
        const PdfFile file(pdf);
        qint64 size = 0;
        // /Size is one more than the highest object number, so numbering new objects from it
        // cannot clash with existing ones.
        if (!parseInt(dictValue(file.trailer(), "/Size"), &size) || size <= 0)
            fail("the trailer has no size");
        const Ref root = parseRef(dictValue(file.trailer(), "/Root"));
        if (root.number >= size)
            fail("the trailer's catalogue is out of range");
        const Dict catalogue = file.object(root);
        QList<Ref> pages;
        collectPages(file, parseRef(dictValue(catalogue, "/Pages")), 0, &pages);
        // Every bookmark is checked before anything is written, so a bad page never yields a
        // partial update.
        for (const TPdfBookmark &mark : marks)
            if (mark.page < 0 || mark.page >= pages.size())
                fail("a bookmark points at a page the file does not have");

        QByteArray out;
        // The newline makes sure the first "n g obj" starts on a line of its own.
        if (!pdf.endsWith('\n') && !pdf.endsWith('\r'))
            out += '\n';
        // Offsets in an update are absolute, so each object's offset is base plus the bytes
        // written before it.
        const qint64 base = pdf.size();
        const qint64 outline = size;
        const qint64 n = marks.size();

        const qint64 catalogueAt = base + out.size();
        // The catalogue is written again under its own number and generation, so the new section's
        // entry replaces the old one. Its other entries are copied as raw text, and /Outlines and
        // /PageMode are replaced; /UseOutlines opens the outline pane.
        out += QByteArray::number(root.number) + ' ' + QByteArray::number(root.generation) + " obj\n<<\n";
        for (const auto &[key, value] : catalogue)
            if (key != "/Outlines" && key != "/PageMode")
                out += key + ' ' + value + '\n';
        out += "/Outlines " + refText(outline) + "\n/PageMode /UseOutlines\n>>\nendobj\n";

        QList<qint64> offsets;
        offsets.append(base + out.size());
        // With size 20 and three marks, the outline root is object 20 and its items are 21, 22 and
        // 23, with /First 21, /Last 23 and /Count 3.
        out += QByteArray::number(outline) + " 0 obj\n<< /Type /Outlines";
        if (n > 0)
            out += " /First " + refText(outline + 1) + " /Last " + refText(outline + n);
        out += " /Count " + QByteArray::number(n) + " >>\nendobj\n";
        // Items link to their neighbours through /Prev and /Next, and /Fit shows the whole target
        // page.
        for (qint64 i = 0; i < n; ++i) {
            const qint64 number = outline + 1 + i;
            const Ref &page = pages.at(marks.at(i).page);
            offsets.append(base + out.size());
            out += QByteArray::number(number) + " 0 obj\n<< /Title " + textString(marks.at(i).title) + " /Parent "
                + refText(outline);
            if (i > 0)
                out += " /Prev " + refText(number - 1);
            if (i + 1 < n)
                out += " /Next " + refText(number + 1);
            out += " /Dest [" + refText(page.number, page.generation) + " /Fit] >>\nendobj\n";
        }

        const qint64 xrefAt = base + out.size();
        // There are two subsections: one entry for the catalogue, then n + 1 consecutive entries
        // from the outline root on. offsets was filled in that same numbering order.
        out += "xref\n" + QByteArray::number(root.number) + " 1\n" + xrefEntry(catalogueAt, root.generation);
        out += QByteArray::number(outline) + ' ' + QByteArray::number(n + 1) + '\n';
        for (qint64 offset : std::as_const(offsets))
            out += xrefEntry(offset, 0);
        // The new /Size covers the added objects. /Info and /ID are carried over, and /Prev points
        // at the old section so readers still reach the original objects.
        out += "trailer\n<< /Size " + QByteArray::number(outline + n + 1) + " /Root "
            + refText(root.number, root.generation);
        for (const char *key : {"/Info", "/ID"}) {
            const QByteArray value = dictValue(file.trailer(), key);
            if (!value.isEmpty())
                out += ' ' + QByteArray(key) + ' ' + value;
        }
        out += " /Prev " + QByteArray::number(file.xrefOffset()) + " >>\nstartxref\n" + QByteArray::number(xrefAt)
            + "\n%%EOF\n";
        *update = out;
        return true;
    } catch (const Fail &f) {
        // error is optional.
        if (error)
            *error = QStringLiteral("PDFのしおりを作れませんでした (%1)。").arg(f.why);
        return false;
    }
}
