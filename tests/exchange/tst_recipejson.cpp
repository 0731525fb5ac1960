// schema.org Recipe JSON: the export against a file written out by hand and
// a check of the Recipe fields, the import of the shapes servers write, the
// bounds of the reader and the round trip.
#include "base/textcodec.h"
#include "exchange/recipejson.h"
#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the path of a named file under the exchange folder of the test data root, which the
// UL_TEST_DATA macro supplies as a string literal joined at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(UL_TEST_DATA "/exchange/") + name;
}

// Writes the bytes to path and reports true only when the file opened and every byte was written,
// so a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first so that callers can write into nested recipe folders in one
    // call; if this fails, the open below fails and false is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lays out one recipe as the store keeps it, a folder cook/name/ holding CP932-encoded text files;
// the ingredients and method files are always written, the comment and status files only when
// those strings are not null, and the photo only when photo is true.
void addRecipe(const QString &cook, const QString &name, const QString &ingredients, const QString &method,
               const QString &comment, const QString &status, bool photo)
{
    const QString dir = cook + u'/' + name + u'/';
    writeFile(dir + RecipeFiles::IngredientsFile, TextCodec::encodeCp932(ingredients));
    writeFile(dir + RecipeFiles::MethodFile, TextCodec::encodeCp932(method));
    // isNull rather than isEmpty: passing an empty but non-null string still writes an empty
    // comment file, while QString() writes none.
    if (!comment.isNull())
        writeFile(dir + RecipeFiles::CommentFile, TextCodec::encodeCp932(comment));
    if (!status.isNull())
        writeFile(dir + RecipeFiles::StatusFile, TextCodec::encodeCp932(status));
    if (photo)
        writeFile(dir + RecipeFiles::PhotoFile, readFile(fixture(QStringLiteral("photo.jpg"))));
}

// The sample recipe the export and round-trip tests share: CRLF line ends, a blank line and a line
// with leading blanks among the ingredients, quotes in a step, and a status file of key=value
// lines for kind, amount, calorie, time, date, group and salt; the hand-written expected.json must
// match what export makes of exactly these texts.
void addNikujaga(const QString &cook)
{
    addRecipe(cook, QStringLiteral("肉じゃが"),
              QStringLiteral("じゃがいも 3個\r\n牛肉 200g\r\n\r\n  玉ねぎ 1個\r\n"),
              QStringLiteral("1. 材料を切る\r\n2. \"だし\"で煮る\r\n"), QStringLiteral("母の味\r\n甘めに煮る"),
              QStringLiteral("Icon=3\r\nKind=煮物\r\nAmount=4人分\r\nCalorie=350\r\nWorkTime=1時間30分\r\n"
                             "Date=2026/12/13\r\nGroup=和食\r\nSalt=2.5\r\n"),
              true);
}

