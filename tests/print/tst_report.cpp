/*
 * Checks report layout and output against a small A5 report. LayOutReport turns a TReport into
 * pages of placed bands and boxes. SaveReportPdf and PaintPages render those pages, and
 * PrintedPages picks which page indices to print and in what order. Most tests build the report
 * with sample(), change one band or box, lay it out again and compare positions in millimetres
 * worked out from the page size and margins. The PDF tests write into a temporary directory and
 * read the file back as raw bytes or as extracted text.
 */
#include "print/report.h"
#include "tests/print/fixture.h"
#include "tests/print/pdftext.h"

#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace Report;

namespace {

// Strict comparison: a difference of exactly the tolerance fails. The default of 0.005 mm absorbs
// rounding in the computed layout positions.
bool near(double a, double b, double tolerance = 0.005)
{
    return std::abs(a - b) < tolerance;
}

// Builds a rich-text box at a fixed offset and size inside its band. The size is only the designed
// minimum: the tests expect the box to grow with its text but never to shrink below it.
TReportBox textBox(const QString &name, double left, double top, double width, double height, const QString &text)
{
    TReportBox b;
    b.name = name;
    b.kind = BoxKind::RichText;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.text = text;
    b.fontFamily = QStringLiteral("ＭＳ Ｐゴシック");
    b.pointSize = 10;
    return b;
}

// Builds a label with no width or height, positioned by alignment within the band and 1 mm below
// its top. labelsAlignToTheBand expects its width to follow the text.
TReportBox label(const QString &name, Qt::Alignment alignment, const QString &text)
{
    TReportBox b;
    b.name = name;
    b.alignToBand = true;
    b.alignment = alignment;
    b.top = 1;
    b.text = text;
    b.fontFamily = QStringLiteral("ＭＳ Ｐゴシック");
    return b;
}

// A5 page, margins 10/12/14/16 (left, top, right, bottom), a header and a
// footer of 8 mm, a title band, a detail band with a text box beside a
// picture and a child band with another text box.
TReport sample(const QString &detailText, const QString &childText)
{
    // Worked layout: the band width is 148 - 10 - 14 = 124. The header spans 12..20, the title
    // 20..30, the detail band 30..70 and the child band starts at 70. The footer ends at 210 - 16
    // = 194, so its top is at 186.
    TReport r;
    r.name = QStringLiteral("sample");
    r.pageSize = QPageSize(QPageSize::A5);
    r.margins = QMarginsF(10, 12, 14, 16);
    r.bands.append({u"head"_qs, BandKind::PageHeader, 8,
                    {label(u"hl"_qs, Qt::AlignLeft, u"左"_qs), label(u"hc"_qs, Qt::AlignHCenter, u"中央"_qs),
                     label(u"hr"_qs, Qt::AlignRight, u"右側"_qs)}});
    r.bands.append({u"title"_qs, BandKind::Title, 10, {label(u"t"_qs, Qt::AlignHCenter, u"題名"_qs)}});
    TReportBox picture;
    picture.name = u"pic"_qs;
    picture.kind = BoxKind::Image;
    picture.left = 80;
    picture.top = 2;
    picture.width = 40;
    picture.height = 30;
    // 96 × 48 pixels map to 25.4 × 12.7 mm, that is 96 pixels per 25.4 mm.
    picture.picture = TestPhoto(96, 48); // 25.4 × 12.7 mm unscaled
    r.bands.append({u"detail"_qs, BandKind::Detail, 40, {textBox(u"left"_qs, 2, 3, 70, 30, detailText), picture}});
    r.bands.append({u"child"_qs, BandKind::Child, 20, {textBox(u"below"_qs, 2, 1, 100, 15, childText)}});
    r.bands.append({u"foot"_qs, BandKind::PageFooter, 8, {label(u"fc"_qs, Qt::AlignHCenter, u"足"_qs)}});
    return r;
}

// Numbers lines from 1 and joins them with CRLF. For example, lines(2, "a") gives "a1\r\na2". The
// tests compare laid-out text after turning CRLF into a plain newline.
QString lines(int count, const QString &word)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l.append(word + QString::number(i));
    return l.join(u"\r\n"_qs);
}

} // namespace

