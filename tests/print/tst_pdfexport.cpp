#include "base/options.h"
#include "base/textcodec.h"
#include "print/pdfexport.h"
#include "print/pdfoutline.h"
#include "tests/print/fixture.h"
#include "tests/print/pdftext.h"
#include "tests/support/program.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace Report;

namespace {

// A PDF of Qt's own writer with one line of text on each page.
QByteArray qtPdf(const QStringList &pageTexts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("IPAPGothic"), 12));
        for (int i = 0; i < pageTexts.size(); ++i) {
            if (i > 0)
                writer.newPage();
            painter.drawText(QPointF(200, 400), pageTexts.at(i));
        }
    }
    return bytes;
}

QByteArray withOutline(const QByteArray &pdf, const QList<TPdfBookmark> &marks)
{
    QByteArray update;
    QString error;
    if (!PdfOutlineUpdate(pdf, marks, &update, &error)) {
        qWarning() << error;
        return QByteArray();
    }
    return pdf + update;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TCookItem item(const QString &name)
{
    TCookItem i;
    i.Caption = name;
    return i;
}

// Three recipes: one with a photo, one whose method runs over two pages,
// and a listed one whose folder has gone.
struct Collection {
    Collection()
    {
        folder.addRecipe(u"肉じゃが"_qs, u"牛肉\r\nじゃがいも\r\n"_qs, u"弱火で煮る。\r\n"_qs);
        TProgramFolder::writeBytes(folder.cookDir() + u"/肉じゃが/写真.jpg"_qs, jpeg(TestPhoto(1600, 1200)));
        QStringList steps;
        for (int i = 1; i <= 90; ++i)
            steps << u"手順%1 かき混ぜる。"_qs.arg(i, 3, 10, QLatin1Char('0'));
        folder.addRecipe(u"カレー"_qs, u"ルウ\r\n"_qs, steps.join(u"\r\n"_qs));
        items = {item(u"肉じゃが"_qs), item(u"カレー"_qs), item(u"消えた料理"_qs)};
        options.m_PRINT_PAPERSIZE = Paper::A4;
    }
    TProgramFolder folder;
    TCookItems items;
    TOptions options;
};

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MapPrintFaces(); }
    void outlineIsReadByOtherReaders();
    void outlineOfAnUpdatedFile();
    void outlineRefusals_data();
    void outlineRefusals();
    void manyRecipesInOneFile();
    void photoDecodedForThePage();
    void cancelledOrFailedLeavesNoFile();
    void fullDiskLeavesNoFile();
};

void TestPdfExport::outlineIsReadByOtherReaders()
{
    const QByteArray pdf = qtPdf({u"最初のページ"_qs, u"二枚目"_qs, u"三枚目"_qs});
    const QString odd = u"括弧 (a) \\ と＜日本語＞ 𠮷"_qs;
    const QByteArray marked = withOutline(pdf, {{u"一"_qs, 0}, {odd, 2}});
    QVERIFY(marked.startsWith(pdf)); // the original bytes stay as they were
    QTemporaryDir dir;
    const QString path = dir.filePath(u"marked.pdf"_qs);
    QVERIFY(TProgramFolder::writeBytes(path, marked));
    QString check;
    QVERIFY2(PdfIsSound(path, &check), qPrintable(check));
    QCOMPARE(PdfOutline(path), (QStringList{u"一@1"_qs, odd + u"@3"_qs}));
    QCOMPARE(PdfInfo(path).value(u"Pages"_qs), u"3"_qs);
    const QString text = PdfText(path);
    QVERIFY(text.contains(u"最初のページ"_qs) && text.contains(u"三枚目"_qs));
}

void TestPdfExport::outlineOfAnUpdatedFile()
{
    // A file that already had an update (and an outline) gets a new one:
    // the chain of cross-reference sections is followed, the newest wins.
    const QByteArray once = withOutline(qtPdf({u"A"_qs, u"B"_qs}), {{u"古い"_qs, 0}});
    QVERIFY(!once.isEmpty());
    const QByteArray twice = withOutline(once, {{u"新しい"_qs, 1}, {u"もう一つ"_qs, 0}});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"twice.pdf"_qs);
    QVERIFY(TProgramFolder::writeBytes(path, twice));
    QString check;
    QVERIFY2(PdfIsSound(path, &check), qPrintable(check));
    QCOMPARE(PdfOutline(path), (QStringList{u"新しい@2"_qs, u"もう一つ@1"_qs}));
}

