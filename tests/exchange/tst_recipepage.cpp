// Reading a recipe out of a page's HTML: the line markers, the schema.org
// data, and the page's character set.
#include "exchange/recipepage.h"

#include <QtTest>

// Qt Test runs each private slot as one test; the _data slots supply rows by column name to the
// slot of the same name.
class TestRecipePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyBetween_data();
    void copyBetween();
    void deleteSpans_data();
    void deleteSpans();
    void markers_data();
    void markers();
    void jsonLd_data();
    void jsonLd();
    void markersWinFieldByField();
    void noRecipeData_data();
    void noRecipeData();
    void duration_data();
    void duration();
    void charset_data();
    void charset();
};

void TestRecipePage::copyBetween_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("result");
    // The text between the first start and the first end found after it; " by " ends the title.
    QTest::newRow("both in order") << u"<title>Curry rice by someone</title>"_qs << u"<title>"_qs << u" by "_qs
                                   << u"Curry rice"_qs;
    QTest::newRow("end missing") << u"<title>Curry rice</title>"_qs << u"<title>"_qs << u" by "_qs << QString();
    // The only end lies before the start, and none follows it, so the result is a null string.
    QTest::newRow("end before start") << u"x by y <title>z"_qs << u"<title>"_qs << u" by "_qs << QString();
    QTest::newRow("nothing between") << u"<title> by x"_qs << u"<title>"_qs << u" by "_qs << QString();
    // The search stops at the first end after the start: "<t>a by b by c" gives "a".
    QTest::newRow("first end counts") << u"<t>a by b by c"_qs << u"<t>"_qs << u" by "_qs << u"a"_qs;
    QTest::newRow("start missing") << u"abc by x"_qs << u"<title>"_qs << u" by "_qs << QString();
}

void TestRecipePage::copyBetween()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, result);
    QCOMPARE(CopyBetween(text, start, end), result);
}

void TestRecipePage::deleteSpans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Each span from "<a" through the next "\">" is removed, the delimiters included; closing
    // "</a>" tags stay.
    QTest::newRow("one link") << u"see <a href=\"/x\">onion</a> here"_qs << u"see onion</a> here"_qs;
    QTest::newRow("two links") << u"<a href=\"1\">a</a>-<a href=\"2\">b"_qs << u"a</a>-b"_qs;
    // The end is only looked for after a start, so an earlier "\">" is kept.
    QTest::newRow("quote before the first start stays")
        << u"say \">\" then <a href=\"y\">c"_qs << u"say \">\" then c"_qs;
    // A start with no end after it is left as is.
    QTest::newRow("start without end stays") << u"x <a href=y>z"_qs << u"x <a href=y>z"_qs;
    QTest::newRow("no start") << u"plain"_qs << u"plain"_qs;
    // A deletion that joins "<" and "a" makes a start that counts, as when
    // the text is searched again from its beginning after each deletion.
    QTest::newRow("start made by a deletion") << u"<<a x\">a y\">z"_qs << u"z"_qs;
    // After the first removal "<a y" remains, a start with no end, so it stays.
    QTest::newRow("start made by a deletion, no end after it") << u"<<a x\">a y"_qs << u"<a y"_qs;
}

void TestRecipePage::deleteSpans()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(DeleteSpans(text, u"<a"_qs, u"\">"_qs), result);
}