// Each slot lays out or prints a fresh report, so slots share no state apart from what
// initTestCase sets up once.
class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MapPrintFaces(); }
    void bandsFollowEachOther();
    void labelsAlignToTheBand();
    void pictureIsCentredAndUnscaled();
    void textBoxGrowsAndCarriesItsBand();
    void textContinuesOnTheNextPage_data();
    void textContinuesOnTheNextPage();
    void bandWithoutTextMovesToTheNextPage();
    void zeroHeightBandsAreLeftOut();
    void longLineWraps();
    void pdfHasEveryPage();
    void pdfHasEveryLineOnce();
    void boldIsBoldInThePreview();
    void unwritablePdfIsReported();
    void printedPages_data();
    void printedPages();
};

void TestReport::bandsFollowEachOther()
{
    const QList<TReportPage> pages = LayOutReport(sample(u"材料"_qs, u"作り方"_qs));
    QCOMPARE(pages.size(), 1);
    const TReportPage &p = pages.first();
    // The band starts at the left and top margins and takes the full 124 mm between the side
    // margins.
    QCOMPARE(p.band(u"head"_qs)->rect, QRectF(10, 12, 148 - 24, 8));
    QCOMPARE(p.band(u"title"_qs)->rect.top(), 20.0);
    QCOMPARE(p.band(u"detail"_qs)->rect.top(), 30.0);
    QCOMPARE(p.band(u"child"_qs)->rect.top(), 70.0);
    QCOMPARE(p.band(u"foot"_qs)->rect.bottom(), 210.0 - 16);
    // Box offsets are relative to the band: left is 10 + 2 = 12 and top is 30 + 3 = 33.
    QCOMPARE(p.box(u"left"_qs)->rect, QRectF(12, 33, 70, 30));
    QCOMPARE(p.box(u"below"_qs)->rect, QRectF(12, 71, 100, 15));
    QCOMPARE(p.box(u"left"_qs)->text, u"材料"_qs);
}

void TestReport::labelsAlignToTheBand()
{
    const TReportPage p = LayOutReport(sample(QString(), QString())).first();
    const QRectF band = p.band(u"head"_qs)->rect;
    const QRectF left = p.box(u"hl"_qs)->rect;
    const QRectF centre = p.box(u"hc"_qs)->rect;
    const QRectF right = p.box(u"hr"_qs)->rect;
    QVERIFY(left.width() > 2 && right.width() > left.width()); // sized to the text
    QVERIFY(near(left.left(), band.left()));
    QVERIFY(near(centre.center().x(), band.center().x()));
    QVERIFY(near(right.right(), band.right()));
    QVERIFY(near(centre.top(), band.top() + 1));
    QVERIFY(near(p.box(u"t"_qs)->rect.center().x(), band.center().x()));
}

void TestReport::pictureIsCentredAndUnscaled()
{
    TReport r = sample(QString(), QString());
    // The pages own the placed boxes: keep them while the pointers are used.
    const QList<TReportPage> pages = LayOutReport(r);
    const TPlacedBox *pic = pages.first().box(u"pic"_qs);
    // Offsets relative to the detail band: left is 10 + 80 = 90 and top is 30 + 2 = 32. The image
    // is centred in the box at x = 90 + 40/2 = 110 and y = 32 + 30/2 = 47.
    QCOMPARE(pic->rect, QRectF(90, 32, 40, 30));
    QVERIFY(near(pic->pictureRect.width(), 25.4) && near(pic->pictureRect.height(), 12.7));
    QVERIFY(near(pic->pictureRect.center().x(), 110) && near(pic->pictureRect.center().y(), 47));
    // A size given in layout units wins over the pixels.
    r.box(u"pic"_qs)->pictureSize = QSizeF(192, 192);
    const QList<TReportPage> sizedPages = LayOutReport(r);
    const TPlacedBox *sized = sizedPages.first().box(u"pic"_qs);
    // At the same 96 units per 25.4 mm, 192 units give 192 / 96 × 25.4 = 50.8 mm in both
    // directions.
    QVERIFY(near(sized->pictureRect.width(), 50.8) && near(sized->pictureRect.height(), 50.8));
}

