// The single-recipe HTML page and the handheld pages, compared line by
// line with pages written out from the templates.
#include "base/textcodec.h"
#include "exchange/htmlexport.h"
#include "tests/support/fulldisk.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Writes a single-colour w×h JPEG at path after creating its parent folders. A failed QVERIFY here
// returns only from this helper, but the failure is still recorded against the calling test.
void putPhoto(const QString &path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(image.save(path, "JPEG"));
}

// The expected page is kept readable (UTF-8, one file line per line); the
// program must write exactly those lines in code page 932 with CR LF.
void comparePage(const QString &actualPath, const QString &expectedName)
{
    // The expected pages live under the test data folder in exchange/html, named by the caller.
    QFile f(QStringLiteral(UL_TEST_DATA "/exchange/html/") + expectedName);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(expectedName));
    QString text = QString::fromUtf8(f.readAll());
    // The expected file ends with a newline, so splitting on '\n' leaves one empty last element.
    // takeLast both checks that element and removes it, so a template without a final newline
    // fails here.
    QStringList expected = text.split(u'\n');
    QCOMPARE(expected.takeLast(), QString());
    const QByteArray actual = readAll(actualPath);
    // The page is decoded and compared line by line first, so a mismatch reports the first
    // differing line rather than two large byte arrays. The loop stops at the shorter list, so a
    // missing or extra line is caught only by the byte comparison below.
    const QStringList lines = TextCodec::decodeCp932(actual).split(u"\r\n"_qs);
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    // The whole page must equal the expected lines re-encoded in code page 932, each line ended by
    // CR LF, the last one included.
    QCOMPARE(actual, cp932(expected.join(u"\r\n"_qs) + u"\r\n"_qs));
}

// The fixed moment passed to every export. The folder names checked below are this moment written
// as fourteen digits, from the year down to the second, with no separators.
const QDateTime When(QDate(2024, 3, 5), QTime(7, 8, 9));

} // namespace

// QtTest runs these private slots in declaration order; each *_data slot supplies the rows for the
// slot of the same name without the suffix.
class TestHtmlExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prepare_data();
    void prepare();
    void thumbnailSize_data();
    void thumbnailSize();
    void scaledReadLooksTheSame_data();
    void scaledReadLooksTheSame();
    void singleRecipe();
    void singleRecipeWithoutPhoto();
    void sameSecondReusesTheFolder();
    void folderCannotBeMade();
    void failedExportLeavesNoFolder_data();
    void failedExportLeavesNoFolder();
    void handheld();
    void handheldSingleRecipe();
    void handheldRecipeFolderGone();
    void handheldNothingListed();
    void handheldPageCannotBeWritten();
};

void TestHtmlExport::prepare_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("digits");
    QTest::addColumn<QString>("html");
    // An empty list gives an empty string even with digit colouring on, so the trailing CR LF is
    // added only when there is at least one line.
    QTest::newRow("empty") << QStringList() << true << QString();
    // Each line is followed by <br>, and a single CR LF ends the whole result rather than each
    // line: {"a","b"} gives "a<br>b<br>" then CR LF.
    QTest::newRow("lines") << QStringList{u"a"_qs, u"b"_qs} << false << u"a<br>b<br>\r\n"_qs;
    QTest::newRow("empty line kept") << QStringList{QString()} << false << u"<br>\r\n"_qs;
    // Only ASCII digits are coloured, each in its own font element, so "12" becomes two elements
    // and not one spanning both.
    QTest::newRow("each digit on its own")
        << QStringList{u"12"_qs} << true << u"<font color=\"#FF0000\">1</font><font color=\"#FF0000\">2</font><br>\r\n"_qs;
    QTest::newRow("full-width digits stay") << QStringList{u"３０分"_qs} << true << u"３０分<br>\r\n"_qs;
    // The '<', '>' and '&' from the text become entities, while the font tags added for the digit
    // are not escaped, so escaping must run before colouring.
    QTest::newRow("escaped before colouring")
        << QStringList{u"<お好みで> & 1"_qs} << true
        << u"&lt;お好みで&gt; &amp; <font color=\"#FF0000\">1</font><br>\r\n"_qs;
}

