/*
 * Table-driven Qt Test cases for the quantity functions. ScaleIngredientLine rewrites one
 * ingredient line by a factor, and ParseIngredientLine splits a line into kind, name and amounts.
 * ServingsOf and AmountWithServings read and rewrite a serving count, and ScaleIngredientText
 * scales whole text. Each _data function lists input and expected rows that the matching test
 * fetches and compares, so a new case is one more newRow.
 */
#include "kitchen/quantity.h"

#include <QTest>

class TestQuantity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scale_data();
    void scale();
    void parse_data();
    void parse();
    void servings_data();
    void servings();
    void textKeepsLineEnds();
};

void TestQuantity::scale_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("scaled");

    // Spoons, units before the number, fractions of every spelling.
    QTest::newRow("tablespoon") << u"しょうゆ　大さじ2"_qs << 2.0 << u"しょうゆ　大さじ4"_qs;
    // 1と1/2 reads as 1.5; doubled it is 3 and written as a whole number.
    QTest::newRow("mixed fraction") << u"砂糖 大さじ1と1/2"_qs << 2.0 << u"砂糖 大さじ3"_qs;
    QTest::newRow("vulgar half") << u"塩 小さじ½"_qs << 2.0 << u"塩 小さじ1"_qs;
    // 2 × 1.5 = 3, written back in full-width digits like the input.
    QTest::newRow("full-width digits") << u"みりん　大さじ２"_qs << 1.5 << u"みりん　大さじ３"_qs;
    QTest::newRow("decimal") << u"バター 0.5カップ"_qs << 2.0 << u"バター 1カップ"_qs;
    // 半分 counts as 0.5 and comes back as the number 1, with the word dropped.
    QTest::newRow("half word") << u"キャベツ 半分"_qs << 2.0 << u"キャベツ 1"_qs;
    // 0.5 × 3 = 1.5 is written as a whole part and a fraction, 1と1/2.
    QTest::newRow("fraction of a count") << u"玉ねぎ 1/2個"_qs << 3.0 << u"玉ねぎ 1と1/2個"_qs;
    // Small tablespoons become teaspoons, large teaspoons tablespoons.
    QTest::newRow("to teaspoons") << u"酢 大さじ1"_qs << 0.25 << u"酢 約小さじ1"_qs;
    QTest::newRow("to tablespoons") << u"砂糖 小さじ2"_qs << 3.0 << u"砂糖 大さじ2"_qs;
    // A third of 大さじ1 is exactly 小さじ1, so no 約 is added.
    QTest::newRow("approximate") << u"酒 大さじ1"_qs << 1.0 / 3 << u"酒 小さじ1"_qs;
    // A third of a cup is not a quarter, so 約1/4 marks the rounding.
    QTest::newRow("cup quarters") << u"水 1カップ"_qs << 1.0 / 3 << u"水 約1/4カップ"_qs;
    // Grams: whole below 100, fives below 500, tens above.
    QTest::newRow("grams small") << u"豚バラ肉　200g"_qs << 0.33 << u"豚バラ肉　66g"_qs;
    // 150 × 1.5 = 225 is already a multiple of five, so it stays.
    QTest::newRow("grams middle") << u"鶏もも肉 150g"_qs << 1.5 << u"鶏もも肉 225g"_qs;
    // 125 × 5 = 625, above 500, is rounded to tens as 630.
    QTest::newRow("grams large") << u"薄力粉 125g"_qs << 5.0 << u"薄力粉 630g"_qs;
    QTest::newRow("millilitres") << u"だし汁 400ml"_qs << 0.5 << u"だし汁 200ml"_qs;
    QTest::newRow("cc") << u"牛乳 100cc"_qs << 1.5 << u"牛乳 150cc"_qs;
    QTest::newRow("kilograms stay") << u"じゃがいも 1kg"_qs << 1.5 << u"じゃがいも 1.5kg"_qs;
    // 0.5kg switches to 500g, while 1.5kg stays in kilograms.
    QTest::newRow("kilograms to grams") << u"じゃがいも 1kg"_qs << 0.5 << u"じゃがいも 500g"_qs;
    QTest::newRow("full-width gram") << u"豆腐　３００ｇ"_qs << 0.5 << u"豆腐　１５０ｇ"_qs;
    QTest::newRow("rice") << u"米 2合"_qs << 1.5 << u"米 3合"_qs;
    // Counts to halves.
    QTest::newRow("eggs") << u"卵 2個"_qs << 1.5 << u"卵 3個"_qs;
    // A third of an egg rounds to the nearest quarter, 1/4, marked 約.
    QTest::newRow("count approximate") << u"卵 1個"_qs << 1.0 / 3 << u"卵 約1/4個"_qs;
    // 0.5 × 1.5 = 0.75 is written 3/4 below one.
    QTest::newRow("quarter below one") << u"玉ねぎ 1/2個"_qs << 1.5 << u"玉ねぎ 3/4個"_qs;
    QTest::newRow("quarter teaspoon") << u"塩 小さじ1"_qs << 0.25 << u"塩 小さじ1/4"_qs;
    QTest::newRow("kake") << u"しょうが 1かけ"_qs << 2.0 << u"しょうが 2かけ"_qs;
    QTest::newRow("kire") << u"鮭 2切れ"_qs << 2.0 << u"鮭 4切れ"_qs;
    QTest::newRow("pack") << u"しめじ 1パック"_qs << 2.0 << u"しめじ 2パック"_qs;
    // 1本半 reads as 1.5, doubled to 3本.
    QTest::newRow("one and a half") << u"なす 1本半"_qs << 2.0 << u"なす 3本"_qs;
    QTest::newRow("bare number") << u"卵 2"_qs << 2.0 << u"卵 4"_qs;
    // Ranges scale both ends.
    QTest::newRow("range") << u"トマト 2〜3個"_qs << 2.0 << u"トマト 4〜6個"_qs;
    // With the unit on both ends, the result keeps it on the last end only, with the range mark as
    // typed.
    QTest::newRow("range unit twice") << u"トマト 2個～3個"_qs << 2.0 << u"トマト 4～6個"_qs;
    // Halving 1〜2 gives 1/2〜1, both ends in tablespoons.
    QTest::newRow("range spoon") << u"醤油 大さじ1〜2"_qs << 0.5 << u"醤油 大さじ1/2〜1"_qs;
    // Both ends keep the range's unit: 小さじ4 stays in teaspoons, while a single 小さじ6 would become
    // 大さじ2.
    QTest::newRow("range across spoons") << u"砂糖 小さじ1〜2"_qs << 2.0 << u"砂糖 小さじ2〜4"_qs;
    // Several numbers: only amounts, never sizes or temperatures.
    QTest::newRow("size") << u"大根 10cm"_qs << 2.0 << u"大根 10cm"_qs;
    // Only 200g is scaled; the 2cm in the note is a size.
    QTest::newRow("size and amount") << u"豚肉（2cm角）200g"_qs << 2.0 << u"豚肉（2cm角）400g"_qs;
    // Both 1枚 and the weight in brackets scale.
    QTest::newRow("two amounts") << u"鶏もも肉 1枚（300g）"_qs << 2.0 << u"鶏もも肉 2枚（600g）"_qs;
    QTest::newRow("temperature") << u"揚げ油 適量（170℃）"_qs << 2.0 << u"揚げ油 適量（170℃）"_qs;
    QTest::newRow("pan size") << u"18cmの型 1台"_qs << 2.0 << u"18cmの型 1台"_qs;
    // 200 / 3 ≈ 66.7 rounds to 67, and the existing 約 is not doubled.
    QTest::newRow("said approximate already") << u"水 約200ml"_qs << 1.0 / 3 << u"水 約67ml"_qs;
    // Lines that stay untouched.
    QTest::newRow("a little") << u"塩 少々"_qs << 2.0 << u"塩 少々"_qs;
    QTest::newRow("as needed") << u"サラダ油 適量"_qs << 2.0 << u"サラダ油 適量"_qs;
    QTest::newRow("pinch") << u"砂糖 ひとつまみ"_qs << 3.0 << u"砂糖 ひとつまみ"_qs;
    QTest::newRow("to taste") << u"七味 お好みで"_qs << 2.0 << u"七味 お好みで"_qs;
    QTest::newRow("section") << u"【A】"_qs << 2.0 << u"【A】"_qs;
    QTest::newRow("bullet section") << u"●調味料"_qs << 2.0 << u"●調味料"_qs;
    QTest::newRow("empty") << QString() << 2.0 << QString();
    QTest::newRow("factor one") << u"卵 2個"_qs << 1.0 << u"卵 2個"_qs;
    QTest::newRow("blank after the unit") << u"小麦粉 大さじ 2"_qs << 2.0 << u"小麦粉 大さじ 4"_qs;
    QTest::newRow("katakana ko") << u"ピーマン 2~3コ"_qs << 2.0 << u"ピーマン 4~6コ"_qs;
    // 1.5L × 0.5 = 0.75L is written 750ml.
    QTest::newRow("litres to millilitres") << u"水 1.5L"_qs << 0.5 << u"水 750ml"_qs;
    QTest::newRow("size word before count") << u"じゃがいも 中2個"_qs << 2.0 << u"じゃがいも 中4個"_qs;
    QTest::newRow("bunbun") << u"卵黄 1個分"_qs << 2.0 << u"卵黄 2個分"_qs;
    // A digit right after letters in the name is left as it stands.
    QTest::newRow("model number") << u"ホットケーキミックスA1"_qs << 2.0 << u"ホットケーキミックスA1"_qs;
}

