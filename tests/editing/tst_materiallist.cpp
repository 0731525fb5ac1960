// Picking the word before the caret, matching it against "Material.dat"
// and what a chosen line inserts.
#include "editing/materiallist.h"

#include "base/textcodec.h"

#include <QTemporaryDir>
#include <QtTest>

// None of these tests need widgets, hence the GUI-less main at the end.
class TestMaterialList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickWord_data();
    void pickWord();
    void extractField_data();
    void extractField();
    void match_data();
    void match();
    void insertText_data();
    void insertText();
    void readsTheFileInItsEncoding_data();
    void readsTheFileInItsEncoding();
};

// Columns: the text, the caret position, then the expected start of the word and the word itself.
void TestMaterialList::pickWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("word");
    QTest::newRow("after 、") << u"牛肉、たま"_qs << 5 << 3 << u"たま"_qs;
    // The character before the caret is never a delimiter; "、" is dropped afterwards.
    QTest::newRow("caret after 、") << u"牛肉、"_qs << 3 << 0 << u"牛肉"_qs;
    // The blank before the caret is kept as the word. The comma at 1 ends the scan, so the word
    // starts at 2.
    QTest::newRow("comma and blank") << u"a, "_qs << 3 << 2 << u" "_qs;
    // A "(" at the very start of the text stays in the word, while the ")" in the row below splits
    // words.
    QTest::newRow("first character joins") << u"(たま"_qs << 3 << 0 << u"(たま"_qs;
    // U+2029 is the paragraph separator that QTextEdit uses for line breaks. It splits words like
    // any other break.
    QTest::newRow("line break") << u"塩\u2029こしょ"_qs << 5 << 2 << u"こしょ"_qs;
    QTest::newRow("full-width blank") << u"油　さと"_qs << 4 << 2 << u"さと"_qs;
    QTest::newRow("slash and brackets") << u"x/y{ab"_qs << 6 << 4 << u"ab"_qs;
    QTest::newRow("dot and paren") << u"1.5)ね"_qs << 5 << 4 << u"ね"_qs;
    // With the caret mid-word, only the text before the caret is taken.
    QTest::newRow("middle of a line") << u"たまねぎ"_qs << 2 << 0 << u"たま"_qs;
    QTest::newRow("one character") << u"た"_qs << 1 << 0 << u"た"_qs;
    // A caret at 0 gives start 0 and an empty word.
    QTest::newRow("caret at the start") << u"たま"_qs << 0 << 0 << QString();
    // A trailing full-width blank is dropped after the scan, like "、", leaving "あ" starting at 2.
    QTest::newRow("full-width blank before the caret") << u"x あ　"_qs << 4 << 2 << u"あ"_qs;
}

void TestMaterialList::pickWord()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, start);
    QFETCH(QString, word);
    const TPickedWord picked = PickWordBeforeCaret(text, caret);
    QCOMPARE(picked.start, start);
    QCOMPARE(picked.word, word);
}

// Fields are numbered from 1. A number past the last field gives an empty string, and a text
// without the delimiter is one whole field.
void TestMaterialList::extractField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    QTest::newRow("first") << u"たまねぎ 玉葱"_qs << 1 << u"たまねぎ"_qs;
    QTest::newRow("second") << u"たまねぎ 玉葱"_qs << 2 << u"玉葱"_qs;
    QTest::newRow("beyond the last") << u"たまねぎ 玉葱"_qs << 3 << QString();
    QTest::newRow("no delimiter") << u"たけのこ_水煮"_qs << 1 << u"たけのこ_水煮"_qs;
    // In "a  b" the two blanks leave an empty second field, so "b" is field 3.
    QTest::newRow("empty field kept") << u"a  b"_qs << 3 << u"b"_qs;
}

void TestMaterialList::extractField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(ExtractField(text, u" "_qs, n), field);
}

