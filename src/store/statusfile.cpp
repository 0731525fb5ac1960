/*
 * Keeps a text file of key=value lines as a list of lines together with the encoding it was
 * decoded from. Reading goes through TextCodec into m_lines and m_encoding; lookups and edits scan
 * m_lines with indexOfKey; writing joins the lines and encodes them in the remembered encoding.
 * The static lookUp reads raw text in one pass with the same key rules, without building a line
 * list. LoadRecipeStatus locates the file in a recipe folder, fills a fresh TStatusFile and
 * reports the path to write back to.
 */
#include "store/statusfile.h"

#include "store/recipefiles.h"

#include <limits>

// Lookups ignore case, so these spellings only decide how a line appended by setValue is written.
const QString TStatusFile::IconKey = QStringLiteral("Icon");
const QString TStatusFile::KindKey = QStringLiteral("Kind");
const QString TStatusFile::AmountKey = QStringLiteral("Amount");
const QString TStatusFile::CalorieKey = QStringLiteral("Calorie");
const QString TStatusFile::PriceKey = QStringLiteral("Price");
const QString TStatusFile::WorkTimeKey = QStringLiteral("WorkTime");
const QString TStatusFile::DateKey = QStringLiteral("Date");
const QString TStatusFile::GroupKey = QStringLiteral("Group");
const QString TStatusFile::SaltKey = QStringLiteral("Salt");
const QString TStatusFile::NiceValueKey = QStringLiteral("NiceValue");
const QString TStatusFile::DifficultValueKey = QStringLiteral("DifficultValue");
const QString TStatusFile::ImageFileNameKey = QStringLiteral("ImageFileName");

bool TStatusFile::load(const QString &path, QString *error)
{
    TextCodec::Decoded d;
    // A failed read returns before either member is assigned, so the previous lines and encoding
    // stay.
    if (!TextCodec::readFile(path, &d, error))
        return false;
    m_lines = TextCodec::splitLines(d.text);
    // Remembered so that toBytes writes the file back in the encoding it arrived in.
    m_encoding = d.encoding;
    return true;
}

void TStatusFile::setBytes(QByteArrayView bytes)
{
    const TextCodec::Decoded d = TextCodec::decode(bytes);
    m_lines = TextCodec::splitLines(d.text);
    m_encoding = d.encoding;
}

void TStatusFile::setText(QStringView text)
{
    m_lines = TextCodec::splitLines(text);
}

qsizetype TStatusFile::indexOfKey(const QString &key) const
{
    // A key never holds "=", so a line carries `key` exactly when its first
    // "=" sits right after a case-blind copy of it: one character decides
    // for almost every line.
    const qsizetype k = key.size();
    if (key.contains(QLatin1Char('=')))
        return -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        // The size test keeps line.at(k) in range; with an empty key, a line that begins with "="
        // matches.
        if (line.size() > k && line.at(k) == u'='
            && QStringView(line).left(k).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStatusFile::value(const QString &key) const
{
    const qsizetype i = indexOfKey(key);
    if (i < 0)
        return QString();
    // The matched line's key has exactly key.size() characters, so the value starts one past them.
    // For example, "price=a=b" with key "Price" gives "a=b".
    return m_lines.at(i).mid(key.size() + 1);
}

namespace {

// Case-blind key match with two cheap exits: the exact spelling (what the
// program writes) and a first letter that differs even without case.
bool sameKey(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (!a.isEmpty()) {
        // Callers pass views of equal size, so b[0] exists whenever a[0] does. ASCII characters
        // that match without case differ at most in bit 0x20, so differing with that bit set
        // proves a mismatch; pairs that fold alike but are not letters fall through to the full
        // compare.
        const char16_t x = a[0].unicode(), y = b[0].unicode();
        if (x < 0x80 && y < 0x80 && (x | 0x20) != (y | 0x20))
            return false;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void TStatusFile::lookUp(QStringView text, const QString *keys, QString *values, int count)
{
    Q_ASSERT(count <= 64);
    // One bit per key still sought. A count of 64 is handled apart because shifting a 64-bit value
    // by 64 is undefined.
    quint64 pending = count >= 64 ? ~quint64(0) : (quint64(1) << count) - 1;
    // A key holding "=" needs no care: the key of a line never holds one,
    // so it never matches.
    for (int j = 0; j < count; ++j)
        values[j].clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Stops as soon as every key has been found, often well before the end of the text.
    while (start < n && pending) {
        qsizetype end = start;
        qsizetype eq = -1;
        while (end < n && text[end] != u'\r' && text[end] != u'\n') {
            if (eq < 0 && text[end] == u'=')
                eq = end;
            ++end;
        }
        if (eq >= 0) {
            const QStringView key = text.sliced(start, eq - start);
            for (int j = 0; j < count; ++j) {
                // The cheap size test runs first. Clearing the bit makes the first line with a key
                // win, so with "Kind=2" followed by "kind=3" the value is "2".
                if ((pending >> j & 1) && keys[j].size() == key.size() && sameKey(key, keys[j])) {
                    values[j] = text.sliced(eq + 1, end - eq - 1).toString();
                    pending &= ~(quint64(1) << j);
                }
            }
        }
        // CR LF is taken as one break; a lone CR or a lone LF also ends a line.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

bool TStatusFile::parseInt(QStringView text, int *out)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is rejected.
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // The loop lets the value reach INT_MAX + 1, so "-2147483648" passes while "2147483648"
        // fails the later range test. A long run of digits stops here before qint64 could
        // overflow.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    *out = int(v);
    return true;
}

int TStatusFile::intValue(const QString &key, int fallback) const
{
    int v = 0;
    // A missing key yields an empty string, which parseInt rejects, so the fallback is returned.
    return parseInt(value(key), &v) ? v : fallback;
}

void TStatusFile::setValue(const QString &key, const QString &value)
{
    const qsizetype i = indexOfKey(key);
    if (value.isEmpty()) {
        // Removing a key that is not present does nothing.
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    if (i < 0) {
        m_lines.append(key + QLatin1Char('=') + value);
        return;
    }
    QString &line = m_lines[i];
    // Keeps the line's own spelling of the key: with the line "price=300", setValue("Price",
    // "350") gives "price=350".
    line = line.left(key.size() + 1) + value;
}

QString TStatusFile::toText() const
{
    return TextCodec::joinLines(m_lines);
}

QByteArray TStatusFile::toBytes() const
{
    return TextCodec::encode(toText(), m_encoding);
}

bool TStatusFile::save(const QString &path, QString *error) const
{
    return TextCodec::writeBytes(path, toBytes(), error);
}

RecipeFileRead LoadRecipeStatus(const QString &recipeDir, TStatusFile *status, QString *path,
                                QString *error)
{
    QByteArray bytes;
    QString found;
    const RecipeFileRead r = TRecipeFolderReader(recipeDir).read(RecipeFiles::StatusFile, &bytes,
                                                                 MaxRecipeTextBytes, error, &found);
    *status = TStatusFile();
    if (r == RecipeFileRead::Ok)
        status->setBytes(bytes);
    *path = r == RecipeFileRead::Missing ? JoinPath(recipeDir, RecipeFiles::StatusFile) : found;
    return r;
}