void TestQuantity::scale()
{
    QFETCH(QString, line);
    QFETCH(double, factor);
    QFETCH(QString, scaled);
    QCOMPARE(ScaleIngredientLine(line, factor), scaled);
}

void TestQuantity::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("amount");

    QTest::newRow("plain") << u"卵　2個"_qs << int(TIngredientLine::Item) << u"卵"_qs << u"個"_qs << 2.0;
    // The leading ・, the bracketed note and the … separator are kept out of the name; 1/2 parses
    // as 0.5.
    QTest::newRow("mark and note") << u"・玉ねぎ（中）…1/2個"_qs << int(TIngredientLine::Item) << u"玉ねぎ"_qs
                                   << u"個"_qs << 0.5;
    // The full-width group letter Ａ before the name is not part of it.
    QTest::newRow("group label") << u"Ａ しょうゆ 大さじ1"_qs << int(TIngredientLine::Item) << u"しょうゆ"_qs
                                 << u"大さじ"_qs << 1.0;
    QTest::newRow("no amount") << u"塩 少々"_qs << int(TIngredientLine::Item) << u"塩"_qs << QString() << 0.0;
    QTest::newRow("section") << u"【A】"_qs << int(TIngredientLine::Section) << u"【A】"_qs << QString() << 0.0;
    // A trailing full-width colon makes a section, and the colon is removed from its name.
    QTest::newRow("colon section") << u"合わせ調味料："_qs << int(TIngredientLine::Section) << u"合わせ調味料"_qs
                                   << QString() << 0.0;
    // A lone full-width space counts as empty.
    QTest::newRow("blank") << u"　"_qs << int(TIngredientLine::Empty) << QString() << QString() << 0.0;
}

