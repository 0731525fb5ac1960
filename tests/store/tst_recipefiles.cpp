/*
 * Tests the recipe file helpers: the order and case-blind matching of names, case-blind lookup of
 * a file inside a recipe folder, the listing of photos, and guarded reads. ReadRecipeFile returns
 * a RecipeFileRead outcome that separates missing, unreadable, special and oversize files from
 * good ones, and it fills the bytes only when the outcome is Ok. TRecipeFolderReader finds a file
 * and reports its kind without reading it. TodayShortDate supplies the date string in
 * year/month/day form.
 */
#include "store/recipefiles.h"
#include "tests/support/timeout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <unistd.h>

namespace {

// Writes the bytes, one "x" by default. A failed open records the failure and returns from this
// helper only.
void touch(const QString &path, const QByteArray &bytes = QByteArray("x"))
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

} // namespace

class TestRecipeFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameOrder_data();
    void nameOrder();
    void sameName_data();
    void sameName();
    void findNoCase();
    void findNoCasePicksOneSpelling();
    void photoNames_data();
    void photoNames();
    void readFile();
    void readFileUnreadable();
    void specialFilesAreNeverRead_data();
    void specialFilesAreNeverRead();
    void findWithoutReading();
    void today();
};

void TestRecipeFiles::nameOrder_data()
{
    QTest::addColumn<QStringList>("sorted");

    // "_" (5F) after "Z" (5A) but before lower case letters, which sort as
    // upper case; names equal without case by exact code units.
    QTest::newRow("letters, digits, underscore")
        << QStringList{u"10"_qs, u"9"_qs, u"A"_qs, u"a"_qs, u"b"_qs, u"Z"_qs, u"Zebra"_qs,
                       u"z_"_qs, u"[x]"_qs, u"_x"_qs, u"あ"_qs, u"ア"_qs};
    // A name that is a prefix of another sorts first. The blank in "鍋 (2)" is lower than 料, so it
    // comes before 鍋料理.
    QTest::newRow("prefix first") << QStringList{u"鍋"_qs, u"鍋 (2)"_qs, u"鍋料理"_qs};
    // Names equal without case are ordered by code units: "ABC" comes before "AbC" because B (42)
    // is lower than b (62).
    QTest::newRow("case ties") << QStringList{u"ABC"_qs, u"AbC"_qs, u"abc"_qs, u"abd"_qs};
    // Σ and σ both upper-case to Σ (03A3), which is lower than Ω (03A9). Their tie falls to code
    // units, where 03A3 is lower than 03C3.
    QTest::newRow("greek upper-cased") << QStringList{u"Σ"_qs, u"σ"_qs, u"Ω"_qs, u"ω"_qs};
}

void TestRecipeFiles::nameOrder()
{
    QFETCH(QStringList, sorted);
    // Each row must already be in order by the comparator. Sorting five random shuffles must then
    // give back the row exactly, ties included.
    QVERIFY(std::is_sorted(sorted.begin(), sorted.end(), RecipeNameLess));
    for (int round = 0; round < 5; ++round) {
        QStringList shuffled = sorted;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        SortRecipeNames(shuffled);
        QCOMPARE(shuffled, sorted);
    }
}

void TestRecipeFiles::sameName_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("ascii case") << u"Status.txt"_qs << u"STATUS.TXT"_qs << true;
    QTest::newRow("extension case") << u"写真.jpg"_qs << u"写真.JPG"_qs << true;
    // Full-width Latin letters fold like ASCII. Hiragana and katakana stay distinct, and a
    // trailing blank makes names differ.
    QTest::newRow("full-width case") << u"ＡＢ"_qs << u"ａｂ"_qs << true;
    QTest::newRow("kana differ") << u"あ"_qs << u"ア"_qs << false;
    QTest::newRow("length") << u"Status.txt"_qs << u"Status.txt "_qs << false;
}

