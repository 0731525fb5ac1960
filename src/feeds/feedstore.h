#pragma once

#include <QList>
#include <QString>
#include <vector>

class QByteArray;
class QDomElement;

// One article of a feed, as the feed gave it (the description already cleaned).
struct TNewsItem {
    QString TimeStamp;
    QString Title;
    QString Description;
    QString Link;
};

// What a node of the feed site tree carries. A folder has only a title.
struct TRSSData {
    QString Title;
    QString URL;
    QString LastUpDate;
    QList<TNewsItem> Items;
};

// What a node of the bookmark tree carries. A folder has only a title.
struct TBookMarkData {
    QString Title;
    QString URL;
};

// A folder or a leaf (site or bookmark) of a stored tree, with its subtree.
template <class Data>
struct TStoreNode {
    bool Folder = true;
    Data data;
    std::vector<TStoreNode> Children;
};
using TRSSNode = TStoreNode<TRSSData>;
using TBookMarkNode = TStoreNode<TBookMarkData>;

// The name of the one top folder of each store.
inline QString RSSTopName() { return QStringLiteral("RSS"); }
inline QString BookmarkTopName() { return QStringLiteral("BOOKMARK"); }

// The five lines of a store that holds only its empty top folder.
QString NewStoreText(const QString &topName);

// The subtree of one element of the file: "Folder" gives a folder, any other
// element a leaf.
TRSSNode ReadRSSNode(const QDomElement &E);
TBookMarkNode ReadBookmarkNode(const QDomElement &E);

// Appends a node and its subtree, without any break or indentation.
void WriteRSSNode(const TRSSNode &N, QString &Text);
void WriteBookmarkNode(const TBookMarkNode &N, QString &Text);

// The whole file around the written top folder: declaration, "<Document>",
// the text, "</Document>", each on its own line.
QString StoreDocumentText(const QString &nodeText);
QString RSSStoreText(const TRSSNode &top);
QString BookmarkStoreText(const TBookMarkNode &top);

// XML escaping for the store files. Besides the markup characters it writes
// a character that Shift_JIS cannot hold as a character reference, so nothing
// typed or fetched turns into "?", and drops characters XML cannot carry.
QString XmlEscapeText(const QString &text);
QString XmlEscapeAttribute(const QString &text);

// Parses the bytes of a store file. False with the parser's message when it
// is not well-formed; a document without a top folder gives hasTop false.
bool ParseRSSStore(const QByteArray &bytes, TRSSNode *top, bool *hasTop, QString *error);
bool ParseBookmarkStore(const QByteArray &bytes, TBookMarkNode *top, bool *hasTop, QString *error);

// A store file as the program reads it at start and writes it at the end.
// A file that exists is parsed and, when good, copied byte for byte to the
// same name with ".tmp"; a missing file gives the new store. A damaged file
// is remembered as such and never written over.
template <class Node>
class TStoreFile {
public:
    TStoreFile(const QString &path, const QString &topName) : m_path(path), m_topName(topName) {}

    // False when the file could not be read or parsed (message in error).
    // A failed backup copy is reported in error too but the store is used.
    bool Load(QString *error);
    // Writes the text at the end of the program, unless the loaded file was
    // damaged. An empty text means "as loaded": a file that existed is left
    // as it is, a missing one gets the new store.
    bool Save(const QString &text, QString *error) const;

    const QString &path() const { return m_path; }
    bool damaged() const { return m_damaged; }
    bool hasTop() const { return m_hasTop; }
    Node top;

private:
    QString m_path;
    QString m_topName;
    bool m_existed = false;
    bool m_damaged = false;
    bool m_hasTop = false;
};

using TRSSStoreFile = TStoreFile<TRSSNode>;
using TBookmarkStoreFile = TStoreFile<TBookMarkNode>;
extern template class TStoreFile<TRSSNode>;
extern template class TStoreFile<TBookMarkNode>;