void TestHtmlExport::prepare()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, digits);
    QFETCH(QString, html);
    QCOMPARE(PrepareHtmlText(lines, digits), html);
}

void TestHtmlExport::thumbnailSize_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("thumbnail");
    // The longer side becomes 100 and the shorter side is scaled with it, so 640×480 gives 100×75.
    QTest::newRow("landscape") << QSize(640, 480) << QSize(100, 75);
    QTest::newRow("portrait") << QSize(480, 640) << QSize(75, 100);
    QTest::newRow("square") << QSize(300, 300) << QSize(100, 100);
    // The shorter side is computed by integer division: 199×100/300 = 66.33 becomes 66.
    QTest::newRow("integer division") << QSize(300, 199) << QSize(100, 66);
    // Photos smaller than 100 are enlarged too: 50×40 gives 100×80.
    QTest::newRow("small is enlarged") << QSize(50, 40) << QSize(100, 80);
    // 2×100/1000 = 0.2 would give 0, but the expected height is 1, so a thin photo keeps a side of
    // at least one pixel.
    QTest::newRow("very thin") << QSize(1000, 2) << QSize(100, 1);
}

void TestHtmlExport::thumbnailSize()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, thumbnail);
    QCOMPARE(ThumbnailSize(photo), thumbnail);
}

void TestHtmlExport::singleRecipe()
{
    QTemporaryDir dir;
    // The recipe name contains '&' and angle brackets, so the title and heading on the page must
    // come out escaped.
    const QString recipe = dir.filePath(u"Cook/カレー & <ライス>"_qs);
    put(recipe + u"/材料.txt"_qs, cp932(u"じゃがいも 2個\r\n牛肉 200g\r\n"_qs));
    // The method text ends without CR LF and has both half-width "20" and full-width "３０", so only
    // the half-width digits are coloured on the page.
    put(recipe + u"/方法.txt"_qs, cp932(u"Bake 20 min\r\n煮込む３０分"_qs));
    QVERIFY(QFile::copy(QStringLiteral(UL_TEST_DATA "/exchange/photo.jpg"), recipe + u"/写真.jpg"_qs));
    const QString target = dir.filePath(u"out"_qs);
    QVERIFY(QDir().mkpath(target));

    QString error;
    QVERIFY2(ExportRecipeHtml(recipe, u"カレー & <ライス>"_qs, target, When, &error), qPrintable(error));
    // The output folder is the fixed moment as fourteen digits, made directly inside the chosen
    // target.
    const QString folder = target + u"/20240305070809"_qs;
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"Image.jpg"_qs, u"index.html"_qs}));
    // The photo is copied byte for byte as Image.jpg, not decoded and saved again.
    QCOMPARE(readAll(folder + u"/Image.jpg"_qs), readAll(recipe + u"/写真.jpg"_qs));
    comparePage(folder + u"/index.html"_qs, u"single-photo.html"_qs);
}

void TestHtmlExport::singleRecipeWithoutPhoto()
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(u"Cook/No photo"_qs);
    put(recipe + u"/材料.txt"_qs, cp932(u"卵\r\n"_qs));
    put(recipe + u"/方法.txt"_qs, cp932(u"0123456789\r\n"_qs));
    put(recipe + u"/コメント.txt"_qs, cp932(u"<お好みで> & 塩\r\n"_qs));
    QString error;
    // Here the target is the temporary folder itself. Without a photo, the only file written is
    // index.html.
    QVERIFY2(ExportRecipeHtml(recipe, u"No photo"_qs, dir.path(), When, &error), qPrintable(error));
    const QString folder = dir.filePath(u"20240305070809"_qs);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"index.html"_qs});
    comparePage(folder + u"/index.html"_qs, u"single-nophoto.html"_qs);
}

void TestHtmlExport::sameSecondReusesTheFolder()
{
    QTemporaryDir dir;
    const QString recipe = dir.filePath(u"Cook/R"_qs);
    // An empty method file is accepted. Plain ASCII bytes are written as they are, because ASCII
    // is the same in code page 932.
    put(recipe + u"/材料.txt"_qs, "first");
    put(recipe + u"/方法.txt"_qs, "");
    QString error;
    QVERIFY(ExportRecipeHtml(recipe, u"R"_qs, dir.path(), When, &error));
    put(recipe + u"/材料.txt"_qs, "second");
    // A second export within the same second writes into the existing folder and overwrites
    // index.html instead of failing on the existing folder.
    QVERIFY2(ExportRecipeHtml(recipe, u"R"_qs, dir.path(), When, &error), qPrintable(error));
    QVERIFY(readAll(dir.filePath(u"20240305070809/index.html"_qs)).contains("second<br>"));
}

