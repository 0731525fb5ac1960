/*
 * Qt Test cases for keyword search. SplitKeywords cuts a query into keywords, and ExpandSynonyms
 * gives the other spellings in a keyword's group. MatchKeywords and TKeywordMatcher decide whether
 * a text holds every keyword, either as written or through a synonym. HighlightKeywords colours
 * the hits in a QTextEdit, and Refinement keeps the query history and sets catalogue items visible
 * or hidden. Each table-driven slot X pairs with an X_data table whose rows it fetches; the match
 * rows are checked against both matchers, and a pseudo-random loop compares the matcher with a
 * rule built only from split and expand.
 */
#include "list/highlightkeywords.h"
#include "list/keywords.h"
#include "list/refinement.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

// QtTest runs every private slot as a test function, and for each slot named X it first runs
// X_data and then runs X once per row.
class TestKeywords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void synonyms_data();
    void synonyms();
    void synonymTableIsComplete();
    void match_data();
    void match();
    void matcherAgreesWithMatch();
    void highlight_data();
    void highlight();
    void highlightLeavesOtherTextAndEarlierColours();
    void highlightBeyondThePalette();
    void history_data();
    void history();
    void refineCatalogue();
};

void TestKeywords::split_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("keywords");
    QTest::newRow("one") << u"卵"_qs << QStringList{u"卵"_qs};
    QTest::newRow("space") << u"卵 塩"_qs << QStringList{u"卵"_qs, u"塩"_qs};
    QTest::newRow("ideographic space") << u"卵　塩"_qs << QStringList{u"卵"_qs, u"塩"_qs};
    // Each separator ends one keyword, so two separators in a row leave an empty keyword between
    // them, while a tab separates without leaving one.
    QTest::newRow("two spaces keep an empty keyword") << u"卵  塩"_qs << QStringList{u"卵"_qs, QString(), u"塩"_qs};
    QTest::newRow("mixed spaces") << u"卵 　塩"_qs << QStringList{u"卵"_qs, QString(), u"塩"_qs};
    QTest::newRow("leading space") << u" 卵"_qs << QStringList{QString(), u"卵"_qs};
    QTest::newRow("trailing space") << u"卵 "_qs << QStringList{u"卵"_qs, QString()};
    QTest::newRow("comma separates") << u"卵,塩"_qs << QStringList{u"卵"_qs, u"塩"_qs};
    QTest::newRow("tab separates, no empty item") << u"卵\t塩"_qs << QStringList{u"卵"_qs, u"塩"_qs};
    // Leading control characters vanish entirely instead of producing empty keywords.
    QTest::newRow("leading control characters skipped") << u"\t\x01卵"_qs << QStringList{u"卵"_qs};
    QTest::newRow("quoted keyword holds a comma") << u"\"卵,塩\""_qs << QStringList{u"卵,塩"_qs};
    // Inside quotes a blank is kept as a comma, so the quoted pair stays one keyword.
    QTest::newRow("a space inside quotes turns into a comma")
        << u"\"卵 塩\""_qs << QStringList{u"卵,塩"_qs};
    QTest::newRow("doubled quote") << u"\"a\"\"b\""_qs << QStringList{u"a\"b"_qs};
    QTest::newRow("unclosed quote takes the rest") << u"x,\"abc"_qs << QStringList{u"x"_qs, u"abc"_qs};
    // n separators give n+1 keywords, so two spaces give three empty ones, while an empty query
    // gives no keywords at all.
    QTest::newRow("only spaces") << u"  "_qs << QStringList{QString(), QString(), QString()};
    QTest::newRow("only ideographic spaces") << u"　　"_qs << QStringList{QString(), QString(), QString()};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("half-width katakana kept as typed") << u"ﾀﾏｺﾞ"_qs << QStringList{u"ﾀﾏｺﾞ"_qs};
}

void TestKeywords::split()
{
    QFETCH(QString, query);
    QFETCH(QStringList, keywords);
    QCOMPARE(SplitKeywords(query), keywords);
}