void TestReport::textBoxGrowsAndCarriesItsBand()
{
    const TReportPage short_ = LayOutReport(sample(u"一行"_qs, QString())).first();
    const TReportPage long_ = LayOutReport(sample(lines(20, u"材料"_qs), QString())).first();
    const double grown = long_.box(u"left"_qs)->rect.height();
    // Twenty lines at 10 points need more than the designed 30 mm; the value is printed on
    // failure.
    QVERIFY2(grown > 60, qPrintable(QString::number(grown)));
    // The band grows by what the box grew; the child band moves down with it.
    QVERIFY(near(long_.band(u"detail"_qs)->rect.height(), 40 + grown - 30));
    QVERIFY(near(long_.band(u"child"_qs)->rect.top(), short_.band(u"child"_qs)->rect.top() + grown - 30));
    // The picture keeps its position inside the band while the text box beside it grows.
    QVERIFY(near(long_.box(u"pic"_qs)->rect.top(), short_.box(u"pic"_qs)->rect.top()));
    // A box never shrinks below its designed height.
    QCOMPARE(short_.box(u"left"_qs)->rect.height(), 30.0);
}

void TestReport::textContinuesOnTheNextPage_data()
{
    QTest::addColumn<int>("detailLines");
    QTest::addColumn<int>("childLines");
    // Each row overflows one of the two text bands so that it runs past the page. The 300-line
    // child text needs more than one continuation page.
    QTest::newRow("detail runs over") << 150 << 3;
    QTest::newRow("child runs over two pages") << 2 << 300;
}

void TestReport::textContinuesOnTheNextPage()
{
    QFETCH(int, detailLines);
    QFETCH(int, childLines);
    const QString detail = lines(detailLines, u"材料"_qs);
    const QString child = lines(childLines, u"手順"_qs);
    const QList<TReportPage> pages = LayOutReport(sample(detail, child));
    QVERIFY(pages.size() >= 2);
    QStringList shownDetail, shownChild;
    for (int i = 0; i < pages.size(); ++i) {
        const TReportPage &p = pages.at(i);
        // Header and footer on every page, the title only on the first.
        QVERIFY(p.box(u"hc"_qs) && p.box(u"fc"_qs));
        QCOMPARE(p.box(u"t"_qs) != nullptr, i == 0);
        for (const TPlacedBox &b : p.boxes) {
            if (b.kind != BoxKind::RichText)
                continue;
            // Nothing runs into the footer, nothing above the header's end.
            QVERIFY2(b.rect.bottom() <= 210 - 16 - 8 + 0.001, qPrintable(b.name));
            QVERIFY(b.rect.top() >= 12 + 8 - 0.001);
            // sliceHeight is the part of the text shown on this page, and it must fit inside the
            // placed rectangle.
            QVERIFY(b.sliceHeight <= b.rect.height() + 0.001);
            (b.name == u"left"_qs ? shownDetail : shownChild).append(b.text);
        }
        // The picture is not split or repeated: it appears only on the page where its detail band
        // starts.
        if (i > 0)
            QVERIFY(!p.box(u"pic"_qs));
    }
    // Every line once, in order, across the pages.
    QCOMPARE(shownDetail.join(u'\n'), QString(detail).replace(u"\r\n"_qs, u"\n"_qs));
    QCOMPARE(shownChild.join(u'\n'), QString(child).replace(u"\r\n"_qs, u"\n"_qs));
    // The continuation starts right below the header.
    const TPlacedBox *next = pages.at(1).box(detailLines > childLines ? u"left"_qs : u"below"_qs);
    QVERIFY(near(next->rect.top(), 20));
}

