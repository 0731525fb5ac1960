/*
 * Reads and writes the Shift_JIS XML store files of the RSS tree and the bookmark tree. readNode
 * and writeNode walk nested Folder elements for either tree and hand each leaf to a reader or
 * writer for its kind. parseStore decodes and parses the bytes and takes the first Folder under
 * the root as the top node. TStoreFile loads its file, or a fresh one-folder document when there
 * is none, copies existing bytes to ".tmp", and on Save never overwrites a file it found damaged.
 */
#include "feeds/feedstore.h"

#include "base/datachars.h"
#include "base/textcodec.h"
#include "feeds/xmltext.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
const QString LineEnd = QStringLiteral("\r\n");

bool allowedInXml(char32_t c)
{
    // XML 1.0 allows no other control characters, no lone surrogate halves and neither U+FFFE nor
    // U+FFFF; escape drops them.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// True when code page 932 writes the characters and reads them back unchanged.
bool survivesCp932(QStringView text)
{
    // A round trip through the codec; escape tests the whole text once so the common case needs no
    // test per character.
    return TextCodec::decodeCp932(TextCodec::encodeCp932(text)) == text;
}

QString escape(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 16);
    const bool plain = survivesCp932(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char32_t code = ch.unicode();
        qsizetype width = 1;
        // A valid surrogate pair is one code point of width 2; a lone half keeps its own value and
        // allowedInXml drops it.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, text.at(i + 1));
            width = 2;
        }
        if (!allowedInXml(code))
            continue;
        switch (code) {
        case U'&': out += QStringLiteral("&amp;"); continue;
        case U'<': out += QStringLiteral("&lt;"); continue;
        case U'>': out += QStringLiteral("&gt;"); continue;
        // Written as a reference because a parser turns a raw carriage return into a line feed.
        case U'\r': out += QStringLiteral("&#13;"); continue;
        default: break;
        }
        // In attributes, newline and tab become references too, since attribute normalization
        // would turn them into spaces.
        if (attribute) {
            switch (code) {
            case U'"': out += QStringLiteral("&quot;"); continue;
            case U'\n': out += QStringLiteral("&#10;"); continue;
            case U'\t': out += QStringLiteral("&#9;"); continue;
            default: break;
            }
        }
        const QStringView piece = QStringView(text).mid(i, width);
        // Written as it is when the whole text survives Cp932, when it is ASCII or when it alone
        // survives; otherwise as a decimal reference, so code 128512 becomes "&#128512;".
        if (plain || code < 0x80 || survivesCp932(piece))
            out += piece;
        else
            out += QStringLiteral("&#%1;").arg(quint32(code));
        // Skips the low half of a pair.
        i += width - 1;
    }
    return out;
}

QString childText(const QDomElement &E, const QString &name)
{
    return E.firstChildElement(name).text();
}

QString decoded(const QDomElement &E, const QString &name)
{
    // Reading passes false to ReplaceDataChars, the counterpart of true when writing; the
    // timestamps are stored without it.
    return ReplaceDataChars(childText(E, name), false);
}

void appendElement(QString &Text, const QString &name, const QString &value)
{
    Text += QLatin1Char('<') + name + QLatin1Char('>') + XmlEscapeText(value) + QStringLiteral("</") + name
            + QLatin1Char('>');
}