void TestRecipePage::markers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QStringList>("steps");

    // The photo address is read from the content attribute of the og:image meta line.
    QTest::newRow("photo") << QStringList{u"<meta content=\"https://img.example/p.jpg\" property=\"og:image\">"_qs}
                           << u"https://img.example/p.jpg"_qs << QString() << QString() << QStringList()
                           << QStringList();
    // The title is the text between <title> and " by ", leading blanks on the line ignored;
    // without " by " it stays empty.
    QTest::newRow("title") << QStringList{u"  <title>Curry rice by someone</title>"_qs} << QString()
                           << u"Curry rice"_qs << QString() << QStringList() << QStringList();
    QTest::newRow("title without by") << QStringList{u"<title>Curry rice</title>"_qs} << QString() << QString()
                                      << QString() << QStringList() << QStringList();
    // The servings marker takes the next line: its text without the full-width brackets becomes
    // the amount, and the line itself, brackets kept, is added to the ingredients.
    QTest::newRow("servings") << QStringList{u"<span class=\"servings_for yield\">"_qs, u"（2人分）"_qs}
                              << QString() << QString() << u"2人分"_qs << QStringList{u"（2人分）"_qs}
                              << QStringList();
    // A name line followed by a quantity line becomes one ingredient "●name … quantity".
    QTest::newRow("ingredient")
        << QStringList{u"<div class=\"ingredient_name\"><span class=\"name\">Pork</span></div>"_qs,
                       u"<div class=\"ingredient_quantity amount\">200g</div>"_qs}
        << QString() << QString() << QString() << QStringList{u"●Pork … 200g"_qs} << QStringList();
    // Each step marker starts a numbered step from the next line; <br> in either case becomes
    // CRLF, link tags are removed, and the number follows the order of the markers.
    QTest::newRow("two steps, a break and a link")
        << QStringList{u"<p class=\"step_text\" id=\"step_text_1\">"_qs, u"Cut<br>the <a href=\"/o\">onion</a>."_qs,
                       u"</p>"_qs, u"<p class=\"step_text\" id=\"step_text_2\">"_qs, u"Fry<BR>well."_qs}
        << QString() << QString() << QString() << QStringList()
        << QStringList{u"1.Cut\r\nthe onion."_qs, u"2.Fry\r\nwell."_qs};
    // Unlike DeleteSpans, the "\">" before the link stays because it precedes the "<a".
    QTest::newRow("quote before the link in a step")
        << QStringList{u"<p class=\"step_text\" id=\"step_text\">"_qs, u"a\">b <a href=\"x\">c</a>"_qs}
        << QString() << QString() << QString() << QStringList() << QStringList{u"1.a\">b c"_qs};
    // The page source writes "&", "<", ">" and quotes as entities; the
    // fields get the characters, after the step's own tags are gone.
    QTest::newRow("entities in the texts")
        << QStringList{u"<title>Mac &amp; cheese by x</title>"_qs,
                       u"<span class=\"servings_for yield\">"_qs,
                       u"（2&#20154;分）"_qs,
                       u"<div class=\"ingredient_name\"><span class=\"name\">塩 &amp; こしょう</span></div>"_qs,
                       u"<div class=\"ingredient_quantity amount\">&lt;少々&gt;</div>"_qs,
                       u"<p class=\"step_text\" id=\"step_text_1\">"_qs,
                       u"&lt;強火&gt;で<br><a href=\"/t\">&quot;焼く&quot;</a> &lt;a href&gt;"_qs}
        << QString() << u"Mac & cheese"_qs << u"2人分"_qs
        << QStringList{u"（2人分）"_qs, u"●塩 & こしょう … <少々>"_qs}
        << QStringList{u"1.<強火>で\r\n\"焼く\" <a href>"_qs};
    // A marker on the last line ends the scan; what came before stays.
    QTest::newRow("marker on the last line")
        << QStringList{u"<title>T by u</title>"_qs, u"<span class=\"servings_for yield\">"_qs} << QString()
        << u"T"_qs << QString() << QStringList() << QStringList();
    // One pass over a page finds every marker kind; each ingredient pair follows the servings line
    // in order.
    QTest::newRow("whole page")
        << QStringList{u"<html><head>"_qs,
                       u"<title>肉じゃが by 料理人</title>"_qs,
                       u"<meta content=\"https://img.example/n.jpg\" property=\"og:image\">"_qs,
                       u"<span class=\"servings_for yield\">"_qs,
                       u"（4人分）"_qs,
                       u"<div class=\"ingredient_name\"><span class=\"name\">じゃがいも</span></div>"_qs,
                       u"<div class=\"ingredient_quantity amount\">3個</div>"_qs,
                       u"<div class=\"ingredient_name\"><span class=\"name\">牛肉</span></div>"_qs,
                       u"<div class=\"ingredient_quantity amount\">200g</div>"_qs,
                       u"<p class=\"step_text\" id=\"step_text_1\">"_qs,
                       u"切る"_qs,
                       u"<p class=\"step_text\" id=\"step_text_2\">"_qs,
                       u"煮る"_qs,
                       u"</html>"_qs}
        << u"https://img.example/n.jpg"_qs << u"肉じゃが"_qs << u"4人分"_qs
        << QStringList{u"（4人分）"_qs, u"●じゃがいも … 3個"_qs, u"●牛肉 … 200g"_qs}
        << QStringList{u"1.切る"_qs, u"2.煮る"_qs};
}

