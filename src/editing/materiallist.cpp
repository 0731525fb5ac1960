/*
 * Holds the lines of the material file and answers completion queries from them. Match walks the
 * lines in order, keeping track of the current category header and the latest "[" label line. It
 * returns each line that starts with the word together with that line's index, which InsertText
 * later turns back into the text to insert. PickWordBeforeCaret and ExtractField are the helpers
 * that produce the query word and the inserted text.
 */
#include "editing/materiallist.h"

#include "base/textcodec.h"

#include <QFileInfo>

// The line is two slashes, 69 asterisks and two slashes, and Match skips any line exactly equal to
// it.
const QString TMaterialList::CommentLine =
    QStringLiteral("//") + QString(69, QLatin1Char('*')) + QStringLiteral("//");

namespace {

bool isDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case 0x2028: // line and paragraph breaks as an editor holds them
    case 0x2029:
    case 0x3000: // full-width blank
    case u' ':
    case u',':
    case 0x3001: // "、"
    case u'.':
    case u')':
    case u'(':
    case u'{':
    case u'}':
    case u'/':
        return true;
    default:
        return false;
    }
}

} // namespace

TPickedWord PickWordBeforeCaret(QStringView text, int caret)
{
    TPickedWord picked;
    caret = qBound(0, caret, int(text.size()));
    picked.start = caret;
    if (caret == 0)
        return picked;
    // The character just before the caret always belongs to the word; the
    // walk starts one further back, and the text's first character joins
    // the word whatever it is.
    int start = 0;
    // Example: for the text "ab cd" with caret 5, the loop scans indices 3 down to 1, finds the
    // blank at 2 and picks "cd" starting at 3. Caret 1 never enters the loop and picks the first
    // character.
    for (int i = caret - 2; i > 0; --i) {
        if (isDelimiter(text.at(i))) {
            start = i + 1;
            break;
        }
    }
    picked.start = start;
    QString word = text.mid(start, caret - start).toString();
    word.remove(QChar(0x3000));
    word.remove(QChar(0x3001));
    picked.word = word;
    return picked;
}

QString ExtractField(const QString &text, const QString &delimiter, int n)
{
    if (n < 1)
        return QString();
    if (delimiter.isEmpty())
        return n == 1 ? text : QString();
    // Empty fields are kept, so two delimiters in a row count as a field: splitting "a  b" at a
    // blank gives "a", "" and "b".
    const QStringList fields = text.split(delimiter, Qt::KeepEmptyParts);
    return n <= fields.size() ? fields.at(n - 1) : QString();
}

bool TMaterialList::load(const QString &path, QString *error)
{
    // The list is cleared first, so a failed read leaves it empty.
    m_lines.clear();
    if (!QFileInfo(path).isFile())
        return true;
    TextCodec::Decoded decoded;
    if (!TextCodec::readFile(path, &decoded, error))
        return false;
    m_lines = TextCodec::splitLines(decoded.text);
    return true;
}

int TMaterialList::CategoryOfHeader(QStringView line)
{
    static const char16_t *const headers[CategoryCount] = {u"【野菜】", u"【肉】",   u"【果物】",
                                                           u"【調味料】", u"【材料】", u"【麺】"};
    for (int i = 0; i < CategoryCount; ++i)
        if (line == QStringView(headers[i]))
            return i;
    return -1;
}

QColor TMaterialList::CategoryColour(int category, const QColor &none)
{
    switch (category) {
    case 0: return QColor(0, 128, 0);
    case 1: return QColor(0, 64, 128);
    case 2: return QColor(255, 128, 0);
    case 3: return QColor(0, 0, 0);
    case 4: return QColor(64, 0, 0);
    case 5: return QColor(128, 64, 64);
    default: return none;
    }
}

QList<TMaterialMatch> TMaterialList::Match(const QString &word) const
{
    QList<TMaterialMatch> matches;
    int category = -1;
    QString label;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (line == CommentLine)
            continue;
        const int header = CategoryOfHeader(line);
        if (header >= 0) {
            // A label names a group within its category only.
            category = header;
            label.clear();
        }
        if (line.startsWith(QLatin1Char('[')))
            label = line;
        // A label line is offered too when it starts with the word. Example: under the label
        // "[soup]", the line "tofu" matched by "to" reads "[soup]  tofu".
        if (!word.isEmpty() && line.startsWith(word))
            matches.append({label + QStringLiteral("  ") + line, category, i});
    }
    return matches;
}

QString TMaterialList::InsertText(int tag) const
{
    if (tag < 0 || tag >= m_lines.size())
        return QString();
    QString text = ExtractField(m_lines.at(tag), QStringLiteral(" "), 1);
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}