void TestKeywords::synonyms_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("others");
    // The others come in their group's order with the keyword taken out: removing 玉子 from {たまご, 卵,
    // タマゴ, 玉子} leaves the first three.
    QTest::newRow("egg, first spelling") << u"たまご"_qs << QStringList{u"卵"_qs, u"タマゴ"_qs, u"玉子"_qs};
    QTest::newRow("egg, last spelling") << u"玉子"_qs << QStringList{u"たまご"_qs, u"卵"_qs, u"タマゴ"_qs};
    QTest::newRow("salt") << u"塩"_qs << QStringList{u"しお"_qs, u"シオ"_qs};
    QTest::newRow("onion, five spellings")
        << u"玉葱"_qs << QStringList{u"たまねぎ"_qs, u"玉ねぎ"_qs, u"タマネギ"_qs, u"玉ネギ"_qs};
    QTest::newRow("burdock starts with katakana") << u"ごぼう"_qs << QStringList{u"ゴボウ"_qs, u"牛蒡"_qs};
    QTest::newRow("cucumber, two spellings") << u"キュウリ"_qs << QStringList{u"きゅうり"_qs};
    // Only a whole spelling expands; longer words, partial spellings, half-width forms and the
    // empty string give no synonyms.
    QTest::newRow("longer word") << u"卵黄"_qs << QStringList();
    QTest::newRow("part of a spelling") << u"たま"_qs << QStringList();
    QTest::newRow("half-width katakana") << u"ﾀﾏｺﾞ"_qs << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
}

void TestKeywords::synonyms()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, others);
    QCOMPARE(ExpandSynonyms(keyword), others);
}

void TestKeywords::synonymTableIsComplete()
{
    // Every spelling expands to the rest of its group, and the groups
    // together hold 39 spellings, none twice.
    const QList<QStringList> groups = {
        {u"たまご"_qs, u"卵"_qs, u"タマゴ"_qs, u"玉子"_qs},
        {u"しお"_qs, u"塩"_qs, u"シオ"_qs},
        {u"こしょう"_qs, u"胡椒"_qs, u"コショウ"_qs},
        {u"たまねぎ"_qs, u"玉ねぎ"_qs, u"タマネギ"_qs, u"玉葱"_qs, u"玉ネギ"_qs},
        {u"にんじん"_qs, u"ニンジン"_qs, u"人参"_qs},
        {u"じゃがいも"_qs, u"ジャガイモ"_qs, u"じゃが芋"_qs},
        {u"えび"_qs, u"エビ"_qs, u"海老"_qs},
        {u"だいこん"_qs, u"大根"_qs, u"ダイコン"_qs},
        {u"きゅうり"_qs, u"キュウリ"_qs},
        {u"ごはん"_qs, u"ご飯"_qs, u"御飯"_qs, u"ゴハン"_qs},
        {u"とりにく"_qs, u"鶏肉"_qs, u"鳥肉"_qs},
        {u"ゴボウ"_qs, u"ごぼう"_qs, u"牛蒡"_qs},
    };
    // The set catches a spelling that sits in two groups, because the size would then fall below
    // 4+3+3+5+3+3+3+3+2+4+3+3 = 39.
    QSet<QString> all;
    for (const QStringList &group : groups)
        for (const QString &spelling : group) {
            // removeOne drops the first copy only, so others keeps the group's order, which the
            // expansion must reproduce.
            QStringList others = group;
            others.removeOne(spelling);
            QCOMPARE(ExpandSynonyms(spelling), others);
            all.insert(spelling);
        }
    QCOMPARE(all.size(), 39);
}