void TestHtmlExport::folderCannotBeMade()
{
    QTemporaryDir dir;
    // A plain file where the chosen folder should be.
    const QString target = dir.filePath(u"file"_qs);
    put(target, "x");
    QString error;
    // The recipe folder argument does not matter here because the export stops when the folder
    // cannot be made. The error is the full folder path followed directly by the message, with no
    // separator.
    QVERIFY(!ExportRecipeHtml(dir.path(), u"R"_qs, target, When, &error));
    QCOMPARE(error, target + u"/20240305070809フォルダの作成に失敗しました。"_qs);
    // The handheld row gives a name, two empty fields and the recipe folder. Its output folder
    // name is the same timestamp with a PSP_COOK_ prefix.
    QVERIFY(!ExportHandheldHtml({{u"R"_qs, {}, {}, dir.path()}}, target, When, {}, &error));
    QCOMPARE(error, target + u"/PSP_COOK_20240305070809フォルダの作成に失敗しました。"_qs);
}

void TestHtmlExport::failedExportLeavesNoFolder_data()
{
    QTest::addColumn<bool>("photo");
    QTest::addColumn<int>("limit");
    // Room for the page but not for the photo, and no room for the page.
    QTest::newRow("photo copy fails") << true << 2048;
    QTest::newRow("page write fails") << false << 16;
}

void TestHtmlExport::failedExportLeavesNoFolder()
{
    QFETCH(bool, photo);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString recipe = dir.filePath(u"Cook/R"_qs);
    put(recipe + u"/材料.txt"_qs, "egg");
    if (photo)
        putPhoto(recipe + u"/写真.jpg"_qs, 640, 480);
    // Guards the first row: the photo must be larger than the limit so that its copy fails. Rows
    // without a photo pass through !photo.
    QVERIFY(QFileInfo(recipe + u"/写真.jpg"_qs).size() > limit || !photo);
    const QString target = dir.filePath(u"out"_qs);
    QVERIFY(QDir().mkpath(target));

    // The three codes separate a success, a refusal carrying a reason, and a failure whose message
    // lacks detail.
    enum { Refused = 0, Succeeded = 1, NoReason = 2 };
    const int code = RunWithFileSizeLimit(rlim_t(limit), [&] {
        QString error;
        if (ExportRecipeHtml(recipe, u"R"_qs, target, When, &error))
            return int(Succeeded);
        // The prefix is 20 characters long, so requiring more than 25 demands at least six
        // characters of detail after "msg=".
        return error.startsWith(u"HTMLでの保存に失敗しました。msg="_qs) && error.size() > 25 ? int(Refused)
                                                                                          : int(NoReason);
    });
    QCOMPARE(code, int(Refused));
    // After the failure, nothing the export made may remain in the target, hidden entries
    // included.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestHtmlExport::handheld()
{
    QTemporaryDir dir;
    const QString cook = dir.filePath(u"Cook/"_qs);
    put(cook + u"カレー/材料.txt"_qs, cp932(u"玉ねぎ\r\n"_qs));
    put(cook + u"カレー/方法.txt"_qs, cp932(u"1分煮る\r\n"_qs));
    put(cook + u"カレー/コメント.txt"_qs, "c");
    // Only the first two recipes get photos. "B<1>" has texts and no photo, and 縦長 has a photo but
    // no text files.
    putPhoto(cook + u"カレー/写真.jpg"_qs, 640, 480);
    put(cook + u"B<1>/材料.txt"_qs, "a");
    put(cook + u"B<1>/方法.txt"_qs, "b");
    putPhoto(cook + u"縦長/写真.jpg"_qs, 480, 640);
    const QList<THandheldRow> rows = {
        {u"カレー"_qs, u"和食"_qs, u"4人分"_qs, cook + u"カレー"_qs},
        {u"B<1>"_qs, QString(), QString(), cook + u"B<1>"_qs},
        {u"縦長"_qs, u"洋食"_qs, u"1"_qs, cook + u"縦長"_qs},
    };
    QList<int> progress;
    QString error;
    QVERIFY2(ExportHandheldHtml(rows, dir.path(), When, [&](int row) { progress << row; }, &error),
             qPrintable(error));
    // With three rows, the progress callback was called exactly once, with the value 1.
    QCOMPARE(progress, QList<int>{1});
    const QString folder = dir.filePath(u"PSP_COOK_20240305070809"_qs);
    // Pages are named by row position as four zero-padded digits. A .jpg is written only for rows
    // whose folder holds a photo, and index.html lists them all.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{u"0000.html"_qs, u"0000.jpg"_qs, u"0001.html"_qs, u"0002.html"_qs, u"0002.jpg"_qs,
                          u"index.html"_qs}));
    comparePage(folder + u"/index.html"_qs, u"psp-index.html"_qs);
    comparePage(folder + u"/0000.html"_qs, u"psp-0000.html"_qs);
    comparePage(folder + u"/0001.html"_qs, u"psp-0001.html"_qs);
    comparePage(folder + u"/0002.html"_qs, u"psp-0002.html"_qs);
    // The thumbnails follow ThumbnailSize: 640×480 gives 100×75 and 480×640 gives 75×100.
    QCOMPARE(QImage(folder + u"/0000.jpg"_qs).size(), QSize(100, 75));
    QCOMPARE(QImage(folder + u"/0002.jpg"_qs).size(), QSize(75, 100));
}