void TestRecipePage::markers()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, photo);
    QFETCH(QString, title);
    QFETCH(QString, amount);
    QFETCH(QStringList, ingredients);
    QFETCH(QStringList, steps);
    const TRecipePage page = ParseRecipePage(lines);
    QCOMPARE(page.photoUrl, photo);
    QCOMPARE(page.title, title);
    QCOMPARE(page.amount, amount);
    QCOMPARE(page.ingredients, ingredients);
    QCOMPARE(page.steps, steps);
    // The markers never give a time; only schema.org data fills workTime.
    QCOMPARE(page.workTime, QString());
}

void TestRecipePage::jsonLd_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QStringList>("steps");

    // Entities in the name are decoded, the image url is taken from an ImageObject, ingredients
    // are trimmed and stripped of tags, a step with text ignores its name, <br> inside a step
    // becomes CRLF, and PT1H30M becomes 1時間30分.
    QTest::newRow("plain object with steps") << uR"(<html><head><title>Site</title>
<script type="application/ld+json">
{"@context":"https://schema.org","@type":"Recipe","name":"Mac &amp; cheese",
 "image":{"@type":"ImageObject","url":"https://img.example/mac.jpg"},
 "recipeYield":["4","4 servings"],"totalTime":"PT1H30M",
 "recipeIngredient":["200 g macaroni"," 100 g <b>cheese</b> "],
 "recipeInstructions":[{"@type":"HowToStep","name":"Boil","text":"Boil the pasta."},
                       {"@type":"HowToStep","text":"Add cheese.<br>Stir."}]}
</script></head><body></body></html>)"_qs
        << u"https://img.example/mac.jpg"_qs << u"Mac & cheese"_qs << u"4 servings"_qs << u"1時間30分"_qs
        << QStringList{u"200 g macaroni"_qs, u"100 g cheese"_qs}
        << QStringList{u"1.Boil the pasta."_qs, u"2.Add cheese.\r\nStir."_qs};

    // Single quotes and extra attributes on the script tag are accepted; from an image list the
    // first entry is used, a numeric yield becomes "4", prepTime and cookTime sum to 45分, and
    // string ingredients and instructions are split at line breaks into numbered items.
    QTest::newRow("inside a graph, text method") << uR"(<script type='application/ld+json' class="yoast">
{"@context":"https://schema.org","@graph":[{"@type":"WebPage","name":"Page"},
 {"@type":["Recipe","NewsArticle"],"name":"カレー","image":["https://img.example/1.jpg","https://img.example/2.jpg"],
  "recipeYield":4,"prepTime":"PT15M","cookTime":"PT30M",
  "recipeIngredient":"玉ねぎ 1個\n人参 1本",
  "recipeInstructions":"切る。\n煮る。"}]}