void TestPdfExport::outlineRefusals_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<int>("page");
    const QByteArray good = qtPdf({u"A"_qs});
    QTest::newRow("not a PDF") << QByteArray("hello, world\n") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << 0;
    QTest::newRow("page past the end") << good << 1;
    QTest::newRow("cross-reference stream")
        << QByteArray("%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 >>\nstream\nendstream\nendobj\nstartxref\n9\n%%EOF\n")
        << 0;
    QByteArray pointsOutside = good;
    const qsizetype at = pointsOutside.lastIndexOf("startxref");
    pointsOutside.truncate(at);
    pointsOutside += "startxref\n99999999\n%%EOF\n";
    QTest::newRow("table past the end") << pointsOutside << 0;
    // A catalogue nested thousands of levels deep ends in a message, not a crash.
    QByteArray nested("%PDF-1.4\n");
    const qsizetype object = nested.size();
    nested += "1 0 obj\n<< /Pages " + QByteArray(5000, '[') + QByteArray(5000, ']') + " >>\nendobj\n";
    const qsizetype xref = nested.size();
    nested += "xref\n0 2\n0000000000 65535 f\r\n" + QByteArray::number(object).rightJustified(10, '0')
        + " 00000 n\r\ntrailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QTest::newRow("deep nesting") << nested << 0;
}

void TestPdfExport::outlineRefusals()
{
    QFETCH(QByteArray, pdf);
    QFETCH(int, page);
    QByteArray update;
    QString error;
    QVERIFY(!PdfOutlineUpdate(pdf, {{u"x"_qs, page}}, &update, &error));
    QVERIFY(!error.isEmpty());
}

void TestPdfExport::manyRecipesInOneFile()
{
    Collection c;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"レシピ集.pdf"_qs);
    QList<std::pair<int, int>> calls;
    QString error;
    bool cancelled = true;
    QVERIFY2(SaveRecipesPdf(c.items, {0, 1, 2}, c.folder.cookDir(), c.options, path, u"レシピ集"_qs,
                            [&](int done, int total) {
                                calls.append({done, total});
                                return true;
                            },
                            &error, &cancelled),
             qPrintable(error));
    QVERIFY(!cancelled);
    QCOMPARE(calls, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    QString check;
    QVERIFY2(PdfIsSound(path, &check), qPrintable(check));
    const QHash<QString, QString> info = PdfInfo(path);
    // One page, two pages, and the gone recipe's page with its name.
    QCOMPARE(info.value(u"Pages"_qs), u"4"_qs);
    QCOMPARE(info.value(u"Title"_qs), u"レシピ集"_qs);
    QCOMPARE(info.value(u"Creator"_qs), u"UmamiLedger"_qs);
    QCOMPARE(PdfPageSizeMm(path), QSize(210, 297));
    QCOMPARE(PdfOutline(path), (QStringList{u"肉じゃが@1"_qs, u"カレー@2"_qs, u"消えた料理@4"_qs}));

    const QList<PdfWord> words = PdfWords(path);
    const auto pagesOf = [&words](const QString &text) {
        QList<int> pages;
        for (const PdfWord &w : words)
            if (w.text == text)
                pages.append(w.page);
        return pages;
    };
    // Each recipe starts on a page of its own, and a method running over a
    // page break has each of its lines once.
    QVERIFY(PdfPageText(path, 1).contains(u"肉じゃが"_qs));
    QCOMPARE(pagesOf(u"弱火で煮る。"_qs), QList<int>{1});
    QVERIFY(PdfPageText(path, 4).contains(u"消えた料理"_qs));
    QCOMPARE(pagesOf(u"カレー"_qs), QList<int>{2});
    QVERIFY(!PdfPageText(path, 3).contains(u"カレー"_qs));
    for (int i = 1; i <= 90; ++i)
        QCOMPARE(pagesOf(u"手順%1"_qs.arg(i, 3, 10, QLatin1Char('0'))).size(), 1);
    QCOMPARE(pagesOf(u"手順090"_qs), QList<int>{3});
}