void TestHtmlExport::handheldSingleRecipe()
{
    QTemporaryDir dir;
    put(dir.filePath(u"Cook/一品/材料.txt"_qs), "x");
    put(dir.filePath(u"Cook/一品/方法.txt"_qs), "y");
    QString error;
    QVERIFY(ExportHandheldHtml({{u"一品"_qs, {}, {}, dir.filePath(u"Cook/一品"_qs)}}, dir.path(), When, {}, &error));
    // With a single row, page 0000.html has its own template, which differs from the first page of
    // a longer list.
    comparePage(dir.filePath(u"PSP_COOK_20240305070809/0000.html"_qs), u"psp-single.html"_qs);
}

// A listed recipe whose folder has gone keeps its number and row; its page
// has the name alone, and the rows after it are not shifted.
void TestHtmlExport::handheldRecipeFolderGone()
{
    QTemporaryDir dir;
    // Neither A nor C has a method file, so an export with ingredients only must still succeed.
    put(dir.filePath(u"Cook/A/材料.txt"_qs), "a");
    put(dir.filePath(u"Cook/C/材料.txt"_qs), "c");
    const QList<THandheldRow> rows = {
        {u"A"_qs, {}, {}, dir.filePath(u"Cook/A"_qs)},
        {u"Gone"_qs, u"k"_qs, {}, dir.filePath(u"Cook/Gone"_qs)},
        {u"C"_qs, {}, {}, dir.filePath(u"Cook/C"_qs)},
    };
    QString error;
    QVERIFY2(ExportHandheldHtml(rows, dir.path(), When, {}, &error), qPrintable(error));
    const QString folder = dir.filePath(u"PSP_COOK_20240305070809/"_qs);
    const QString gone = TextCodec::decodeCp932(readAll(folder + u"0001.html"_qs));
    // The name of the missing recipe still appears in its page, while the grey cell beside it is
    // left empty although the row gave "k".
    QVERIFY(gone.contains(u"<font size=\"-1\">Gone</font>"_qs));
    QVERIFY(gone.contains(u"<td align=\"left\" bgcolor=\"#EEEEEE\"><font size=\"-1\"></font></td>"_qs));
    QVERIFY(readAll(folder + u"0002.html"_qs).contains("c<br>"));
    const QString index = TextCodec::decodeCp932(readAll(folder + u"index.html"_qs));
    // The index keeps the row numbers: Gone links to 0001.html and C to 0002.html.
    QVERIFY(index.contains(u"<A HREF=\"0001.html\">Gone</A>"_qs));
    QVERIFY(index.contains(u"<A HREF=\"0002.html\">C</A>"_qs));
}