void TestQuantity::parse()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, amount);
    const TIngredientLine p = ParseIngredientLine(line);
    QCOMPARE(int(p.kind), kind);
    // Empty rows check only the kind; rows without a unit require that no amount was parsed, the
    // rest exactly one amount whose low end is compared.
    if (kind == TIngredientLine::Empty)
        return;
    QCOMPARE(p.name, name);
    if (unit.isEmpty()) {
        QVERIFY(p.amounts.isEmpty());
        return;
    }
    QCOMPARE(p.amounts.size(), 1);
    QCOMPARE(p.amounts.at(0).unit, unit);
    QCOMPARE(p.amounts.at(0).low, amount);
}

void TestQuantity::servings_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("servings");
    QTest::addColumn<QString>("for4");
    QTest::newRow("nin-bun") << u"2人分"_qs << 2.0 << u"4人分"_qs;
    // 4人前 keeps its 人前 wording.
    QTest::newRow("nin-mae") << u"4人前"_qs << 4.0 << u"4人前"_qs;
    // A range 3〜4 counts as its low end 3, and rewriting for 4 gives a single number.
    QTest::newRow("range") << u"3〜4人分"_qs << 3.0 << u"4人分"_qs;
    // Full-width input keeps full-width output.
    QTest::newRow("full-width") << u"２人分"_qs << 2.0 << u"４人分"_qs;
    // With no number, ServingsOf is 0 and AmountWithServings produces a fresh 4人分.
    QTest::newRow("none") << u"たっぷり"_qs << 0.0 << u"4人分"_qs;
    QTest::newRow("empty") << QString() << 0.0 << u"4人分"_qs;
}

void TestQuantity::servings()
{
    QFETCH(QString, amount);
    QFETCH(double, servings);
    QFETCH(QString, for4);
    QCOMPARE(ServingsOf(amount), servings);
    QCOMPARE(AmountWithServings(amount, 4), for4);
}

void TestQuantity::textKeepsLineEnds()
{
    const QString text = u"【材料】\r\n卵 2個\r\n塩 少々\r\n"_qs;
    // CRLF and a trailing line end are kept; LF text without a final newline stays so.
    QCOMPARE(ScaleIngredientText(text, 2), u"【材料】\r\n卵 4個\r\n塩 少々\r\n"_qs);
    QCOMPARE(ScaleIngredientText(u"卵 2個\n牛乳 100ml"_qs, 0.5), u"卵 1個\n牛乳 50ml"_qs);
}

QTEST_APPLESS_MAIN(TestQuantity)
#include "tst_quantity.moc"