</script>)"_qs
        << u"https://img.example/1.jpg"_qs << u"カレー"_qs << u"4"_qs << u"45分"_qs
        << QStringList{u"玉ねぎ 1個"_qs, u"人参 1本"_qs} << QStringList{u"1.切る。"_qs, u"2.煮る。"_qs};

    // The tag is matched in upper case too; a relative image path is kept as written, and section
    // headings in 【】 are not numbered while step numbers carry on across sections.
    QTest::newRow("list with sections") << uR"(<SCRIPT TYPE="application/ld+json">[
 {"@type":"Organization","name":"Org"},
 {"@type":"Recipe","name":"Cake","image":"/img/cake.jpg","recipeYield":"1台",
  "recipeInstructions":[
   {"@type":"HowToSection","name":"生地","itemListElement":[{"@type":"HowToStep","text":"混ぜる"},{"@type":"HowToStep","text":"焼く"}]},
   {"@type":"HowToSection","name":"仕上げ","itemListElement":[{"@type":"HowToStep","text":"飾る"}]}]}]
</SCRIPT>)"_qs
        << u"/img/cake.jpg"_qs << u"Cake"_qs << u"1台"_qs << QString() << QStringList()
        << QStringList{u"【生地】"_qs, u"1.混ぜる"_qs, u"2.焼く"_qs, u"【仕上げ】"_qs, u"3.飾る"_qs};

    // Angle brackets that open no tag are text: "<簡単>" in a name, "<" and
    // ">" as comparisons in a step; entities give the same characters.
    QTest::newRow("brackets that are no tags") << uR"(<script type="application/ld+json">
{"@type":"Recipe","name":"<簡単>鯖の味噌煮","recipeIngredient":["鯖 2切れ","味噌 &lt;大さじ2&gt;"],
 "recipeInstructions":["火加減は 1 < 2 > 0 の順<br/><b>煮る</b>"]}
</script>)"_qs
        << QString() << u"<簡単>鯖の味噌煮"_qs << QString() << QString()
        << QStringList{u"鯖 2切れ"_qs, u"味噌 <大さじ2>"_qs} << QStringList{u"1.火加減は 1 < 2 > 0 の順"_qs, u"2.煮る"_qs};

    // As sites really write it: a raw line break inside a string, a CDATA
    // wrapper, and a first block that is not the recipe.
    QTest::newRow("loose JSON after another block") << QString(u"<script type=\"application/ld+json\">{\"@type\":\"WebSite\"}</script>\n"
        "<script type=\"application/ld+json\">//<![CDATA[\n{\"@type\":\"Recipe\",\"name\":\"Soup\",\n"
        "\"recipeInstructions\":\"Heat.\nServe.\",\"totalTime\":\"PT20M\"}\n//]]></script>"_qs)
        << QString() << u"Soup"_qs << QString() << u"20分"_qs << QStringList()
        << QStringList{u"1.Heat."_qs, u"2.Serve."_qs};
    // One duration beyond range empties the whole time rather than leaving only the 10 minutes of
    // prepTime.
    QTest::newRow("times out of range") << QString(u"<script type=\"application/ld+json\">{\"@type\":\"Recipe\","
        "\"name\":\"Slow\",\"prepTime\":\"PT10M\",\"cookTime\":\"PT99999999999999999999999999999H\"}</script>"_qs)
        << QString() << u"Slow"_qs << QString() << QString() << QStringList() << QStringList();
    // 300 days each stay within a year, but their sum of 600 days does not, so the time is empty.
    QTest::newRow("sum out of range") << QString(u"<script type=\"application/ld+json\">{\"@type\":\"Recipe\","
        "\"name\":\"Slow\",\"prepTime\":\"P300D\",\"cookTime\":\"P300D\"}</script>"_qs)
        << QString() << u"Slow"_qs << QString() << QString() << QStringList() << QStringList();
}