void TestKeywords::match_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("matches");
    // CRLF line endings, the way an ingredient list is stored.
    const QString eggAndSalt = u"玉子 2個\r\nしお 少々\r\n"_qs;
    // With no keywords, every text matches, the empty one included.
    QTest::newRow("empty query, empty text") << QString() << QString() << true;
    QTest::newRow("empty query") << u"何でも"_qs << QString() << true;
    QTest::newRow("both through synonyms") << eggAndSalt << u"卵 塩"_qs << true;
    QTest::newRow("ideographic space between") << eggAndSalt << u"卵　塩"_qs << true;
    QTest::newRow("comma between") << eggAndSalt << u"卵,塩"_qs << true;
    QTest::newRow("second keyword missing") << u"卵 2個\r\n砂糖\r\n"_qs << u"卵 塩"_qs << false;
    QTest::newRow("first keyword missing") << u"しお\r\n"_qs << u"卵 塩"_qs << false;
    QTest::newRow("synonym of a whole keyword") << u"玉葱 1個"_qs << u"たまねぎ"_qs << true;
    QTest::newRow("no expansion of a longer keyword") << u"玉葱 1個"_qs << u"たまねぎ炒め"_qs << false;
    // タマゴ and 玉子 share a group, so one expansion step is enough to reach the text.
    QTest::newRow("expansion is one level deep") << u"玉子"_qs << u"タマゴ"_qs << true;
    QTest::newRow("only spaces") << u"abc"_qs << u"   "_qs << true;
    QTest::newRow("only ideographic spaces") << QString() << u"　　"_qs << true;
    QTest::newRow("letter case counts") << u"egg 2"_qs << u"Egg"_qs << false;
    QTest::newRow("full-width and half-width differ") << u"ＡＢＣ"_qs << u"ABC"_qs << false;
    QTest::newRow("hiragana and katakana differ") << u"トマト"_qs << u"とまと"_qs << false;
    // Matching is plain substring containment: letter case, character width and hiragana against
    // katakana all count as different.
    QTest::newRow("substring, not a word") << u"ケチャップ"_qs << u"チャ"_qs << true;
    QTest::newRow("keyword at the very end") << u"醤油 大さじ1"_qs << u"さじ1"_qs << true;
    QTest::newRow("keyword longer than the text") << u"卵"_qs << u"卵焼き用"_qs << false;
    // The first "たま" is a false start that differs at the third character, so the search has to
    // move on past a failed candidate to find the later "たまご".
    QTest::newRow("candidate first character, rest differs") << u"たまに たまご"_qs << u"たまご"_qs << true;
    QTest::newRow("empty keywords skipped") << u"卵"_qs << u" 卵 "_qs << true;
    // The quotes keep the comma inside one keyword instead of splitting the query at it.
    QTest::newRow("quoted keyword with a comma") << u"1,000円"_qs << u"\"1,000\""_qs << true;
}

void TestKeywords::match()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, matches);
    QCOMPARE(MatchKeywords(text, query), matches);
    // Both implementations have to agree with the expected value on every row.
    QCOMPARE(TKeywordMatcher(query).matches(text), matches);
}

void TestKeywords::matcherAgreesWithMatch()
{
    // The fast search against the plain one over texts full of near misses.
    const QStringList pieces = {u"た"_qs, u"ま"_qs, u"ご"_qs, u"卵"_qs, u"玉"_qs, u"子"_qs, u"し"_qs, u"お"_qs, u" "_qs};
    // The queries mix whole synonyms with partial spellings and pairs that span two pieces, so
    // random texts often come close without matching.
    const QStringList queries = {u"たまご"_qs, u"玉子 しお"_qs, u"まご"_qs, u"ごし"_qs, u"卵 塩 たま"_qs};
    // A fixed seed makes every run produce the same 300 texts; the first length is 7 % 12 = 7, and
    // lengths run from 0 to 11.
    quint32 seed = 7;
    for (int t = 0; t < 300; ++t) {
        QString text;
        const int length = int(seed % 12);
        for (int i = 0; i < length; ++i) {
            // A linear congruential step modulo 2^32; the piece is picked from bits 16 and up,
            // because the low bits of such a generator repeat with short periods.
            seed = seed * 1103515245u + 12345u;
            text += pieces.at(int((seed >> 16) % pieces.size()));
        }
        for (const QString &query : queries) {
            // A query matches when every non-empty keyword is found as written or through one of
            // its synonyms; empty keywords are skipped, as in the "empty keywords skipped" row.
            bool expected = true;
            for (const QString &k : SplitKeywords(query)) {
                if (k.isEmpty())
                    continue;
                bool found = text.contains(k);
                for (const QString &o : ExpandSynonyms(k))
                    found = found || text.contains(o);
                expected = expected && found;
            }
            // On failure the message shows the text and the query that disagreed.
            QVERIFY2(TKeywordMatcher(query).matches(text) == expected, qPrintable(text + u" / "_qs + query));
        }
    }
}

namespace {

// One stretch of editor text with a single character format: its foreground colour (invalid when
// none is set) and whether its weight is at least bold.
struct Run {
    QString text;
    QColor colour;
    bool bold = false;
};

// The editor's text cut where its character format changes.
QList<Run> Runs(QTextEdit &editor)
{
    QList<Run> runs;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            // Unformatted text gets an invalid colour, so Describe prints "-" for it rather than a
            // default colour.
            const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                   : QColor();
            // A fragment is a maximal stretch of equal format within one block, so a line break or
            // any change of colour or weight starts a new run.
            runs.append({f.text(), colour, format.fontWeight() >= QFont::Bold});
        }
    return runs;
}