template <class Node, class ReadLeaf>
Node readNode(const QDomElement &E, ReadLeaf readLeaf)
{
    Node node;
    // Only an element named Folder is a folder, with its title in the Name attribute; any other
    // element is read as a leaf, and each child element of a folder becomes a child node.
    if (E.tagName() == QStringLiteral("Folder")) {
        node.Folder = true;
        node.data.Title = E.attribute(QStringLiteral("Name"));
        for (QDomElement c = E.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            node.Children.push_back(readNode<Node>(c, readLeaf));
    } else {
        node.Folder = false;
        readLeaf(E, node.data);
    }
    return node;
}

void readSite(const QDomElement &E, TRSSData &data)
{
    data.Title = decoded(E, QStringLiteral("Title"));
    data.URL = decoded(E, QStringLiteral("URL"));
    data.LastUpDate = childText(E, QStringLiteral("LastUpdate"));
    const QDomElement news = E.firstChildElement(QStringLiteral("News"));
    // Articles are the child elements of the first News element; without one none are read.
    for (QDomElement k = news.firstChildElement(); !k.isNull(); k = k.nextSiblingElement()) {
        TNewsItem item;
        item.TimeStamp = childText(k, QStringLiteral("lastupdate"));
        item.Title = decoded(k, QStringLiteral("title"));
        item.Description = decoded(k, QStringLiteral("description"));
        item.Link = decoded(k, QStringLiteral("link"));
        data.Items.append(item);
    }
}

void readBookmark(const QDomElement &E, TBookMarkData &data)
{
    data.Title = decoded(E, QStringLiteral("Title"));
    data.URL = decoded(E, QStringLiteral("URL"));
}

template <class Node, class WriteLeaf>
void writeNode(const Node &N, QString &Text, WriteLeaf writeLeaf)
{
    if (!N.Folder) {
        writeLeaf(N.data, Text);
        return;
    }
    // Folder names are escaped for attributes; leaf fields are escaped as text by appendElement.
    Text += QStringLiteral("<Folder Name=\"") + XmlEscapeAttribute(N.data.Title) + QStringLiteral("\">");
    for (const Node &child : N.Children)
        writeNode(child, Text, writeLeaf);
    Text += QStringLiteral("</Folder>");
}

void writeSite(const TRSSData &data, QString &Text)
{
    Text += QStringLiteral("<Item>");
    appendElement(Text, QStringLiteral("Title"), ReplaceDataChars(data.Title, true));
    appendElement(Text, QStringLiteral("URL"), ReplaceDataChars(data.URL, true));
    appendElement(Text, QStringLiteral("LastUpdate"), data.LastUpDate);
    Text += QStringLiteral("<News>");
    for (const TNewsItem &item : data.Items) {
        Text += QStringLiteral("<Item>");
        appendElement(Text, QStringLiteral("lastupdate"), item.TimeStamp);
        appendElement(Text, QStringLiteral("title"), ReplaceDataChars(item.Title, true));
        appendElement(Text, QStringLiteral("description"), ReplaceDataChars(item.Description, true));
        appendElement(Text, QStringLiteral("link"), ReplaceDataChars(item.Link, true));
        Text += QStringLiteral("</Item>");
    }
    Text += QStringLiteral("</News></Item>");
}

void writeBookmark(const TBookMarkData &data, QString &Text)
{
    Text += QStringLiteral("<Item>");
    appendElement(Text, QStringLiteral("Title"), ReplaceDataChars(data.Title, true));
    appendElement(Text, QStringLiteral("URL"), ReplaceDataChars(data.URL, true));
    Text += QStringLiteral("</Item>");
}

template <class Node, class Read>
bool parseStore(const QByteArray &bytes, Node *top, bool *hasTop, QString *error, Read read)
{
    QString text;
    QDomDocument doc;
    if (!DecodeXmlBytes(bytes, QStringLiteral("Shift_JIS"), &text, error) || !ParseXmlText(text, &doc, error, StoreXmlBounds))
        return false;
    // Only the first Folder child of the root is read; a root without one still parses, with
    // hasTop false and an empty node.
    const QDomElement first = doc.documentElement().firstChildElement(QStringLiteral("Folder"));
    *hasTop = !first.isNull();
    *top = *hasTop ? read(first) : Node();
    return true;
}

} // namespace

QString NewStoreText(const QString &topName)
{
    // Uses the declaration and CRLF line ends of StoreDocumentText, with one empty top folder.
    return Declaration + LineEnd + QStringLiteral("<Document>") + LineEnd + QStringLiteral("\t<Folder Name=\"")
           + XmlEscapeAttribute(topName) + QStringLiteral("\">") + LineEnd + QStringLiteral("\t</Folder>") + LineEnd
           + QStringLiteral("</Document>") + LineEnd;
}

QString XmlEscapeText(const QString &text)
{
    return escape(text, false);
}

QString XmlEscapeAttribute(const QString &text)
{
    return escape(text, true);
}