// What a reader of Recipe JSON relies on, checked field by field: the
// types schema.org gives them. Empty when the document is sound.
QStringList recipeProblems(const QJsonObject &o)
{
    QStringList problems;
    // A key that is absent is a problem only when required; a key that is present must be a
    // non-empty string, so a number, a list or "" is reported as no text.
    const auto isText = [&](const char *key, bool required) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                problems << QStringLiteral("%1 missing").arg(QLatin1String(key));
        } else if (!v.isString() || v.toString().isEmpty()) {
            problems << QStringLiteral("%1 is no text").arg(QLatin1String(key));
        }
    };
    // @context must begin with the schema.org prefix; a missing key gives an empty string and is
    // reported.
    if (!o.value(u"@context"_qs).toString().startsWith(u"https://schema.org"_qs))
        problems << u"@context"_qs;
    if (o.value(u"@type"_qs).toString() != u"Recipe")
        problems << u"@type"_qs;
    isText("name", true);
    for (const char *key : {"description", "recipeCategory", "keywords", "recipeYield", "image"})
        isText(key, false);
    // Only checked when the key is present; a non-string value becomes an empty string, which the
    // duration pattern rejects.
    for (const char *key : {"totalTime"}) {
        const QString t = o.value(QLatin1String(key)).toString();
        if (o.contains(QLatin1String(key))
            && !QRegularExpression(u"^P(\\d+D)?(T(\\d+H)?(\\d+M)?(\\d+S)?)?$"_qs).match(t).hasMatch())
            problems << QStringLiteral("%1 is no ISO 8601 duration").arg(QLatin1String(key));
    }
    // Only a bare YYYY-MM-DD passes; a full timestamp with a time part is reported.
    if (o.contains(u"dateCreated"_qs)
        && !QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}$"_qs).match(o.value(u"dateCreated"_qs).toString()).hasMatch())
        problems << u"dateCreated is no ISO date"_qs;
    const QJsonValue ingredients = o.value(u"recipeIngredient"_qs);
    if (!ingredients.isArray())
        problems << u"recipeIngredient is no list"_qs;
    // toArray on a value that is no array yields an empty array, so a missing list is reported
    // once above and adds nothing here.
    for (const QJsonValue &e : ingredients.toArray())
        if (!e.isString())
            problems << u"recipeIngredient holds no text"_qs;
    const QJsonValue steps = o.value(u"recipeInstructions"_qs);
    if (!steps.isArray())
        problems << u"recipeInstructions is no list"_qs;
    for (const QJsonValue &e : steps.toArray()) {
        // A plain string step becomes an empty object here, so it fails the @type check and is
        // reported: export must write every step as a HowToStep object.
        const QJsonObject step = e.toObject();
        if (step.value(u"@type"_qs).toString() != u"HowToStep" || !step.value(u"text"_qs).isString())
            problems << u"a step is no HowToStep with text"_qs;
    }
    if (o.contains(u"nutrition"_qs)) {
        const QJsonObject n = o.value(u"nutrition"_qs).toObject();
        // Calories must be digits with an optional decimal part followed by " kcal", for example
        // "350 kcal".
        if (n.value(u"@type"_qs).toString() != u"NutritionInformation"
            || !QRegularExpression(u"^\\d+(\\.\\d+)? kcal$"_qs).match(n.value(u"calories"_qs).toString()).hasMatch())
            problems << u"nutrition"_qs;
    }
    return problems;
}

} // namespace

// Qt Test runs each private slot as one test; a slot ending in _data supplies the rows that the
// slot of the same name reads with QFETCH.
class TestRecipeJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportMatchesTheFileWrittenByHand();
    void exportWithoutPhotoOrAttributes();
    void isoDuration_data();
    void isoDuration();
    void importShapes_data();
    void importShapes();
    void importPhoto_data();
    void importPhoto();
    void readerBounds();
    void findFiles();
    void roundTrip();
};

void TestRecipeJson::exportMatchesTheFileWrittenByHand()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + u"/Cook"_qs;
    addNikujaga(cook);
    QVERIFY(QDir().mkpath(tmp.path() + u"/out"_qs));
    QString folder;
    QString error;
    // Export takes the cook folder, the recipe name and a target folder, and reports the folder it
    // created through the out parameter.
    QVERIFY2(ExportRecipeJson(cook, u"肉じゃが"_qs, tmp.path() + u"/out"_qs, &folder, &error), qPrintable(error));
    QCOMPARE(folder, tmp.path() + u"/out/肉じゃが"_qs);
    const QByteArray json = readFile(folder + u"/recipe.json"_qs);
    // Compared byte for byte, so any change in key order, indentation or escaping of the export
    // breaks this until the fixture is updated.
    QCOMPARE(json, readFile(fixture(u"json/expected.json"_qs)));
    // The photo travels byte for byte.
    QCOMPARE(readFile(folder + u"/full.jpg"_qs), readFile(fixture(u"photo.jpg"_qs)));
    // The fixture itself must also satisfy the schema.org type rules, so the two checks together
    // keep the expected file sound.
    QCOMPARE(recipeProblems(QJsonDocument::fromJson(json).object()), QStringList());

    // A second export never writes over the first.
    QVERIFY(ExportRecipeJson(cook, u"肉じゃが"_qs, tmp.path() + u"/out"_qs, &folder, &error));
    // The second export of the same name gets the suffix " (2)" instead of replacing the first
    // folder.
    QCOMPARE(folder, tmp.path() + u"/out/肉じゃが (2)"_qs);
}