// Joins the runs as "text[colour bold]" with single spaces, for example "卵[#ff0000 bold] と[-]", so
// a whole colouring can be compared as one string.
QString Describe(const QList<Run> &runs)
{
    QStringList out;
    for (const Run &r : runs)
        out << r.text + u'[' + (r.colour.isValid() ? r.colour.name() : u"-"_qs) + (r.bold ? u" bold"_qs : QString())
                   + u']';
    return out.join(u' ');
}

} // namespace

void TestKeywords::highlight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("runs");
    // The first keyword takes the first colour and the second keyword the second, and a synonym
    // hit takes the colour of the keyword it expands.
    QTest::newRow("keyword red, synonym of the second blue")
        << u"卵とシオ"_qs << u"卵 塩"_qs << u"卵[#ff0000 bold] と[-] シオ[#0000ff bold]"_qs;
    // The leading space makes an empty first keyword, which still uses up the first colour, so 卵
    // gets the second.
    QTest::newRow("a leading space makes the keyword second")
        << u"卵とシオ"_qs << u" 卵"_qs << u"卵[#0000ff bold] とシオ[-]"_qs;
    QTest::newRow("every occurrence") << u"卵と卵"_qs << u"卵"_qs << u"卵[#ff0000 bold] と[-] 卵[#ff0000 bold]"_qs;
    // When the keyword itself is in the text only it is coloured; its synonyms are coloured only
    // when the keyword is absent.
    QTest::newRow("found keyword: synonyms stay plain")
        << u"卵と玉子"_qs << u"卵"_qs << u"卵[#ff0000 bold] と玉子[-]"_qs;
    QTest::newRow("absent keyword: every synonym")
        << u"玉子とたまご"_qs << u"卵"_qs << u"玉子[#ff0000 bold] と[-] たまご[#ff0000 bold]"_qs;
    QTest::newRow("sixth colour") << u"x"_qs << u"a b c d e x"_qs << u"x[#a6caf0 bold]"_qs;
    // x is the tenth keyword and y the fourth; their colours are equal, so the two letters merge
    // into one run.
    QTest::newRow("tenth colour equals the fourth")
        << u"xy"_qs << u"a b c y e f g h i x"_qs << u"xy[#008080 bold]"_qs;
    QTest::newRow("nothing found") << u"砂糖"_qs << u"卵"_qs << u"砂糖[-]"_qs;
}

void TestKeywords::highlight()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, runs);
    QTextEdit editor;
    editor.setPlainText(text);
    HighlightKeywords(&editor, query);
    QCOMPARE(Describe(Runs(editor)), runs);
    // Updates must be enabled again once the highlighting is done.
    QVERIFY(editor.updatesEnabled());
}

void TestKeywords::highlightLeavesOtherTextAndEarlierColours()
{
    QTextEdit editor;
    editor.setPlainText(u"卵\n塩"_qs);
    // Two calls with one keyword each, so both use the first colour, and the second call must not
    // clear the first one's colouring.
    HighlightKeywords(&editor, u"塩"_qs);
    HighlightKeywords(&editor, u"卵"_qs);
    // The earlier colouring stays; the text itself is untouched.
    QCOMPARE(Describe(Runs(editor)), u"卵[#ff0000 bold] 塩[#ff0000 bold]"_qs);
    QCOMPARE(editor.toPlainText(), u"卵\n塩"_qs);
}

void TestKeywords::highlightBeyondThePalette()
{
    QTextEdit editor;
    editor.setPlainText(u"kl"_qs);
    // k and l are the 11th and 12th keywords and come out as one run in one colour;
    // KeywordColour(11) gives that same colour, and so does index 0, while index 1 is the first
    // colour.
    HighlightKeywords(&editor, u"a b c d e f g h i j k l"_qs);
    QCOMPARE(Describe(Runs(editor)), u"kl[#800080 bold]"_qs);
    QCOMPARE(KeywordColour(1), QColor(255, 0, 0));
    QCOMPARE(KeywordColour(11), QColor(128, 0, 128));
    QCOMPARE(KeywordColour(0), QColor(128, 0, 128));
}