void TestReport::bandWithoutTextMovesToTheNextPage()
{
    TReport r = sample(lines(20, u"材料"_qs), QString());
    // A band without text cannot be split: when it does not fit below the
    // detail band, it opens the next page.
    r.band(u"child"_qs)->boxes.clear();
    // Lays out once only to measure where the grown detail band ends.
    const QRectF detail = LayOutReport(r).first().band(u"detail"_qs)->rect;
    QVERIFY2(detail.bottom() < 150, qPrintable(QString::number(detail.bottom())));
    // Makes the child band exactly 1 mm taller than the space between the detail bottom and the
    // footer top at 186.
    r.band(u"child"_qs)->height = 186 - detail.bottom() + 1;
    const QList<TReportPage> pages = LayOutReport(r);
    QCOMPARE(pages.size(), 2);
    QVERIFY(!pages.first().band(u"child"_qs));
    // On the new page the band starts right below the header, at 20 mm.
    QVERIFY(near(pages.at(1).band(u"child"_qs)->rect.top(), 20));
    // One millimetre less, and it stays on the first page.
    r.band(u"child"_qs)->height -= 1;
    QCOMPARE(LayOutReport(r).size(), 1);
}

void TestReport::zeroHeightBandsAreLeftOut()
{
    TReport r = sample(u"材料"_qs, QString());
    r.band(u"head"_qs)->height = 0;
    r.band(u"foot"_qs)->height = 0;
    const TReportPage p = LayOutReport(r).first();
    QVERIFY(!p.band(u"head"_qs) && !p.box(u"hc"_qs));
    QVERIFY(!p.band(u"foot"_qs) && !p.box(u"fc"_qs));
    // With no header, the title moves up to the top margin at 12 mm.
    QCOMPARE(p.band(u"title"_qs)->rect.top(), 12.0);
    // An invisible box is left out of the placed boxes, not just drawn empty.
    r.box(u"pic"_qs)->visible = false;
    QVERIFY(!LayOutReport(r).first().box(u"pic"_qs));
}

void TestReport::longLineWraps()
{
    // Japanese has no spaces; a long run still breaks inside the box.
    const QString run = QString(60, QChar(u'あ')) + u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"_qs;
    const TReportPage p = LayOutReport(sample(run, QString())).first();
    const TPlacedBox *box = p.box(u"left"_qs);
    QCOMPARE(box->text, run);
    // The document width is measured at 1200 units per 25.4 mm, so the 70 mm box allows about 3307
    // units plus 1 of rounding.
    QVERIFY(box->document->size().width() <= 70 * 1200 / 25.4 + 1);
    // More than three lines shows that the kana run and the Latin run both broke without spaces.
    QVERIFY(box->document->firstBlock().layout()->lineCount() > 3);
}