void TestRecipeJson::exportWithoutPhotoOrAttributes()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + u"/Cook"_qs;
    // No ingredients, no comment, no photo, and a WorkTime with words before the number, which
    // yields no ISO duration.
    addRecipe(cook, u"白湯"_qs, QString(), u"湯を沸かす"_qs, QString(), u"WorkTime=弱火で少し\r\n"_qs, false);
    QString folder;
    QString error;
    // Exports straight into the temporary root, so folder is the recipe's name directly under it.
    QVERIFY2(ExportRecipeJson(cook, u"白湯"_qs, tmp.path(), &folder, &error), qPrintable(error));
    const QJsonObject o = QJsonDocument::fromJson(readFile(folder + u"/recipe.json"_qs)).object();
    QCOMPARE(recipeProblems(o), QStringList());
    QVERIFY(!o.contains(u"image"_qs));
    QVERIFY(!o.contains(u"totalTime"_qs)); // no time in it
    QVERIFY(!o.contains(u"nutrition"_qs));
    // With no ingredients the list is still written, empty, because recipeProblems requires
    // recipeIngredient to be an array.
    QCOMPARE(o.value(u"recipeIngredient"_qs).toArray().size(), 0);
    QVERIFY(!QFileInfo::exists(folder + u"/full.jpg"_qs));
}

void TestRecipeJson::isoDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iso");
    QTest::newRow("minutes") << "30分" << "PT30M";
    QTest::newRow("hours and minutes") << "1時間30分" << "PT1H30M";
    // Full-width digits are read like ASCII digits: "４５分" gives PT45M.
    QTest::newRow("full-width") << "４５分" << "PT45M";
    QTest::newRow("a day") << "1日2時間" << "P1DT2H";
    QTest::newRow("blanks") << " 2時間 " << "PT2H";
    // A duration must be the whole text apart from outer blanks; words before the number give an
    // empty result, as does a number with no unit.
    QTest::newRow("no time") << "弱火で20分" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain number") << "30" << "";
}

void TestRecipeJson::isoDuration()
{
    QFETCH(QString, text);
    QFETCH(QString, iso);
    QCOMPARE(IsoDuration(text), iso);
}