TRSSNode ReadRSSNode(const QDomElement &E)
{
    return readNode<TRSSNode>(E, readSite);
}

TBookMarkNode ReadBookmarkNode(const QDomElement &E)
{
    return readNode<TBookMarkNode>(E, readBookmark);
}

void WriteRSSNode(const TRSSNode &N, QString &Text)
{
    writeNode(N, Text, writeSite);
}

void WriteBookmarkNode(const TBookMarkNode &N, QString &Text)
{
    writeNode(N, Text, writeBookmark);
}

QString StoreDocumentText(const QString &nodeText)
{
    // nodeText goes on one line between the Document tags, with no indent.
    return Declaration + LineEnd + QStringLiteral("<Document>") + LineEnd + nodeText + LineEnd
           + QStringLiteral("</Document>") + LineEnd;
}

QString RSSStoreText(const TRSSNode &top)
{
    QString text;
    WriteRSSNode(top, text);
    return StoreDocumentText(text);
}

QString BookmarkStoreText(const TBookMarkNode &top)
{
    QString text;
    WriteBookmarkNode(top, text);
    return StoreDocumentText(text);
}

bool ParseRSSStore(const QByteArray &bytes, TRSSNode *top, bool *hasTop, QString *error)
{
    return parseStore(bytes, top, hasTop, error, ReadRSSNode);
}

bool ParseBookmarkStore(const QByteArray &bytes, TBookMarkNode *top, bool *hasTop, QString *error)
{
    return parseStore(bytes, top, hasTop, error, ReadBookmarkNode);
}

namespace {

// These overloads let the template Load pick the reader by node type.
bool parse(const QByteArray &bytes, TRSSNode *top, bool *hasTop, QString *error)
{
    return ParseRSSStore(bytes, top, hasTop, error);
}

bool parse(const QByteArray &bytes, TBookMarkNode *top, bool *hasTop, QString *error)
{
    return ParseBookmarkStore(bytes, top, hasTop, error);
}

} // namespace

template <class Node>
bool TStoreFile<Node>::Load(QString *error)
{
    const QString name = QFileInfo(m_path).fileName();
    // A missing file is no error: the new-store text is encoded and parsed as if read, and
    // m_existed stays false so Save can tell the cases apart.
    m_existed = QFileInfo::exists(m_path);
    m_damaged = false;
    QByteArray bytes;
    if (m_existed) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file counts as damaged, so Save will not overwrite it.
            m_damaged = true;
            if (error)
                *error = name + QStringLiteral(": ") + file.errorString();
            return false;
        }
        bytes = file.readAll();
    } else {
        bytes = TextCodec::encodeCp932(NewStoreText(m_topName));
    }
    QString message;
    if (!parse(bytes, &top, &m_hasTop, &message)) {
        m_damaged = true;
        // After a parse failure the tree is emptied and the file on disk is left untouched.
        top = Node();
        m_hasTop = false;
        if (error)
            *error = name + QStringLiteral(": ") + message;
        return false;
    }
    // Only an existing file's bytes are copied to ".tmp"; a failed copy sets the error text, yet
    // Load still returns true.
    if (m_existed && !TextCodec::writeBytes(m_path + QStringLiteral(".tmp"), bytes, &message)) {
        if (error)
            *error = name + QStringLiteral(".tmp: ") + message;
    }
    return true;
}

template <class Node>
bool TStoreFile<Node>::Save(const QString &text, QString *error) const
{
    // A damaged file is left as found: Save reports success without writing.
    if (m_damaged)
        return true;
    // Empty text writes nothing over an existing file; without a file it writes the new one-folder
    // document.
    if (text.isEmpty()) {
        if (m_existed)
            return true;
        return TextCodec::writeFile(m_path, NewStoreText(m_topName), TextCodec::Encoding::Cp932, error);
    }
    return TextCodec::writeFile(m_path, text, TextCodec::Encoding::Cp932, error);
}

// The member templates are defined only in this file, so these two node types are the ones other
// files can use.
template class TStoreFile<TRSSNode>;
template class TStoreFile<TBookMarkNode>;
