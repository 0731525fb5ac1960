/*
 * Checks HighlightWord and HighlightWords, which colour every occurrence of given words in a
 * QTextEdit and place the caret. colours() reduces the document to one letter per character by
 * foreground, weight and underline, so results can be written as strings. The tests cover which
 * word wins where occurrences overlap, where the caret ends, that a long document does not scroll
 * and that colouring every occurrence is a single document change.
 */
#include "base/highlightword.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// One letter per character: r red bold, b blue, u underlined green, . plain.
QString colours(const QTextEdit &edit)
{
    QString out;
    // Walks each block's fragments. A fragment is a run of one format, so its length says how many
    // letters to add.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QChar c = u'.';
            // Red also needs bold, blue needs normal weight and green needs underline; any other
            // combination counts as plain.
            if (f.foreground().color() == QColor(Qt::red) && f.fontWeight() == QFont::Bold)
                c = u'r';
            else if (f.foreground().color() == QColor(Qt::blue) && f.fontWeight() == QFont::Normal)
                c = u'b';
            else if (f.foreground().color() == QColor(Qt::green) && f.fontUnderline())
                c = u'u';
            out += QString(it.fragment().length(), c);
        }
        // Blocks are joined by \n with none after the last, matching the plain text layout of the
        // expected strings.
        if (block.next().isValid())
            out += u'\n';
    }
    return out;
}

} // namespace

class TestHighlightWord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
    void oneWordAsBefore();
    void longTextStaysScrolledAndSelectionFree();
    void oneChangeOfTheDocumentForAllOccurrences();
};

void TestHighlightWord::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words"); // red, blue, green in this order
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The last column is the expected caret position after colouring, or -1 when no word is found.
    QTest::newRow("digits then a word") << u"大さじ2と水200cc"_qs << QStringList{u"2"_qs, u"大さじ"_qs, u""_qs}
                                        << u"bbbr..r...."_qs << 3;
    // Words are applied in list order. Where ab and bc overlap on b, the later blue wins, then the
    // second ab is red: rbbrr.
    QTest::newRow("the later word wins") << u"abcab"_qs << QStringList{u"ab"_qs, u"bc"_qs, u""_qs} << u"rbbrr"_qs << 3;
    // Matching is case-sensitive and ignores word boundaries: "Salt" is skipped and "salty"
    // matches.
    QTest::newRow("with letter case, not whole words")
        << u"Salt salt salty"_qs << QStringList{u"salt"_qs, u""_qs, u""_qs} << u".....rrrr.rrrr."_qs << 14;
    QTest::newRow("across lines") << u"1\n22\nx"_qs << QStringList{u"1"_qs, u"2"_qs, u"x"_qs} << u"r\nbb\nu"_qs << 6;
    // Empty words are skipped, and with no match at all the call returns false.
    QTest::newRow("nothing found") << u"abc"_qs << QStringList{u"x"_qs, u""_qs, u"y"_qs} << u"..."_qs << -1;
}

void TestHighlightWord::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    QTextEdit edit;
    edit.setPlainText(text);
    // Each entry gives the word, its colour, bold and underline, the same properties colours()
    // reads back.
    const bool found = HighlightWords(&edit, {{words[0], Qt::red, true, false},
                                             {words[1], Qt::blue, false, false},
                                             {words[2], Qt::green, false, true}});
    QCOMPARE(colours(edit), expected);
    QCOMPARE(found, caret >= 0);
    if (found) {
        // The caret lands at the end of the last occurrence of the last listed word that occurs.
        // In the first row, blue 大さじ ends at 3; in the "across lines" row, x at 5 ends at 6.
        QCOMPARE(edit.textCursor().position(), caret);
        QVERIFY(!edit.textCursor().hasSelection());
    }
}

void TestHighlightWord::oneWordAsBefore()
{
    // A word coloured on top of earlier colours takes over where it occurs.
    QTextEdit edit;
    edit.setPlainText(u"塩 大さじ1 塩"_qs);
    QVERIFY(HighlightWord(&edit, u"1"_qs, Qt::red, true, false));
    QVERIFY(HighlightWord(&edit, u"塩"_qs, Qt::blue, false, false));
    // An empty word finds nothing and returns false, leaving the earlier colours and the caret
    // (after the last 塩, at 8) in place.
    QVERIFY(!HighlightWord(&edit, u""_qs, Qt::blue, false, false));
    QCOMPARE(colours(edit), u"b....r.b"_qs);
    QCOMPARE(edit.textCursor().position(), 8);
}

void TestHighlightWord::longTextStaysScrolledAndSelectionFree()
{
    // Colouring does not move the view, however far the last occurrence is.
    QTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    // The widget is shown and exposed so that layout and the scroll bar range are real.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += u"%1. 砂糖 大さじ2と水200cc\n"_qs.arg(i);
    edit.setPlainText(text);
    QList<THighlight> words;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        words.append({QString(QChar(d)), Qt::red, true, false});
    words.append({u"大さじ"_qs, Qt::blue, false, false});
    QVERIFY(HighlightWords(&edit, words));
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    // The text is taller than the view, so moving to the last occurrence would have moved the bar.
    QVERIFY(edit.verticalScrollBar()->maximum() > 0);
    // The ten one-digit words turn every digit red. The first line "0. 砂糖 大さじ2と水200cc" gives r,
    // five plain, bbb for 大さじ, then the digits.
    QCOMPARE(colours(edit).left(20), u"r.....bbbr..rrr..\nr."_qs);
}

void TestHighlightWord::oneChangeOfTheDocumentForAllOccurrences()
{
    // Each change of the document lays it out again from there on; one
    // change per occurrence made long texts take the square of their length.
    QTextEdit edit;
    QString text;
    for (int i = 0; i < 50; ++i)
        text += u"水200cc 大さじ2\n"_qs;
    edit.setPlainText(text);
    int changes = 0;
    // contentsChange fires once per document change; colouring all occurrences must arrive as a
    // single change.
    connect(edit.document(), &QTextDocument::contentsChange, this, [&] { ++changes; });
    QVERIFY(HighlightWord(&edit, u"2"_qs, Qt::red, true, false));
    QCOMPARE(changes, 1);
    changes = 0;
    // Several words together still make only one change.
    QVERIFY(HighlightWords(&edit, {{u"0"_qs, Qt::red, true, false}, {u"大さじ"_qs, Qt::blue, false, false}}));
    QCOMPARE(changes, 1);
}

QTEST_MAIN(TestHighlightWord)
#include "tst_highlightword.moc"