void TestRecipePage::jsonLd()
{
    QFETCH(QString, html);
    QFETCH(QString, photo);
    QFETCH(QString, title);
    QFETCH(QString, amount);
    QFETCH(QString, time);
    QFETCH(QStringList, ingredients);
    QFETCH(QStringList, steps);
    // The page is split into lines because ParseRecipePage takes lines, as in the marker tests.
    const TRecipePage page = ParseRecipePage(html.split(u'\n'));
    QCOMPARE(page.photoUrl, photo);
    QCOMPARE(page.title, title);
    QCOMPARE(page.amount, amount);
    QCOMPARE(page.workTime, time);
    QCOMPARE(page.ingredients, ingredients);
    QCOMPARE(page.steps, steps);
    // titleFrom is checked only when a title is expected, since an empty title has no source to
    // name.
    if (!title.isEmpty())
        QCOMPARE(int(page.titleFrom), int(TRecipePage::JsonLd));
}

// What the markers find stays; the schema.org data fills the rest, and the
// debugging line says which gave what.
void TestRecipePage::markersWinFieldByField()
{
    // The markers give a title and one ingredient; the JSON-LD block spans three lines and offers
    // another name, another ingredient, steps, amount and image.
    const QStringList lines = {
        u"<title>Curry by cook</title>"_qs,
        u"<div class=\"ingredient_name\"><span class=\"name\">Pork</span></div>"_qs,
        u"<div class=\"ingredient_quantity amount\">200g</div>"_qs,
        u"<script type=\"application/ld+json\">"_qs,
        u"{\"@type\":\"Recipe\",\"name\":\"Other name\",\"recipeIngredient\":[\"Beef\"],"_qs,
        u"\"recipeInstructions\":[\"Cook it.\"],\"recipeYield\":\"2人分\",\"image\":\"https://img.example/c.jpg\"}"_qs,
        u"</script>"_qs,
    };
    // Fields are filled per field: a marker result stays, and only what the markers left empty is
    // taken from the schema.org data.
    const TRecipePage page = ParseRecipePage(lines);
    QCOMPARE(page.title, u"Curry"_qs);
    QCOMPARE(page.ingredients, QStringList{u"●Pork … 200g"_qs});
    QCOMPARE(page.steps, QStringList{u"1.Cook it."_qs});
    QCOMPARE(page.amount, u"2人分"_qs);
    QCOMPARE(page.photoUrl, u"https://img.example/c.jpg"_qs);
    QCOMPARE(int(page.titleFrom), int(TRecipePage::Markers));
    QCOMPARE(int(page.ingredientsFrom), int(TRecipePage::Markers));
    QCOMPARE(int(page.stepsFrom), int(TRecipePage::JsonLd));
    // The summary names a source for the image, title, amount, time, ingredients and steps in that
    // order; time, filled by neither, is given as having none.
    QCOMPARE(page.SourceSummary(),
             u"画像: schema.org、タイトル: 目印、量: schema.org、時間: なし、材料: 目印、作り方: schema.org"_qs);
}

void TestRecipePage::noRecipeData_data()
{
    QTest::addColumn<QString>("html");
    // The page has a title but no " by ", so the markers give no title either.
    QTest::newRow("no script") << u"<html><title>Nothing</title></html>"_qs;
    QTest::newRow("broken JSON") << u"<script type=\"application/ld+json\">{\"@type\":\"Recipe\",</script>"_qs;
    QTest::newRow("no Recipe in it") << u"<script type=\"application/ld+json\">{\"@type\":\"Article\",\"name\":\"A\"}</script>"_qs;
    // Only scripts typed application/ld+json are read, so a Recipe in another script type is
    // ignored.
    QTest::newRow("other script type") << u"<script type=\"text/javascript\">{\"@type\":\"Recipe\",\"name\":\"A\"}</script>"_qs;
}

void TestRecipePage::noRecipeData()
{
    QFETCH(QString, html);
    TRecipePage page;
    // ReadRecipeJsonLd reports false for each row, and parsing the whole page must leave title,
    // ingredients and steps empty.
    QVERIFY(!ReadRecipeJsonLd(html, &page));
    const TRecipePage parsed = ParseRecipePage(html.split(u'\n'));
    QVERIFY(parsed.title.isEmpty());
    QVERIFY(parsed.ingredients.isEmpty());
    QVERIFY(parsed.steps.isEmpty());
}