void TestKeywords::history_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("after");
    // Holds "1" to "20", which fills the history to its limit.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QString::number(i);
    QTest::newRow("into an empty history") << QStringList() << u"卵"_qs << QStringList{u"卵"_qs};
    QTest::newRow("new query on top") << QStringList{u"a"_qs, u"b"_qs} << u"c"_qs
                                      << QStringList{u"c"_qs, u"a"_qs, u"b"_qs};
    QTest::newRow("repeated query moves up") << QStringList{u"a"_qs, u"b"_qs} << u"b"_qs
                                             << QStringList{u"b"_qs, u"a"_qs};
    // Duplicates are found without regard to letter case, and the query as newly typed replaces
    // the stored spelling.
    QTest::newRow("other letter case replaces the entry")
        << QStringList{u"x"_qs, u"tomato"_qs} << u"Tomato"_qs << QStringList{u"Tomato"_qs, u"x"_qs};
    // Twenty entries is the limit: the new query goes on top and "20", the oldest, drops off.
    QTest::newRow("the 21st pushes the oldest out")
        << twenty << u"new"_qs << (QStringList{u"new"_qs} + twenty.mid(0, 19));
    // Forty entries with every value twice come back as 20 distinct ones: "5" on top, then 1 to 4
    // and 6 to 20.
    QTest::newRow("a long history read from the file is trimmed")
        << (twenty + twenty) << u"5"_qs << (QStringList{u"5"_qs} + twenty.mid(0, 4) + twenty.mid(5));
    QTest::newRow("the placeholder is kept")
        << QStringList{u"a"_qs} << Refinement::Placeholder << QStringList{Refinement::Placeholder, u"a"_qs};
    QTest::newRow("an empty query is not") << QStringList{u"a"_qs} << QString() << QStringList{u"a"_qs};
    // A query made only of blanks, ideographic spaces, line breaks or tabs is not stored.
    QTest::newRow("nor one of blanks and line breaks")
        << QStringList{u"a"_qs} << u" \u3000\r\n\t"_qs << QStringList{u"a"_qs};
    // Each of \n, \r\n and \r turns into one blank, so CRLF does not leave two.
    QTest::newRow("line breaks become blanks")
        << QStringList{u"a"_qs} << u"卵\n塩\r\n砂糖\r胡椒"_qs << QStringList{u"卵 塩 砂糖 胡椒"_qs, u"a"_qs};
    // The comparison happens after line breaks become blanks, so the pasted form counts as a
    // duplicate of the one-line entry.
    QTest::newRow("a pasted query replaces its one-line twin")
        << QStringList{u"卵 塩"_qs, u"a"_qs} << u"卵\r\n塩"_qs << QStringList{u"卵 塩"_qs, u"a"_qs};
}

void TestKeywords::history()
{
    QFETCH(QStringList, before);
    QFETCH(QString, query);
    QFETCH(QStringList, after);
    // AddToHistory changes the list in place.
    Refinement::AddToHistory(before, query);
    QCOMPARE(before, after);
}

void TestKeywords::refineCatalogue()
{
    // Three catalogue items; the third has no ingredients at all.
    TCookItems items(3);
    items[0].Zairyo = u"卵\r\nしお"_qs;
    items[1].Zairyo = u"玉子\r\n砂糖"_qs;
    items[2].Zairyo = QString();
    // Reads the Visible flag of each item, in catalogue order.
    const auto shown = [&items] {
        QList<bool> out;
        for (const TCookItem &i : items)
            out << i.Visible;
        return out;
    };
    // Item 0 holds 卵 and しお, synonyms of both keywords; item 1 has egg but no salt; item 2 has
    // nothing.
    Refinement::RefineCatalogue(items, u"たまご 塩"_qs);
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    Refinement::RefineCatalogue(items, u"たまご"_qs);
    QCOMPARE(shown(), (QList<bool>{true, true, false}));
    // The placeholder shows every item, even one with empty ingredients.
    Refinement::RefineCatalogue(items, Refinement::Placeholder);
    QCOMPARE(shown(), (QList<bool>{true, true, true}));
    Refinement::RefineCatalogue(items, u"none"_qs);
    // After a query that hides everything, an empty query makes every item visible again.
    Refinement::RefineCatalogue(items, QString());
    QCOMPARE(shown(), (QList<bool>{true, true, true}));
}

// Builds the application object and runs all the slots; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestKeywords)
#include "tst_keywords.moc"
