// Hostile XML through every reader of XML the program has: a feed, the
// feed and bookmark stores, the column set and the mail file. Each must
// refuse the document with a message that says why, quickly and without
// building what the document would expand into, and write nothing.
#include "exchange/mailfile.h"
#include "feeds/feedstore.h"
#include "feeds/xmltext.h"
#include "list/columnset.h"
#include "tests/support/testfiles.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The document as each reader expects it, with the hostile part where a
// text belongs and the root named for a document type declaration.
struct TReader {
    QString root;
    QString before;
    QString after;
    // False with the message when the document is refused.
    std::function<bool(const QByteArray &, QString *)> read;
};

TReader readerFor(const QString &name, const QString &scratch)
{
    if (name == u"feed")
        return {u"rss"_qs, u"<rss version=\"2.0\"><channel><item><title>t</title><description>"_qs,
                u"</description></item></channel></rss>"_qs, [](const QByteArray &bytes, QString *error) {
                    QString text;
                    QDomDocument doc;
                    return DecodeXmlBytes(bytes, QString(), &text, error) && ParseXmlText(text, &doc, error);
                }};
    if (name == u"RSS.dat")
        return {u"Document"_qs,
                u"<Document><Folder Name=\"RSS\"><Item><Title>t</Title><URL>http://x/</URL><LastUpdate/><News>"
                "<Item><lastupdate/><title>t</title><description>"_qs,
                u"</description><link/></Item></News></Item></Folder></Document>"_qs,
                [](const QByteArray &bytes, QString *error) {
                    TRSSNode top;
                    bool hasTop = false;
                    return ParseRSSStore(bytes, &top, &hasTop, error);
                }};
    if (name == u"Bookmark.dat")
        return {u"Document"_qs, u"<Document><Folder Name=\"BOOKMARK\"><Item><Title>"_qs,
                u"</Title><URL>http://x/</URL></Item></Folder></Document>"_qs,
                [](const QByteArray &bytes, QString *error) {
                    TBookMarkNode top;
                    bool hasTop = false;
                    return ParseBookmarkStore(bytes, &top, &hasTop, error);
                }};
    if (name == u"Column.dat")
        return {u"Document"_qs, u"<Document><List><Column><Caption>"_qs,
                u"</Caption><Width>70</Width><Use>True</Use></Column></List></Document>"_qs,
                [scratch](const QByteArray &bytes, QString *error) {
                    put(scratch + u"Column.dat"_qs, bytes);
                    TColumnDatas columns;
                    return ColumnSet::Load(scratch, &columns, error);
                }};
    // The mail file: refused means no recipe, not even an empty folder.
    return {u"root"_qs, u"<root><Status><Kind>k</Kind></Status><Material>"_qs, u"</Material></root>"_qs,
            [scratch](const QByteArray &bytes, QString *error) {
                put(scratch + u"mail/Curry.ulr"_qs, bytes);
                const QString cook = scratch + u"Cook"_qs;
                QDir().mkpath(cook);
                const TMailImport result = ImportMailFile(cook, TCookItems(), scratch + u"mail/Curry.ulr"_qs);
                *error = result.message;
                const bool empty = QDir(cook).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
                return result.outcome != MailImportOutcome::Failed || !empty;
            }};
}

} // namespace

class TestHostileXml : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedByEveryReader_data();
    void refusedByEveryReader();
};

void TestHostileXml::refusedByEveryReader_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    for (const QString &reader : {u"feed"_qs, u"RSS.dat"_qs, u"Bookmark.dat"_qs, u"Column.dat"_qs, u"mail file"_qs}) {
        // 50,000 references to a 4,000-character entity: each one within
        // the parser's limit, 200 million characters together.
        QTest::addRow("%s: entity expansion", qPrintable(reader))
            << reader << u"entities"_qs << u"文書のテキストが多すぎます"_qs;
        // The parser's time grows with the square of the depth.
        QTest::addRow("%s: deep nesting", qPrintable(reader))
            << reader << u"depth"_qs << u"要素の入れ子が深すぎます"_qs;
    }
}

void TestHostileXml::refusedByEveryReader()
{
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const TReader r = readerFor(reader, dir.path() + u'/');

    QString doctype;
    QString payload;
    if (kind == u"entities") {
        doctype = u"<!DOCTYPE "_qs + r.root + u" [<!ENTITY e \""_qs + QString(4000, u'a') + u"\">]>"_qs;
        payload = u"&e;"_qs.repeated(50000);
    } else {
        payload = u"<b>"_qs.repeated(20000) + u"x"_qs + u"</b>"_qs.repeated(20000);
    }
    const QByteArray bytes = cp932(u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"_qs + doctype + r.before
                                   + payload + r.after);

    QString error;
    QVERIFY(!r.read(bytes, &error));
    QVERIFY2(error.contains(reason), qPrintable(error.left(200)));
}

QTEST_GUILESS_MAIN(TestHostileXml)
#include "tst_hostilexml.moc"