void TestPdfExport::photoDecodedForThePage()
{
    // A photo far finer than the paper is decoded smaller, and still fitted
    // by its own proportions.
    Collection c;
    TPrintForms forms;
    TPrintForm *form = PrepareRecipePrint(forms, c.options, TCookItem(), TRecipePrintContent());
    const QSize box = PhotoBoxUnits(*form->report.box(u"QRImage1"_qs));
    const TRecipePrintContent content = ReadRecipePrintContent(c.folder.cookDir() + u"/肉じゃが"_qs, box);
    QCOMPARE(content.photoSize, QSize(1600, 1200));
    QVERIFY(content.photo.width() < 1600);
    // Fine enough for 300 dots per inch on paper, give or take the rounding.
    QVERIFY(content.photo.width() * 96 >= FitPhotoSize(QSize(1600, 1200), box).width() * 295);
    QCOMPARE(content.ingredients, u"牛肉\nじゃがいも\n"_qs);
    TPrintForm *filled = PrepareRecipePrint(forms, c.options, item(u"肉じゃが"_qs), content);
    QCOMPARE(filled->report.box(u"QRImage1"_qs)->pictureSize, QSizeF(FitPhotoSize(QSize(1600, 1200), box)));
    // Without the photo on the page, it is not read at all.
    QVERIFY(ReadRecipePrintContent(c.folder.cookDir() + u"/肉じゃが"_qs, QSize()).photo.isNull());
}

void TestPdfExport::cancelledOrFailedLeavesNoFile()
{
    Collection c;
    QTemporaryDir dir;
    const QString fresh = dir.filePath(u"new.pdf"_qs);
    const QString existing = dir.filePath(u"old.pdf"_qs);
    QVERIFY(TProgramFolder::writeBytes(existing, "an earlier file"));
    for (const QString &path : {fresh, existing}) {
        QString error;
        bool cancelled = false;
        QVERIFY(!SaveRecipesPdf(c.items, {0, 1, 2}, c.folder.cookDir(), c.options, path, u"x"_qs,
                                [](int done, int) { return done < 2; }, &error, &cancelled));
        QVERIFY(cancelled);
        QVERIFY(error.isEmpty());
    }
    // Stopped before the last step, when every page is there.
    bool cancelled = false;
    QString error;
    QVERIFY(!SaveRecipesPdf(c.items, {0, 1, 2}, c.folder.cookDir(), c.options, fresh, u"x"_qs,
                            [](int done, int total) { return done < total; }, &error, &cancelled));
    QVERIFY(cancelled);
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(TProgramFolder::readBytes(existing), QByteArray("an earlier file"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.pdf"_qs});

    // A folder that does not exist: a message, no file.
    QVERIFY(!SaveRecipesPdf(c.items, {0}, c.folder.cookDir(), c.options, dir.filePath(u"gone/x.pdf"_qs), u"x"_qs,
                            {}, &error, &cancelled));
    QVERIFY(!cancelled);
    QVERIFY(error.contains(u"gone/x.pdf"_qs));

    // The single-recipe file is written whole or not at all too.
    TPrintForms forms;
    TPrintForm *form = PrepareRecipePrint(forms, c.options, item(u"肉じゃが"_qs), TestContent());
    QVERIFY(!SaveReportPdf(form->report, dir.filePath(u"gone/one.pdf"_qs), &error));
    QVERIFY(SaveReportPdf(form->report, existing, &error));
    QCOMPARE(PdfInfo(existing).value(u"Title"_qs), u"肉じゃが"_qs);
}

void TestPdfExport::fullDiskLeavesNoFile()
{
    // The pages pass the limit on their way (in the temporary file) or when
    // they are copied into place: either way a message and no file. The
    // limit is this process's own for a moment (a forked child of a running
    // Qt program may hang on locks its other threads held).
    Collection c;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"all.pdf"_qs);
    QString error;
    bool cancelled = false;
    QVERIFY(SaveRecipesPdf(c.items, {0, 1, 2}, c.folder.cookDir(), c.options, path, u"x"_qs, {}, &error,
                           &cancelled));
    const qint64 size = QFileInfo(path).size();
    QVERIFY(QFile::remove(path));
    // Short of the pages, and short of the outline's few hundred bytes only.
    for (const rlim_t limit : {rlim_t(16 * 1024), rlim_t(size - 10)}) {
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = limit;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        error.clear();
        const bool written = SaveRecipesPdf(c.items, {0, 1, 2}, c.folder.cookDir(), c.options, path, u"x"_qs, {},
                                            &error, &cancelled);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY(!cancelled);
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