// Category counts 【】 headers from 0 and is -1 before the first header. Tag is the matched line's
// index in the file.
void TestMaterialList::match_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("categories");
    QTest::addColumn<QList<int>>("tags");
    const QStringList file = {u"【野菜】"_qs, u"[た行]"_qs, u"たまねぎ 玉葱"_qs, u"玉葱 たまねぎ"_qs,
                              u"たけのこ_水煮 筍"_qs, TMaterialList::CommentLine, u"【肉】"_qs, u"たん 牛タン"_qs};
    QTest::newRow("label, two blanks, line")
        << file << u"たま"_qs << QStringList{u"[た行]  たまねぎ 玉葱"_qs} << QList<int>{0} << QList<int>{2};
    QTest::newRow("category follows the headers")
        << file << u"た"_qs
        << QStringList{u"[た行]  たまねぎ 玉葱"_qs, u"[た行]  たけのこ_水煮 筍"_qs, u"  たん 牛タン"_qs}
        << QList<int>{0, 0, 1} << QList<int>{2, 4, 7};
    // The label resets at each header and is set again by a later [] line in the same category.
    QTest::newRow("a new category starts without a label")
        << QStringList{u"【野菜】"_qs, u"[根菜]"_qs, u"ごぼう"_qs, u"【肉】"_qs, u"ごま豚"_qs, u"[挽肉]"_qs, u"ごろ肉"_qs}
        << u"ご"_qs << QStringList{u"[根菜]  ごぼう"_qs, u"  ごま豚"_qs, u"[挽肉]  ごろ肉"_qs}
        << QList<int>{0, 1, 1} << QList<int>{2, 4, 6};
    QTest::newRow("katakana is another word") << file << u"タマ"_qs << QStringList() << QList<int>() << QList<int>();
    QTest::newRow("empty word matches nothing") << file << QString() << QStringList() << QList<int>() << QList<int>();
    QTest::newRow("before any header")
        << QStringList{u"しお"_qs, u"しょうゆ"_qs} << u"し"_qs << QStringList{u"  しお"_qs, u"  しょうゆ"_qs}
        << QList<int>{-1, -1} << QList<int>{0, 1};
    // A label line is itself a candidate, and the label it sets already applies to it.
    QTest::newRow("a label matches itself")
        << file << u"[た"_qs << QStringList{u"[た行]  [た行]"_qs} << QList<int>{0} << QList<int>{1};
    // The comment line starts with "//", yet it is never offered.
    QTest::newRow("the comment line is never offered")
        << file << u"//"_qs << QStringList() << QList<int>() << QList<int>();
}

// The three fields of each match are collected in order and compared with the expected lists.
void TestMaterialList::match()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, word);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, categories);
    QFETCH(QList<int>, tags);
    TMaterialList list;
    list.setLines(lines);
    const QList<TMaterialMatch> matches = list.Match(word);
    QStringList gotCaptions;
    QList<int> gotCategories, gotTags;
    for (const TMaterialMatch &m : matches) {
        gotCaptions << m.Caption;
        gotCategories << m.Category;
        gotTags << m.Tag;
    }
    QCOMPARE(gotCaptions, captions);
    QCOMPARE(gotCategories, categories);
    QCOMPARE(gotTags, tags);
}

// The inserted text is the part before the first blank, with each underscore turned into a blank.
// A line with no blank is used whole.
void TestMaterialList::insertText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("text before the blank") << u"たまねぎ 玉葱"_qs << u"たまねぎ"_qs;
    QTest::newRow("underscore becomes a blank") << u"たけのこ_水煮 筍"_qs << u"たけのこ 水煮"_qs;
    QTest::newRow("no blank: whole line") << u"ベーキング_パウダー"_qs << u"ベーキング パウダー"_qs;
}

void TestMaterialList::insertText()
{
    QFETCH(QString, line);
    QFETCH(QString, inserted);
    TMaterialList list;
    // A dummy line sits at index 0, so InsertText is given the file index of the chosen line, as a
    // match's Tag is.
    list.setLines({u"x"_qs, line});
    QCOMPARE(list.InsertText(1), inserted);
}

// The same text is stored three ways. Its CRLF and bare LF breaks must both split lines.
void TestMaterialList::readsTheFileInItsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = u"【野菜】\r\nたまねぎ 玉葱\nにんじん"_qs;
    QTest::newRow("code page 932") << TextCodec::encodeCp932(text);
    QTest::newRow("utf-8 mark") << TextCodec::encode(text, TextCodec::Encoding::Utf8Bom);
    QTest::newRow("utf-16 mark") << TextCodec::encode(text, TextCodec::Encoding::Utf16LE);
}

// The file is written into a temporary folder. The marked UTF-8 and UTF-16 files and the unmarked
// code page 932 file must all read back as the same three lines.
void TestMaterialList::readsTheFileInItsEncoding()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Material.dat"_qs);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TMaterialList list;
    QVERIFY(list.load(path));
    QCOMPARE(list.lines(), (QStringList{u"【野菜】"_qs, u"たまねぎ 玉葱"_qs, u"にんじん"_qs}));
    // A missing file is an empty list, not a failure.
    QVERIFY(list.load(dir.filePath(u"none.dat"_qs)));
    QVERIFY(list.lines().isEmpty());
}

QTEST_GUILESS_MAIN(TestMaterialList)
#include "tst_materiallist.moc"