void TestRecipeFiles::sameName()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameNameNoCase(a, b), same);
    // Both argument orders are checked so the match stays symmetric.
    QCOMPARE(SameNameNoCase(b, a), same);
}

void TestRecipeFiles::findNoCase()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    touch(dir + u"/status.txt"_qs);
    touch(dir + u"/材料.txt"_qs);
    QVERIFY(QDir(dir).mkdir(u"linkpic"_qs));

    // The returned path has the spelling found on disk. Folders are found too, a trailing slash on
    // the folder does not double the separator, and a missing file or folder gives an empty
    // string.
    QCOMPARE(FindFileNoCase(dir, u"Status.txt"_qs), dir + u"/status.txt"_qs);
    QCOMPARE(FindFileNoCase(dir, u"材料.txt"_qs), dir + u"/材料.txt"_qs);
    QCOMPARE(FindFileNoCase(dir + u"/"_qs, u"材料.TXT"_qs), dir + u"/材料.txt"_qs);
    QCOMPARE(FindFileNoCase(dir, u"LinkPic"_qs), dir + u"/linkpic"_qs);
    QCOMPARE(FindFileNoCase(dir, u"方法.txt"_qs), QString());
    QCOMPARE(FindFileNoCase(dir + u"/none"_qs, u"Status.txt"_qs), QString());
}

void TestRecipeFiles::findNoCasePicksOneSpelling()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    touch(dir + u"/status.TXT"_qs);
    touch(dir + u"/STATUS.txt"_qs);
    // With no exact spelling present, STATUS.txt is chosen over status.TXT; it is the lower of the
    // two in code units. Once the exact spelling exists, it wins.
    QCOMPARE(FindFileNoCase(dir, u"Status.txt"_qs), dir + u"/STATUS.txt"_qs);
    touch(dir + u"/Status.txt"_qs);
    QCOMPARE(FindFileNoCase(dir, u"Status.txt"_qs), dir + u"/Status.txt"_qs);
}

void TestRecipeFiles::photoNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");

    // Only .jpg counts, in any case; .jpeg and .jpg.bak do not. The main photo 写真 comes first,
    // then the rest in the case-blind name order.
    QTest::newRow("main photo first")
        << QStringList{u"a.jpg"_qs, u"写真.jpg"_qs, u"b.JPG"_qs}
        << QStringList{u"写真"_qs, u"a"_qs, u"b"_qs};
    QTest::newRow("no main photo: listing order")
        << QStringList{u"b.jpg"_qs, u"a.jpg"_qs} << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("extension in any case, nothing else")
        << QStringList{u"x.JPG"_qs, u"y.Jpg"_qs, u"z.jpeg"_qs, u"w.txt"_qs, u"v.jpg.bak"_qs,
                       u"材料.txt"_qs}
        << QStringList{u"x"_qs, u"y"_qs};
    QTest::newRow("main photo with capital extension")
        << QStringList{u"a.jpg"_qs, u"写真.JPG"_qs} << QStringList{u"写真"_qs, u"a"_qs};
    QTest::newRow("main photo alone") << QStringList{u"写真.jpg"_qs} << QStringList{u"写真"_qs};
    QTest::newRow("none") << QStringList{u"材料.txt"_qs} << QStringList();
    // Upper-casing puts B between a and c, and "_" (5F) sorts after the letters, so _b comes last.
    QTest::newRow("case-blind order")
        << QStringList{u"_b.jpg"_qs, u"B.jpg"_qs, u"a.jpg"_qs, u"c.jpg"_qs}
        << QStringList{u"a"_qs, u"B"_qs, u"c"_qs, u"_b"_qs};
}

void TestRecipeFiles::photoNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QTemporaryDir tmp;
    for (const QString &f : files)
        touch(tmp.filePath(f));
    // Linked pictures live one level down and are no photos.
    QVERIFY(QDir(tmp.path()).mkdir(u"LinkPic"_qs));
    touch(tmp.filePath(u"LinkPic/ねぎ.jpg"_qs));
    QCOMPARE(PhotoNames(tmp.path()), names);
}

