#include "base/xmlbounds.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// What the parser allows one entity to expand into; a larger one makes the
// document ill-formed anyway.
constexpr qint64 EntityExpansionLimit = 4096;

QString count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// The names of the entity references in the text, each reported once per
// occurrence. Character references ("&#...;") are skipped.
template <typename Report>
void forEachReference(QStringView text, Report report)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'&')
            continue;
        qsizetype j = i + 1;
        while (j < n && isNameChar(text[j]))
            ++j;
        if (j < n && j > i + 1 && text[j] == u';')
            report(text.sliced(i + 1, j - i - 1));
        i = j - 1;
    }
}

class TEntitySizes {
public:
    explicit TEntitySizes(const QXmlStreamEntityDeclarations &declarations)
    {
        for (const QXmlStreamEntityDeclaration &d : declarations) {
            // Only internal general entities expand; the parser resolves no
            // external ones.
            if (d.systemId().isEmpty() && d.publicId().isEmpty() && !m_values.contains(d.name().toString()))
                m_values.insert(d.name().toString(), d.value().toString());
        }
    }

    bool isEmpty() const { return m_values.isEmpty(); }

    // The characters one reference to the entity stands for; unknown
    // names count nothing (the parser refuses or keeps them as written).
    qint64 expansion(QStringView name)
    {
        const QString key = name.toString();
        const auto known = m_sizes.constFind(key);
        if (known != m_sizes.constEnd())
            return *known;
        const auto value = m_values.constFind(key);
        if (value == m_values.constEnd())
            return 0;
        // A reference to itself, directly or not, is an error the parser
        // reports; count it as the most an entity may hold.
        m_sizes.insert(key, EntityExpansionLimit);
        qint64 size = value->size();
        forEachReference(*value, [&](QStringView inner) {
            const qint64 s = expansion(inner);
            if (s > 0)
                size += s - (inner.size() + 2);
        });
        size = std::clamp<qint64>(size, 0, EntityExpansionLimit);
        m_sizes.insert(key, size);
        return size;
    }

private:
    QHash<QString, QString> m_values;
    QHash<QString, qint64> m_sizes;
};

} // namespace

bool CheckXmlBounds(const QString &text, const TXmlBounds &bounds, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString tooMuch = QStringLiteral("文書のテキストが多すぎます（実体参照を展開して %1 文字まで読み込めます）。")
                                .arg(count(bounds.maxTotalChars));

    QXmlStreamReader reader(text);
    // Prefixes such as "dc:" must not need a declaration, as for the parser
    // that reads the document afterwards.
    reader.setNamespaceProcessing(false);

    // Before the first element: weigh the entities the document declares.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            TEntitySizes sizes(reader.entityDeclarations());
            if (sizes.isEmpty())
                continue;
            // What the references add to the document: past the bound, the
            // texts would be too; within it, the walk below counts them.
            qint64 growth = 0;
            const QStringView rest = QStringView(text).sliced(qMin<qsizetype>(reader.characterOffset(), text.size()));
            forEachReference(rest, [&](QStringView name) {
                const qint64 s = sizes.expansion(name);
                if (s > 0)
                    growth += s - (name.size() + 2);
            });
            if (growth > bounds.maxTotalChars)
                return fail(tooMuch);
            continue;
        }
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            break;
    }

    int depth = 0;
    qint64 run = 0;
    qint64 total = 0;
    for (QXmlStreamReader::TokenType token = reader.tokenType(); token != QXmlStreamReader::Invalid
                                                                && token != QXmlStreamReader::EndDocument;
         token = reader.readNext()) {
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (++depth > bounds.maxDepth)
                return fail(QStringLiteral("要素の入れ子が深すぎます（%1 段まで読み込めます）。").arg(bounds.maxDepth));
            run = 0;
            for (const QXmlStreamAttribute &a : reader.attributes())
                total += a.value().size();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            run = 0;
            break;
        case QXmlStreamReader::Characters:
            run += reader.text().size();
            total += reader.text().size();
            if (run > bounds.maxTextChars)
                return fail(QStringLiteral("テキストが長すぎます（一つのテキストは %1 文字まで読み込めます）。")
                                .arg(count(bounds.maxTextChars)));
            break;
        default:
            break;
        }
        if (total > bounds.maxTotalChars)
            return fail(tooMuch);
    }
    return true;
}