void TestRecipeJson::importShapes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ingredients");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("workTime");
    QTest::addColumn<QString>("extra"); // kind|group|amount|calorie|date|comment

    // recipeInstructions given as one string is kept as the method unchanged; recipeYield goes to
    // amount, the third field of extra, and PT20M becomes 20分.
    QTest::newRow("instructions as one text")
        << QByteArray(R"({"@context":"https://schema.org","@type":"Recipe","name":"Pancakes",
            "recipeIngredient":["2 eggs","200 g flour"],
            "recipeInstructions":"Mix everything.\nFry on both sides.",
            "totalTime":"PT20M","recipeYield":"4 servings"})")
        << "Pancakes" << "2 eggs\n200 g flour" << "Mix everything.\nFry on both sides." << "20分"
        << "||4 servings|||";
    // @type may be a list; steps may be bare strings or HowToStep objects using text or, failing
    // that, name; the category list is joined with ", " into kind, keywords go to group, "1,200
    // calories" becomes the calorie 1200, the date part of the dateCreated timestamp is kept with
    // slashes, and description becomes the comment with its line breaks.
    QTest::newRow("instructions as texts and objects, keywords and category as lists")
        << QByteArray(R"({"@type":["Recipe"],"name":"Soup","recipeIngredient":["water"],
            "recipeInstructions":["Boil.",{"@type":"HowToStep","text":"Salt it."},{"@type":"HowToStep","name":"Serve."}],
            "recipeCategory":["Soup","Starter"],"keywords":"quick, cheap",
            "nutrition":{"@type":"NutritionInformation","calories":"1,200 calories"},
            "dateCreated":"2026-12-01T10:00:00+09:00","description":"Warm.\nSimple."})")
        << "Soup" << "water" << "Boil.\nSalt it.\nServe." << ""
        << "Soup, Starter|quick, cheap||1200|2026/12/01|Warm.\nSimple.";
    // Each HowToSection name is written on its own line in 【】 before its steps; with no totalTime,
    // prepTime and cookTime are added: 10 minutes plus 1 hour 5 minutes gives 1時間15分.
    QTest::newRow("sections")
        << QByteArray(R"({"@type":"Recipe","name":"Curry","recipeIngredient":[],
            "recipeInstructions":[{"@type":"HowToSection","name":"ルウ","itemListElement":[
                {"@type":"HowToStep","text":"炒める"},{"@type":"HowToStep","text":"煮込む"}]},
              {"@type":"HowToSection","name":"ご飯","itemListElement":[{"@type":"HowToStep","text":"炊く"}]}],
            "prepTime":"PT10M","cookTime":"PT1H5M"})")
        << "Curry" << "" << "【ルウ】\n炒める\n煮込む\n【ご飯】\n炊く" << "1時間15分" << "|||||";
    // The Recipe is found among the @graph entries; ingredient and step texts keep leading blanks,
    // angle brackets and the entity &amp; exactly as written, and P1DT2H becomes 1日2時間.
    QTest::newRow("inside @graph, texts kept as written")
        << QByteArray(R"({"@context":"https://schema.org","@graph":[{"@type":"WebPage","name":"page"},
            {"@type":"Recipe","name":"  卵焼き ","recipeIngredient":["卵 2個","  砂糖 <少々>"],
            "recipeInstructions":[{"@type":"HowToStep","text":"1. 混ぜる &amp; 焼く"}],"totalTime":"P1DT2H"}]})")
        << "卵焼き" << "卵 2個\n  砂糖 <少々>" << "1. 混ぜる &amp; 焼く" << "1日2時間" << "|||||";
    // A top-level list is searched for the Recipe, and recipeIngredient given as one string is
    // taken as is.
    QTest::newRow("a list of things") << QByteArray(R"([{"@type":"Person","name":"x"},{"@type":"Recipe","name":"Tea",
            "recipeIngredient":"leaves\nwater","recipeInstructions":"Steep."}])")
        << "Tea" << "leaves\nwater" << "Steep." << "" << "|||||";
}

void TestRecipeJson::importShapes()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, ingredients);
    QFETCH(QString, method);
    QFETCH(QString, workTime);
    QFETCH(QString, extra);
    QTemporaryDir tmp;
    const QString path = tmp.path() + u"/r/recipe.json"_qs;
    QVERIFY(writeFile(path, json));
    TJsonRecipe r;
    QString error;
    QVERIFY2(ReadRecipeJsonFile(path, &r, &error), qPrintable(error));
    // The name is trimmed before comparing, so the blanks around the @graph row's name are not
    // checked either way.
    QCOMPARE(r.name.trimmed(), name);
    QCOMPARE(r.ingredients, ingredients);
    QCOMPARE(r.method, method);
    QCOMPARE(r.workTime, workTime);
    // extra holds six fields separated by '|', in the order of the comment on its column; an empty
    // field means the reader must leave that attribute empty.
    const QStringList e = extra.split(u'|');
    QCOMPARE(r.kind, e.at(0));
    QCOMPARE(r.group, e.at(1));
    QCOMPARE(r.amount, e.at(2));
    QCOMPARE(r.calorie, e.at(3));
    QCOMPARE(r.date, e.at(4));
    QCOMPARE(r.comment, e.at(5));
    // No row gives an image and no picture file lies beside the JSON, so the photo must stay
    // empty.
    QVERIFY(r.photoJpeg.isEmpty());
}