void TestRecipeFiles::readFile()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    touch(dir + u"/Status.txt"_qs, "Kind=a");
    touch(dir + u"/材料.TXT"_qs, "salt");
    touch(dir + u"/plain"_qs, "file");

    QByteArray bytes;
    QString error;
    QCOMPARE(ReadRecipeFile(dir, u"Status.txt"_qs, &bytes, &error), RecipeFileRead::Ok);
    QCOMPARE(bytes, QByteArray("Kind=a"));
    // The lookup is case-blind, so 材料.TXT on disk serves a request for 材料.txt.
    QCOMPARE(ReadRecipeFile(dir, u"材料.txt"_qs, &bytes, &error), RecipeFileRead::Ok);
    QCOMPARE(bytes, QByteArray("salt"));
    QCOMPARE(ReadRecipeFile(dir, u"方法.txt"_qs, &bytes, &error), RecipeFileRead::Missing);
    // A plain file where a recipe folder is expected holds no files.
    QCOMPARE(ReadRecipeFile(dir + u"/plain"_qs, u"Status.txt"_qs, &bytes, &error),
             RecipeFileRead::Missing);
}

void TestRecipeFiles::readFileUnreadable()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // A file that opens but cannot be read, whoever runs the test.
    QVERIFY(QFile::link(u"/proc/self/mem"_qs, dir + u"/Status.txt"_qs));
    QVERIFY(QFile::link(u"/proc/self/mem"_qs, dir + u"/材料.TXT"_qs));
    QString error;
    QCOMPARE(ReadRecipeFile(dir, u"Status.txt"_qs, nullptr, &error), RecipeFileRead::Failed);
    // The message names the path as requested in the first case, and the spelling on disk, 材料.TXT,
    // in the second.
    QVERIFY2(error.contains(dir + u"/Status.txt"_qs), qPrintable(error));
    QCOMPARE(ReadRecipeFile(dir, u"材料.txt"_qs, nullptr, &error), RecipeFileRead::Failed);
    QVERIFY2(error.contains(u"材料.TXT"_qs), qPrintable(error));

    // QSKIP ends the test here for root, so the checks made above still count.
    if (geteuid() == 0)
        QSKIP("file permissions do not stop root");
    touch(dir + u"/方法.txt"_qs);
    // An empty permission set means no one may read the file.
    QVERIFY(QFile::setPermissions(dir + u"/方法.txt"_qs, QFileDevice::Permissions()));
    QCOMPARE(ReadRecipeFile(dir, u"方法.txt"_qs, nullptr, &error), RecipeFileRead::Failed);
}

void TestRecipeFiles::specialFilesAreNeverRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // the spelling on disk
    QTest::addColumn<int>("result");
    // The outcome is stored as an int because the data column holds ints; it is cast back when
    // compared.
    const int notRegular = int(RecipeFileRead::NotRegular);
    QTest::newRow("FIFO") << u"fifo"_qs << u"材料.txt"_qs << notRegular;
    QTest::newRow("FIFO, other spelling") << u"fifo"_qs << u"材料.TXT"_qs << notRegular;
    QTest::newRow("link to /dev/zero") << u"zero"_qs << u"材料.txt"_qs << notRegular;
    QTest::newRow("folder") << u"folder"_qs << u"材料.txt"_qs << notRegular;
    // A broken link reads as missing rather than as a special file.
    QTest::newRow("broken link") << u"broken"_qs << u"材料.txt"_qs << int(RecipeFileRead::Missing);
    QTest::newRow("larger than the limit") << u"huge"_qs << u"材料.txt"_qs << int(RecipeFileRead::TooLarge);
    // With a FIFO at 材料.txt and a regular file at 材料.TXT, the regular spelling is the one read,
    // and the read gives back "salt".
    QTest::newRow("FIFO beside a regular spelling") << u"fifo+file"_qs << u"材料.txt"_qs << int(RecipeFileRead::Ok);
}