void TestHtmlExport::handheldNothingListed()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ExportHandheldHtml({}, dir.path(), When, {}, &error));
    QVERIFY(!error.isEmpty());
    // An empty list fails with a message and leaves the target empty; not even the PSP_COOK_
    // folder is made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestHtmlExport::handheldPageCannotBeWritten()
{
    QTemporaryDir dir;
    put(dir.filePath(u"Cook/A/材料.txt"_qs), "a");
    put(dir.filePath(u"Cook/B/材料.txt"_qs), "b");
    const QString folder = dir.filePath(u"PSP_COOK_20240305070809/"_qs);
    // A folder in the place of the second page.
    QVERIFY(QDir().mkpath(folder + u"0001.html"_qs));
    QString error;
    QVERIFY(!ExportHandheldHtml({{u"A"_qs, {}, {}, dir.filePath(u"Cook/A"_qs)}, {u"B"_qs, {}, {}, dir.filePath(u"Cook/B"_qs)}},
                                dir.path(), When, {}, &error));
    QVERIFY2(error.startsWith(u"HTMLでの保存に失敗しました。msg="_qs), qPrintable(error));
    QVERIFY(error.size() > 25);
    // The first page is already written before the failure and stays. index.html is written only
    // after all the pages, so it is absent.
    QVERIFY(QFile::exists(folder + u"0000.html"_qs));
    QVERIFY(!QFile::exists(folder + u"index.html"_qs));
}

void TestHtmlExport::scaledReadLooksTheSame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("camera JPEG") << QSize(1600, 1200) << QByteArray("JPEG");
    // ThumbnailSize gives 56×100 here (900×100/1601 = 56.2), and 100×1 for the thin row
    // (37×100/1999 = 1.85).
    QTest::newRow("portrait JPEG") << QSize(900, 1601) << QByteArray("JPEG");
    QTest::newRow("thin JPEG") << QSize(1999, 37) << QByteArray("JPEG");
    QTest::newRow("small JPEG, scaled up") << QSize(60, 40) << QByteArray("JPEG");
    // The content is PNG while the name says .jpg, so the thumbnail reader must cope with content
    // that does not match the extension.
    QTest::newRow("PNG named 写真.jpg") << QSize(800, 600) << QByteArray("PNG");
}

// The thumbnail read scaled is the one the whole photo gave, within what
// the JPEG decoder's own scaling changes (a photo-like picture: hard edges
// would move by part of a pixel).
void TestHtmlExport::scaledReadLooksTheSame()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    QImage photo(size, QImage::Format_RGB32);
    // A smooth picture: red rises across the width, green down the height, and blue waves between
    // 7 and 247 (127 ± 120). Decoder scaling then moves values only a little.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(),
                                      int(127 + 120 * std::sin(x / 50.0) * std::cos(y / 70.0))));
    const QString path = dir.filePath(u"写真.jpg"_qs);
    QVERIFY(photo.save(path, format.constData(), 90));

    // The reference decodes the whole file and then smooth-scales it to ThumbnailSize.
    const QImage whole = QImage(path).scaled(ThumbnailSize(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage scaled = ReadHandheldThumbnail(path);
    QCOMPARE(scaled.size(), whole.size());
    const QImage a = whole.convertToFormat(QImage::Format_RGB32);
    const QImage b = scaled.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The per-pixel difference is the largest of the three channel differences.
            const int d = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))), qAbs(qBlue(p) - qBlue(q)));
            sum += d;
            worst = qMax(worst, d);
        }
    const double mean = double(sum) / (a.width() * a.height());
    // The mean over all pixels may be at most 4, and the worst single pixel at most 64 out of 255.
    QVERIFY2(mean <= 4.0, qPrintable(u"mean difference %1"_qs.arg(mean)));
    QVERIFY2(worst <= 64, qPrintable(u"largest difference %1"_qs.arg(worst)));

    QString error;
    // A missing file gives a null image and sets the error text.
    QVERIFY(ReadHandheldThumbnail(dir.filePath(u"none.jpg"_qs), &error).isNull());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestHtmlExport)
#include "tst_htmlexport.moc"