void TestRecipeJson::importPhoto_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("found");
    // When image points to a remote place, a full.jpg beside recipe.json is taken instead.
    QTest::newRow("full.jpg beside, image an address") << QByteArray(R"("https://example.invalid/a.jpg")") << "full.jpg" << true;
    QTest::newRow("image as text") << QByteArray(R"("photo.jpg")") << "photo.jpg" << true;
    QTest::newRow("image as object") << QByteArray(R"({"@type":"ImageObject","url":"photo.jpg"})") << "photo.jpg" << true;
    // In a list the remote entry is passed over and the local file name after it is used.
    QTest::newRow("image as list") << QByteArray(R"(["https://example.invalid/x.jpg","photo.jpg"])") << "photo.jpg" << true;
    // The file exists one folder up, but a relative path leaving the recipe folder must not be
    // followed.
    QTest::newRow("outside the folder") << QByteArray(R"("../photo.jpg")") << "../photo.jpg" << false;
    // The named file exists but holds no JPEG, so it is not taken as a photo.
    QTest::newRow("no picture") << QByteArray(R"("photo.jpg")") << "photo.jpg" << false;
}

void TestRecipeJson::importPhoto()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, fileName);
    QFETCH(bool, found);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u"/r/"_qs;
    // The row's image value is spliced raw into a minimal Recipe, so each row must hold valid JSON
    // for that value.
    QVERIFY(writeFile(dir + u"recipe.json"_qs,
                      R"({"@type":"Recipe","name":"A","recipeIngredient":[],"image":)" + image + "}"));
    const QByteArray jpeg = readFile(fixture(u"photo.jpg"_qs));
    // The row tag decides whether the file gets real JPEG bytes or junk, so renaming the no
    // picture row changes what it tests.
    const bool picture = QString::fromUtf8(QTest::currentDataTag()) != u"no picture";
    QVERIFY(writeFile(dir + fileName, picture ? jpeg : QByteArray("not a picture")));
    TJsonRecipe r;
    QString error;
    QVERIFY2(ReadRecipeJsonFile(dir + u"recipe.json"_qs, &r, &error), qPrintable(error));
    // When found, the photo bytes must be the file's bytes unchanged.
    QCOMPARE(r.photoJpeg, found ? jpeg : QByteArray());
}

void TestRecipeJson::readerBounds()
{
    QTemporaryDir tmp;
    TJsonRecipe r;
    QString error;
    // Nested past the bound: refused before it is parsed.
    const QString deep = tmp.path() + u"/deep.json"_qs;
    // Brackets nested 100000 deep; the reader must refuse this itself, and its error text must
    // contain the expected word.
    QVERIFY(writeFile(deep, QByteArray(100000, '[') + QByteArray(100000, ']')));
    QVERIFY(!ReadRecipeJsonFile(deep, &r, &error));
    QVERIFY2(error.contains(u"入れ子"_qs), qPrintable(error));
    // Too large: refused unread.
    const QString big = tmp.path() + u"/big.json"_qs;
    // The name alone is MaxJsonBytes long, so with its wrapper the file is larger than the bound
    // and must be refused without being read.
    QVERIFY(writeFile(big, "{\"@type\":\"Recipe\",\"name\":\"" + QByteArray(RecipeJson::MaxJsonBytes, 'a') + "\"}"));
    QVERIFY(!ReadRecipeJsonFile(big, &r, &error));
    QVERIFY2(error.contains(u"大きすぎます"_qs), qPrintable(error));
    // Brackets inside strings are text, not nesting.
    const QString text = tmp.path() + u"/text.json"_qs;
    // Counting nesting must skip string contents: 200 brackets inside the name are accepted.
    QVERIFY(writeFile(text, R"({"@type":"Recipe","name":")" + QByteArray(200, '[') + "\"}"));
    QVERIFY2(ReadRecipeJsonFile(text, &r, &error), qPrintable(error));
    // No Recipe, no JSON.
    const QString other = tmp.path() + u"/other.json"_qs;
    // Valid JSON with no Recipe fails, and so does text that is not JSON at all; r and error are
    // reused across these calls.
    QVERIFY(writeFile(other, R"({"@type":"Person","name":"x"})"));
    QVERIFY(!ReadRecipeJsonFile(other, &r, &error));
    QVERIFY(writeFile(other, "{ not json"));
    QVERIFY(!ReadRecipeJsonFile(other, &r, &error));
}