void TestRecipeFiles::specialFilesAreNeverRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, result);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(name);
    if (kind.startsWith(u"fifo"))
        QVERIFY(MakeFifo(path));
    if (kind == u"fifo+file")
        touch(tmp.filePath(u"材料.TXT"_qs), "salt");
    if (kind == u"zero")
        QVERIFY(QFile::link(u"/dev/zero"_qs, path));
    if (kind == u"folder")
        QVERIFY(QDir(tmp.path()).mkdir(name));
    if (kind == u"broken")
        QVERIFY(QFile::link(tmp.filePath(u"gone"_qs), path));
    if (kind == u"huge")
        QVERIFY(MakeSparseFile(path, MaxRecipeTextBytes + 1));

    const QString dir = tmp.path();
    // A read that blocked on a FIFO, or ran on endlessly from /dev/zero, would never return;
    // RunWithin gives an empty result after 5000 ms.
    const auto read = RunWithin<std::pair<RecipeFileRead, QByteArray>>(5000, [dir] {
        QByteArray bytes;
        const RecipeFileRead r = ReadRecipeFile(dir, u"材料.txt"_qs, &bytes);
        return std::make_pair(r, bytes);
    });
    QVERIFY2(read.has_value(), "the read did not come back");
    QCOMPARE(int(read->first), result);
    // The bytes stay empty for every outcome except Ok.
    QCOMPARE(read->second, result == int(RecipeFileRead::Ok) ? QByteArray("salt") : QByteArray());
    // The file is still what it was.
    if (kind == u"huge")
        QCOMPARE(QFileInfo(path).size(), MaxRecipeTextBytes + 1);
    if (kind == u"zero")
        QCOMPARE(QFileInfo(path).symLinkTarget(), u"/dev/zero"_qs);
}

void TestRecipeFiles::findWithoutReading()
{
    QTemporaryDir tmp;
    touch(tmp.filePath(u"status.txt"_qs), "Kind=a");
    QVERIFY(MakeFifo(tmp.filePath(u"コメント.txt"_qs)));
    TRecipeFolderReader reader(tmp.path() + u'/');
    QString path;
    // find locates status.txt for Status.txt and reports the path on disk without reading it. A
    // limit of 3 is below the file's 6 bytes, which gives TooLarge.
    QCOMPARE(reader.find(u"Status.txt"_qs, MaxRecipeTextBytes, &path), RecipeFileRead::Ok);
    QCOMPARE(path, tmp.filePath(u"status.txt"_qs));
    QCOMPARE(reader.find(u"Status.txt"_qs, 3, &path), RecipeFileRead::TooLarge);
    // The FIFO is reported as NotRegular, and its path is still filled in.
    QCOMPARE(reader.find(u"コメント.txt"_qs, MaxRecipeTextBytes, &path), RecipeFileRead::NotRegular);
    QCOMPARE(path, tmp.filePath(u"コメント.txt"_qs));
    QCOMPARE(reader.find(u"方法.txt"_qs, MaxRecipeTextBytes, &path), RecipeFileRead::Missing);
    // hasRegularFile matches the exact spelling only, so STATUS.TXT is not found while status.txt
    // is.
    QVERIFY(!reader.hasRegularFile(u"STATUS.TXT"_qs));
    QVERIFY(reader.hasRegularFile(u"status.txt"_qs));
}

void TestRecipeFiles::today()
{
    const QString s = TodayShortDate();
    QVERIFY2(QRegularExpression(u"^\\d{4}/\\d{2}/\\d{2}$"_qs).match(s).hasMatch(), qPrintable(s));
    const QDate d = QDate::fromString(s, u"yyyy/MM/dd"_qs);
    // Yesterday is also accepted, in case midnight passes between the call and the check.
    QVERIFY(d == QDate::currentDate() || d == QDate::currentDate().addDays(-1));
}

QTEST_GUILESS_MAIN(TestRecipeFiles)
#include "tst_recipefiles.moc"