void TestReport::pdfHasEveryPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_qs);
    const TReport r = sample(lines(150, u"材料"_qs), lines(3, u"手順"_qs));
    const int expected = LayOutReport(r).size();
    QVERIFY(expected >= 2);
    QString error;
    QVERIFY2(SaveReportPdf(r, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // A page object's /Type /Page is followed by a newline, a space or a slash. Matching these
    // three forms leaves out the /Type /Pages tree node.
    QCOMPARE(int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/")), expected);
    // A5 in points: 420 × 595.
    QVERIFY(pdf.contains("/MediaBox [0 0 419") || pdf.contains("/MediaBox [0 0 420"));
}

void TestReport::pdfHasEveryLineOnce()
{
    // A reader searching the file finds each line once: the last line of a
    // page is not drawn again (clipped) at the top of the next.
    QStringList child;
    for (int i = 1; i <= 300; ++i)
        child << u"行%1"_qs.arg(i, 3, 10, QLatin1Char('0'));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lines.pdf"_qs);
    QString error;
    QVERIFY2(SaveReportPdf(sample(lines(150, u"材料"_qs), child.join(u"\r\n"_qs)), path, &error), qPrintable(error));
    const QString text = PdfText(path);
    QVERIFY(!text.isEmpty());
    QStringList wrong;
    for (const QString &line : std::as_const(child))
        if (text.count(line) != 1)
            wrong << u"%1 ×%2"_qs.arg(line).arg(text.count(line));
    for (int i = 1; i <= 150; ++i) {
        // The trailing newline keeps, for example, 材料1 from also matching inside 材料10 or 材料100.
        const QString line = u"材料%1\n"_qs.arg(i);
        if (text.count(line) != 1)
            wrong << u"%1 ×%2"_qs.arg(line.trimmed()).arg(text.count(line));
    }
    // Every miscounted line is collected first, so a failure lists all of them with their counts
    // rather than only the first.
    QCOMPARE(wrong, QStringList());
}

void TestReport::boldIsBoldInThePreview()
{
    // One caption, bold or regular, drawn by Qt's preview as the preview
    // windows draw it: the bold one takes clearly more ink.
    const auto previewInk = [](bool bold) {
        TReport r;
        r.name = u"bold"_qs;
        r.pageSize = QPageSize(QPageSize::A5);
        TReportBox caption = label(u"c"_qs, Qt::AlignLeft, u"太字の料理名 Bold"_qs);
        caption.pointSize = 20;
        caption.bold = bold;
        r.bands.append({u"title"_qs, BandKind::Title, 30, {caption}});
        // The printer is set up from the report before the preview widget uses it, and the layout
        // is redone inside each paintRequested call.
        QPrinter printer(QPrinter::HighResolution);
        SetUpPage(printer, r);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&r](QPrinter *p) {
            QPainter painter(p);
            PaintPages(painter, *p, LayOutReport(r));
        });
        preview.resize(1200, 600);
        preview.show();
        // If the window never appears, -1 is returned, and the regular > 100 check then fails.
        if (!QTest::qWaitForWindowExposed(&preview))
            return -1;
        preview.fitToWidth();
        const QImage shown = preview.grab().toImage();
        int dark = 0;
        // Counts pixels darker than gray level 100 across the whole grabbed widget as the measure
        // of ink.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        return dark;
    };
    const int regular = previewInk(false);
    const int bold = previewInk(true);
    QVERIFY(regular > 100);
    // Bold must darken at least 20% more pixels than the regular caption.
    QVERIFY2(bold > regular * 1.2, qPrintable(u"bold %1, regular %2"_qs.arg(bold).arg(regular)));
}

void TestReport::unwritablePdfIsReported()
{
    QString error;
    QVERIFY(!SaveReportPdf(sample(QString(), QString()), u"/nonexistent-folder/x.pdf"_qs, &error));
    // The error text has to name the path that could not be written.
    QVERIFY(error.contains(u"/nonexistent-folder/x.pdf"_qs));
}

void TestReport::printedPages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("order");
    // from and to count pages from 1, with 0 and 0 meaning all pages; the expected order lists
    // page indices from 0.
    QTest::newRow("all") << 3 << 0 << 0 << 1 << true << QList<int>{0, 1, 2};
    QTest::newRow("one page") << 3 << 2 << 2 << 1 << true << QList<int>{1};
    // A range that runs past the last page is cut at the page count: pages 2..3 of 3 give indices
    // 1 and 2.
    QTest::newRow("range past the end") << 3 << 2 << 9 << 1 << true << QList<int>{1, 2};
    QTest::newRow("range wholly past the end") << 3 << 5 << 9 << 1 << true << QList<int>{};
    QTest::newRow("two copies collated") << 2 << 0 << 0 << 2 << true << QList<int>{0, 1, 0, 1};
    // Without collation, each page repeats once per copy before the next page.
    QTest::newRow("two copies page by page") << 2 << 0 << 0 << 2 << false << QList<int>{0, 0, 1, 1};
    QTest::newRow("no pages") << 0 << 0 << 0 << 1 << true << QList<int>{};
}

void TestReport::printedPages()
{
    QFETCH(int, count);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, order);
    QCOMPARE(PrintedPages(count, from, to, copies, collate), order);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