void TestRecipeJson::findFiles()
{
    QTemporaryDir tmp;
    // Folders a and b get a recipe.json, written in the order b then a; c is made below as an
    // empty folder.
    for (const char *name : {"b", "a", "c"})
        if (qstrcmp(name, "c"))
            QVERIFY(writeFile(tmp.path() + u'/' + QLatin1String(name) + u"/recipe.json"_qs, "{}"));
    QVERIFY(QDir().mkpath(tmp.path() + u"/c"_qs));
    // Given a root folder, the files of its subfolders are returned with a before b; their content
    // "{}" is no Recipe, so files are found by name, not parsed.
    QCOMPARE(FindRecipeJsonFiles(tmp.path()),
             (QStringList{tmp.path() + u"/a/recipe.json"_qs, tmp.path() + u"/b/recipe.json"_qs}));
    // A folder holding recipe.json gives that one file, and so does the file's own path.
    QCOMPARE(FindRecipeJsonFiles(tmp.path() + u"/a"_qs), QStringList{tmp.path() + u"/a/recipe.json"_qs});
    QCOMPARE(FindRecipeJsonFiles(tmp.path() + u"/a/recipe.json"_qs), QStringList{tmp.path() + u"/a/recipe.json"_qs});
    // A folder with no recipe.json gives an empty list.
    QCOMPARE(FindRecipeJsonFiles(tmp.path() + u"/c"_qs), QStringList());
}

// Export, then import into another collection: the same texts (line for
// line) and the attributes JSON holds.
void TestRecipeJson::roundTrip()
{
    QTemporaryDir tmp;
    const QString cook = tmp.path() + u"/Cook"_qs;
    addNikujaga(cook);
    QString folder;
    QString error;
    // The export is read back and then created as a new recipe in a second collection, so both
    // ends of the exchange are tested together.
    QVERIFY(ExportRecipeJson(cook, u"肉じゃが"_qs, tmp.path(), &folder, &error));
    TJsonRecipe r;
    QVERIFY2(ReadRecipeJsonFile(folder + u"/recipe.json"_qs, &r, &error), qPrintable(error));
    const QString other = tmp.path() + u"/Other"_qs;
    QVERIFY(QDir().mkpath(other));
    // SaveDate must still equal the source's below, so a date read from the JSON is kept in place
    // of the date passed here.
    QVERIFY2(CreateRecipeFromJson(other, r, u"2030/01/01"_qs, &error), qPrintable(error));

    TCookItem before;
    TCookItem after;
    QVERIFY(ReadCatalogueEntry(cook, u"肉じゃが"_qs, {}, &before));
    QVERIFY(ReadCatalogueEntry(other, u"肉じゃが"_qs, {}, &after));
    // Pointers to members let one loop compare the six catalogue fields that the JSON carries;
    // salt is not among them.
    for (auto field : {&TCookItem::Kind, &TCookItem::Amount, &TCookItem::Calorie, &TCookItem::WorkTime,
                       &TCookItem::SaveDate, &TCookItem::Group})
        QCOMPARE(after.*field, before.*field);
    QCOMPARE(after.ExistStr, u"○"_qs);
    // Decodes a recipe file, splits it into lines and drops blank ones, so blank lines and
    // line-end style may differ while leading blanks on text lines must still match.
    const auto lines = [](const QString &dir, const QString &file) {
        QStringList out;
        for (const QString &line : TextCodec::splitLines(TextCodec::decode(readFile(dir + u'/' + file)).text))
            if (!line.trimmed().isEmpty())
                out << line;
        return out;
    };
    for (const QString &file : {RecipeFiles::IngredientsFile, RecipeFiles::MethodFile, RecipeFiles::CommentFile})
        QCOMPARE(lines(other + u"/肉じゃが"_qs, file), lines(cook + u"/肉じゃが"_qs, file));
    // The photo is compared under its literal file name in both collections, byte for byte.
    QCOMPARE(readFile(other + u"/肉じゃが/写真.jpg"_qs), readFile(cook + u"/肉じゃが/写真.jpg"_qs));
}

QTEST_MAIN(TestRecipeJson)
#include "tst_recipejson.moc"