void TestRecipePage::duration_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("text");
    QTest::newRow("hours and minutes") << u"PT1H30M"_qs << u"1時間30分"_qs;
    // Minutes over an hour are carried into hours: PT90M gives 1時間30分.
    QTest::newRow("minutes over an hour") << u"PT90M"_qs << u"1時間30分"_qs;
    QTest::newRow("days") << u"P1DT2H"_qs << u"1日2時間"_qs;
    QTest::newRow("lower case") << u"pt20m"_qs << u"20分"_qs;
    QTest::newRow("seconds only") << u"PT30S"_qs << u"30秒"_qs;
    // A zero duration gives an empty text rather than "0秒".
    QTest::newRow("zero") << u"PT0S"_qs << QString();
    // Text that is no ISO duration is returned unchanged.
    QTest::newRow("free text stays") << u"30 minutes"_qs << u"30 minutes"_qs;
    // A duration no recipe takes leaves the time empty; the huge one used to
    // go through a double-to-integer conversion out of range.
    QTest::newRow("huge") << u"PT99999999999999999999999999999999999999999999H"_qs << QString();
    QTest::newRow("beyond a year") << u"P400D"_qs << QString();
    // A year of 365 days is the largest accepted and stays counted in days; P400D above is too
    // long and gives empty.
    QTest::newRow("a year") << u"P365D"_qs << u"365日"_qs;
}

void TestRecipePage::duration()
{
    QFETCH(QString, iso);
    QFETCH(QString, text);
    QCOMPARE(DurationText(iso), text);
}

void TestRecipePage::charset_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");
    // The three arrays hold the same word in three encodings; every row expects it decoded to the
    // same text.
    const QByteArray sjis = QByteArray::fromHex("834a838c815b");  // カレー
    const QByteArray eucjp = QByteArray::fromHex("a5aba5eca1bc");
    const QByteArray utf8 = QByteArray::fromHex("e382abe383ace383bc");
    // The charset in the Content-Type header decides the decoding.
    QTest::newRow("header") << sjis << QByteArray("text/html; charset=Shift_JIS") << u"カレー"_qs;
    // A quoted charset value without a blank after ";" is read too, and the windows-31j name is
    // accepted.
    QTest::newRow("header quoted") << sjis << QByteArray("text/html;charset=\"windows-31j\"") << u"カレー"_qs;
    // With no charset in the header, a meta charset in the body is used; the meta tag itself stays
    // in the text.
    QTest::newRow("meta charset") << QByteArray("<meta charset=\"shift_jis\">") + sjis << QByteArray("text/html")
                                  << u"<meta charset=\"shift_jis\">カレー"_qs;
    // The http-equiv form of the meta tag is read when the header is empty.
    QTest::newRow("meta http-equiv EUC-JP")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">") + eucjp
        << QByteArray() << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">カレー"_qs;
    // The header charset wins, so UTF-8 bytes decode correctly despite a meta tag naming another
    // charset.
    QTest::newRow("header wins over meta") << QByteArray("<meta charset=\"shift_jis\">") + utf8
                                           << QByteArray("text/html; charset=utf-8")
                                           << u"<meta charset=\"shift_jis\">カレー"_qs;
    // With no charset anywhere, the encoding is found from the bytes: UTF-8 and Shift_JIS bytes
    // both decode.
    QTest::newRow("nothing said, UTF-8") << utf8 << QByteArray() << u"カレー"_qs;
    QTest::newRow("nothing said, Shift_JIS") << sjis << QByteArray() << u"カレー"_qs;
    // A UTF-8 byte-order mark wins over the header's charset and is dropped from the text.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + utf8 << QByteArray("text/html; charset=Shift_JIS")
                                     << u"カレー"_qs;
}

void TestRecipePage::charset()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    // The content type is passed as the raw header value; an empty value means the server gave
    // none.
    QCOMPARE(DecodeWebPage(body, contentType), text);
}

QTEST_GUILESS_MAIN(TestRecipePage)
#include "tst_recipepage.moc"
