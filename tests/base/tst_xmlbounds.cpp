// The bounds every reader of outside XML applies before it builds anything:
// where each bound lies, how entities are weighed, and what passes on to
// the parser.
#include "base/xmlbounds.h"

#include <QtTest>

class TestXmlBounds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bounds_data();
    void bounds();
};

void TestXmlBounds::bounds_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("refusal"); // empty: passes
    const QString ten = u"0123456789"_qs;
    const QString text = u"テキストが長すぎます"_qs;
    const QString total = u"文書のテキストが多すぎます"_qs;
    const QString depth = u"要素の入れ子が深すぎます"_qs;
    // The bounds of the rows: 10 characters a text, 25 in all, depth 3.
    QTest::newRow("text at its bound") << u"<a>"_qs + ten + u"</a>"_qs << QString();
    QTest::newRow("text past its bound") << u"<a>"_qs + ten + u"x</a>"_qs << text;
    // One text, however the document writes it.
    QTest::newRow("text through an entity and CDATA")
        << u"<!DOCTYPE a [<!ENTITY e \"12345\">]><a>&e;<![CDATA[678]]>9&amp;x</a>"_qs << text;
    QTest::newRow("texts of several elements") << u"<a><b>"_qs + ten + u"</b><b>"_qs + ten + u"</b></a>"_qs << QString();
    QTest::newRow("all texts past the bound")
        << u"<a><b>"_qs + ten + u"</b><b>"_qs + ten + u"</b><b>123456</b></a>"_qs << total;
    QTest::newRow("attributes count") << u"<a x=\""_qs + ten + ten + u"\">123456</a>"_qs << total;
    // Weighed before anything is expanded: each reference with what it
    // stands for, entities inside entities included.
    QTest::newRow("entity references past the bound")
        << u"<!DOCTYPE a [<!ENTITY e \"1234567\">]><a><b>&e;</b><b>&e;</b><b>&e;</b><b>&e;</b></a>"_qs << total;
    QTest::newRow("expansion refused before it is made")
        << u"<!DOCTYPE a [<!ENTITY e \""_qs + ten.repeated(10) + u"\">]><a>"_qs + u"&e;"_qs.repeated(50) + u"</a>"_qs
        << total;
    QTest::newRow("nested entities")
        << u"<!DOCTYPE a [<!ENTITY e \"12345\"><!ENTITY f \"&e;&e;\">]><a><b>&f;</b><b>&f;</b><b>&f;</b></a>"_qs
        << total;
    QTest::newRow("an entity declared, not used")
        << u"<!DOCTYPE a [<!ENTITY e \""_qs + ten.repeated(100) + u"\">]><a>x</a>"_qs << QString();
    QTest::newRow("depth at its bound") << u"<a><b><c/></b></a>"_qs << QString();
    QTest::newRow("depth past its bound") << u"<a><b><c><d/></c></b></a>"_qs << depth;
    // Left to the parser, which names the fault and its place.
    QTest::newRow("not well-formed") << u"<a><b></a>"_qs << QString();
    QTest::newRow("prefix without a namespace") << u"<rss><dc:date>d</dc:date></rss>"_qs << QString();
}

void TestXmlBounds::bounds()
{
    QFETCH(QString, xml);
    QFETCH(QString, refusal);
    QString error;
    const bool ok = CheckXmlBounds(u"<?xml version=\"1.0\"?>"_qs + xml, TXmlBounds{10, 25, 3}, &error);
    QCOMPARE(ok, refusal.isEmpty());
    QVERIFY2(error.startsWith(refusal), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestXmlBounds)
#include "tst_xmlbounds.moc"
