/*
 * Checks the recipe and index print layouts without any window. options() builds a TOptions for a
 * style and paper, PrepareRecipePrint or PrepareIndexPrint fills a form held in TPrintForms,
 * LayOutReport places its bands and boxes on pages in millimetres, and SaveReportPdf writes a file
 * for PdfText and PdfWords to read. The same form is handed back for the same style and paper, so
 * several tests prepare twice and check that nothing from the first call stays. Geometry is
 * compared in millimetres within Tolerance; photo sizes are in units of 96 per inch, converted
 * with 25.4 / 96.
 */
#include "base/options.h"
#include "print/printlayouts.h"
#include "print/recipeprint.h"
#include "print/report.h"
#include "tests/print/fixture.h"
#include "tests/print/pdftext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Report;

namespace {

// Half a hundredth of a millimetre, enough for expected values written with two decimals.
constexpr double Tolerance = 0.005;

bool near(double a, double b)
{
    return std::abs(a - b) < Tolerance;
}

// A macro rather than a function so QFAIL returns from the calling test and #actual prints the
// expression itself in the message.
#define QCOMPARE_MM(actual, expected)                                                                         \
    do {                                                                                                      \
        if (!near(actual, expected))                                                                          \
            QFAIL(qPrintable(QStringLiteral("%1 is %2 mm, expected %3 mm").arg(#actual).arg(actual).arg(expected))); \
    } while (false)

// Only style and paper are set; every other option keeps its default.
TOptions options(int style, const QString &paper)
{
    TOptions o;
    o.m_PRINT_TYPE = style;
    o.m_PRINT_PAPERSIZE = paper;
    return o;
}

// Some recipe lacks each of kind, amount and group, and the names start with katakana, hiragana
// and a kanji, so each index grouping meets an empty value.
TCookItems indexFixture()
{
    const struct {
        const char16_t *name, *kind, *amount, *group;
    } rows[] = {
        {u"ナポリタン", u"パスタ", u"2人前", u"昼食"},
        {u"豚汁", u"", u"4人前", u"夕食"},
        {u"カルボナーラ", u"パスタ", u"2人前", u""},
        {u"カレー", u"煮込み", u"", u"夕食"},
        {u"なめこ汁", u"汁物", u"2人前", u"朝食"},
    };
    TCookItems items;
    for (const auto &r : rows) {
        TCookItem item;
        item.Caption = QString::fromUtf16(r.name);
        item.Kind = QString::fromUtf16(r.kind);
        item.Amount = QString::fromUtf16(r.amount);
        item.Group = QString::fromUtf16(r.group);
        items.append(item);
    }
    return items;
}

} // namespace

class TestRecipePrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MapPrintFaces(); }
    void attributeText_data();
    void attributeText();
    void unknownStyleOrPaperChoosesNothing_data();
    void unknownStyleOrPaperChoosesNothing();
    void sideMarginsMoveTheBoxes_data();
    void sideMarginsMoveTheBoxes();
    void repeatedPrintsDoNotAccumulate();
    void ingredientsTakeThePhotosPlace_data();
    void ingredientsTakeThePhotosPlace();
    void headerAndFooterBands_data();
    void headerAndFooterBands();
    void fontsAndContent();
    void photoFit_data();
    void photoFit();
    void photoIsCentredInItsBox();
    void photoOnButNoPhotoPrintsBlank();
    void styleDKeepsTheMethodBesideThePhoto();
    void indexText_data();
    void indexText();
    void indexLayout();
    void indexTitleStaysClearOfTheText_data();
    void indexTitleStaysClearOfTheText();
    void longNameShrinksToFit_data();
    void longNameShrinksToFit();
    void textStaysWithinWideMargins_data();
    void textStaysWithinWideMargins();
    void everyLayoutRendersToPdf();
};

void TestRecipePrint::attributeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("expected");
    // Codes 1 to 7 pick group, kind, amount, calories, cost, time and salt; 0, 8 and negative
    // codes give an empty string.
    QTest::newRow("nothing") << 0 << false << QString();
    QTest::newRow("group") << 1 << false << QStringLiteral("夕食");
    QTest::newRow("kind") << 2 << false << QStringLiteral("煮物");
    QTest::newRow("amount") << 3 << false << QStringLiteral("4人前");
    QTest::newRow("calories") << 4 << false << QStringLiteral("420kcal");
    QTest::newRow("cost") << 5 << false << QStringLiteral("600円");
    QTest::newRow("time") << 6 << false << QStringLiteral("40分");
    QTest::newRow("salt") << 7 << false << QStringLiteral("2.5g");
    QTest::newRow("unknown") << 8 << false << QString();
    QTest::newRow("negative") << -1 << false << QString();
    // On an empty item the unit must not print alone, neither kcal nor yen.
    QTest::newRow("calories missing: no lone unit") << 4 << true << QString();
    QTest::newRow("cost missing: no lone unit") << 5 << true << QString();
}

void TestRecipePrint::attributeText()
{
    QFETCH(int, code);
    QFETCH(bool, empty);
    QFETCH(QString, expected);
    TCookItem item = TestItem();
    if (empty)
        item = TCookItem();
    QCOMPARE(PrintAttributeText(item, code), expected);
}

void TestRecipePrint::unknownStyleOrPaperChoosesNothing_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("paper");
    QTest::newRow("lower-case a4") << 1 << QStringLiteral("a4");
    QTest::newRow("empty paper") << 1 << QString();
    QTest::newRow("B4") << 1 << QStringLiteral("B4");
    QTest::newRow("style 0") << 0 << QStringLiteral("A4");
    QTest::newRow("style 5") << 5 << QStringLiteral("A4");
}

void TestRecipePrint::unknownStyleOrPaperChoosesNothing()
{
    QFETCH(int, style);
    QFETCH(QString, paper);
    TPrintForms forms;
    QVERIFY(!PrepareRecipePrint(forms, options(style, paper), TestItem(), TestContent()));
    // The index depends only on the paper, so it is checked just for rows whose paper is unknown;
    // the style 0 and 5 rows have a valid A4.
    if (PaperIndex(paper) < 0)
        QVERIFY(!PrepareIndexPrint(forms, options(1, paper), QString()));
}

void TestRecipePrint::sideMarginsMoveTheBoxes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("photoLeft");
    QTest::addColumn<double>("photoWidth");
    QTest::addColumn<double>("ingredientsWidth");
    QTest::addColumn<double>("methodWidth");
    // A4; positions relative to the band, which starts at the left margin.
    QTest::newRow("C, E 0") << 3 << 10 << 10 << 67.73 << 55.30 << 180.18 << 180.18;
    // E = 20 + 15 − 20 = 15: the photo moves left by 15 / 2 truncated, 7 mm, so 67.73 − 7 = 60.73,
    // and the full-width boxes narrow by 15 to 165.18.
    QTest::newRow("C, E 15: photo 7 mm left") << 3 << 20 << 15 << 60.73 << 55.30 << 165.18 << 165.18;
    QTest::newRow("C, E -10: photo 5 mm right") << 3 << 5 << 5 << 72.73 << 55.30 << 190.18 << 190.18;
    // E = 15 + 16 − 20 = 11: 5.5 truncates to 5, so the photo sits at 62.73, and the boxes narrow
    // by 11 to 169.18.
    QTest::newRow("C, E 11 halves toward zero") << 3 << 15 << 16 << 62.73 << 55.30 << 169.18 << 169.18;
    // E = 5 + 6 − 20 = −9: −4.5 truncates to −4, so the photo moves 4 mm right to 71.73 and the
    // boxes widen by 9.
    QTest::newRow("C, E -9 halves toward zero") << 3 << 5 << 6 << 71.73 << 55.30 << 189.18 << 189.18;
    // In style A only the method follows E; the ingredients keep 101.9 and the photo keeps its
    // place.
    QTest::newRow("A, E 15: ingredients fixed") << 1 << 20 << 15 << 107.95 << 61.46 << 101.9 << 165.18;
    QTest::newRow("B, E -10") << 2 << 5 << 5 << 4.23 << 74.35 << 101.9 << 190.18;
    // Style D: the method, 121.9 in the design, loses E; photo and ingredients keep their widths.
    QTest::newRow("D, E 15") << 4 << 20 << 15 << 4.23 << 55.30 << 55.30 << 105.90;
}

void TestRecipePrint::sideMarginsMoveTheBoxes()
{
    QFETCH(int, style);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(double, photoLeft);
    QFETCH(double, photoWidth);
    QFETCH(double, ingredientsWidth);
    QFETCH(double, methodWidth);
    TPrintForms forms;
    TOptions o = options(style, Paper::A4);
    o.m_PRINT_LEFTMARGIN = left;
    o.m_PRINT_RIGHTMARGIN = right;
    o.m_PRINT_TOPMARGIN = 12;
    o.m_PRINT_BOTTOMMARGIN = 14;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
    QVERIFY(form);
    // The options' margins become the report's margins as given: left, top, right, bottom.
    QCOMPARE(form->report.margins, QMarginsF(left, 12, right, 14));
    const QList<TReportPage> pages = LayOutReport(form->report);
    QCOMPARE(pages.size(), 1);
    const TReportPage &page = pages.first();
    QCOMPARE_MM(page.box(u"QRImage1"_qs)->rect.left() - left, photoLeft);
    QCOMPARE_MM(page.box(u"QRImage1"_qs)->rect.width(), photoWidth);
    QCOMPARE_MM(page.box(u"QRRichText1"_qs)->rect.width(), ingredientsWidth);
    QCOMPARE_MM(page.box(u"QRRichText2"_qs)->rect.width(), methodWidth);
    // The title is centred between the margins, below the top margin.
    const QRectF title = page.box(u"QRLabel1"_qs)->rect;
    // Centre of the space between the margins: with 20 and 15, 20 + 175 / 2 = 107.5.
    QCOMPARE_MM(title.center().x(), left + (210.0 - left - right) / 2);
    QCOMPARE_MM(title.top(), 12 + 2.12);
}

void TestRecipePrint::repeatedPrintsDoNotAccumulate()
{
    TPrintForms forms;
    TOptions o = options(3, Paper::B5);
    o.m_PRINT_LEFTMARGIN = 25;
    // Three prepares on the same form must each start from the design geometry, not shift the
    // boxes again on every call.
    for (int i = 0; i < 3; ++i)
        PrepareRecipePrint(forms, o, TestItem(), TestContent());
    const TReport &r = forms.RecipeForm(3, Paper::B5)->report;
    // The values match 15 mm of margin above the design: photo 7 mm to the left, method 15 mm
    // narrower.
    QCOMPARE_MM(r.box(u"QRImage1"_qs)->left, 57.15 - 7);
    QCOMPARE_MM(r.box(u"QRRichText2"_qs)->width, 152.66 - 15);
    // Back to the design margins, back to the design geometry.
    o.m_PRINT_LEFTMARGIN = 10;
    PrepareRecipePrint(forms, o, TestItem(), TestContent());
    QCOMPARE_MM(r.box(u"QRImage1"_qs)->left, 57.15);
    QCOMPARE_MM(r.box(u"QRRichText1"_qs)->width, 152.66);
}

void TestRecipePrint::ingredientsTakeThePhotosPlace_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QRectF>("expected");
    // Relative to the band; the dimensions a style does not set keep the design.
    QTest::newRow("A4 A with") << 1 << Paper::A4 << true << QRectF(4.23, 4.23, 101.9, 74.35);
    // Without the photo, style A's ingredients span 182.3 mm instead of 101.9.
    QTest::newRow("A4 A without") << 1 << Paper::A4 << false << QRectF(4.23, 4.23, 182.3, 74.35);
    QTest::newRow("A5 B with") << 2 << Paper::A5 << true << QRectF(50.8, 4.23, 73.8, 74.35);
    QTest::newRow("A5 B without") << 2 << Paper::A5 << false << QRectF(4.2, 4.23, 120.4, 74.35);
    // Style C's width follows the margins (E = 5 here); A's and B's do not.
    QTest::newRow("B5 C without") << 3 << Paper::B5 << false << QRectF(4.23, 4.2, 147.66, 87.0);
    QTest::newRow("postcard C without") << 3 << Paper::Postcard << false << QRectF(2.12, 2.1, 71.46, 44.7);
    // With the photo in style C the ingredients move below it, to 50.8 mm from the band's top.
    QTest::newRow("A5 C with") << 3 << Paper::A5 << true << QRectF(4.23, 50.8, 115.65, 48.92);
    QTest::newRow("postcard D with") << 4 << Paper::Postcard << true << QRectF(2.12, 33.9, 27.78, 36.2);
    QTest::newRow("postcard D without") << 4 << Paper::Postcard << false << QRectF(2.12, 4.2, 27.78, 65.9);
}

void TestRecipePrint::ingredientsTakeThePhotosPlace()
{
    QFETCH(int, style);
    QFETCH(QString, paper);
    QFETCH(bool, photo);
    QFETCH(QRectF, expected);
    TPrintForms forms;
    TOptions o = options(style, paper);
    // With the photo off, its box is hidden and, as the last line checks, left out of the laid-out
    // page.
    o.m_PRINT_PICTURE = photo;
    // Wide margins: the fixed geometry does not follow them.
    o.m_PRINT_LEFTMARGIN = 15;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
    QVERIFY(form);
    const TReportBox *box = form->report.box(u"QRRichText1"_qs);
    QCOMPARE_MM(box->left, expected.left());
    QCOMPARE_MM(box->top, expected.top());
    QCOMPARE_MM(box->width, expected.width());
    QCOMPARE_MM(box->height, expected.height());
    QCOMPARE(form->report.box(u"QRImage1"_qs)->visible, photo);
    const TReportPage page = LayOutReport(form->report).first();
    QCOMPARE(page.box(u"QRImage1"_qs) != nullptr, photo);
}

void TestRecipePrint::headerAndFooterBands_data()
{
    QTest::addColumn<QList<int>>("header"); // left, centre, right
    QTest::addColumn<QList<int>>("footer");
    QTest::addColumn<QStringList>("headerTexts");
    QTest::addColumn<QStringList>("footerTexts");
    QTest::newRow("none") << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << QStringList() << QStringList();
    QTest::newRow("centre header only") << QList<int>{0, 2, 0} << QList<int>{0, 0, 0}
                                        << QStringList{u""_qs, u"煮物"_qs, u""_qs} << QStringList();
    QTest::newRow("footer corners") << QList<int>{0, 0, 0} << QList<int>{1, 0, 5} << QStringList()
                                    << QStringList{u"夕食"_qs, u""_qs, u"600円"_qs};
    QTest::newRow("both, unknown code") << QList<int>{9, 0, 0} << QList<int>{0, 6, 0}
                                        << QStringList{u""_qs, u""_qs, u""_qs}
                                        << QStringList{u""_qs, u"40分"_qs, u""_qs};
    // What the options dialog stores for a list left without a choice.
    QTest::newRow("unselected list") << QList<int>{0, -1, 0} << QList<int>{0, 0, 0}
                                     << QStringList{u""_qs, u""_qs, u""_qs} << QStringList();
}

void TestRecipePrint::headerAndFooterBands()
{
    QFETCH(QList<int>, header);
    QFETCH(QList<int>, footer);
    QFETCH(QStringList, headerTexts);
    QFETCH(QStringList, footerTexts);
    TPrintForms forms;
    TOptions o = options(1, Paper::A4);
    o.m_PRINT_L_HEADERTYPE = header[0];
    o.m_PRINT_HEADERTYPE = header[1];
    o.m_PRINT_R_HEADERTYPE = header[2];
    o.m_PRINT_L_FOOTERTYPE = footer[0];
    o.m_PRINT_FOOTERTYPE = footer[1];
    o.m_PRINT_R_FOOTERTYPE = footer[2];
    o.m_PRINT_FONTSIZE = 11;
    o.m_PRINT_TOPMARGIN = 15;
    o.m_PRINT_BOTTOMMARGIN = 20;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
    const TReportPage page = LayOutReport(form->report).first();
    const double bandHeight = 26 * 25.4 / 96; // about 6.88 mm

    const TPlacedBand *headerBand = page.band(u"QRBand2"_qs);
    // A band is laid out whenever any of its three codes is non-zero, even an unknown 9 or −1 that
    // prints nothing; all three zero leave it out.
    QCOMPARE(headerBand != nullptr, !headerTexts.isEmpty());
    // The header band sits at the top margin and pushes the title band down by its height: 15 +
    // 6.88 ≈ 21.88 mm.
    const double titleTop = 15 + (headerBand ? bandHeight : 0);
    QCOMPARE_MM(page.band(u"QRBand1"_qs)->rect.top(), titleTop);
    QCOMPARE(page.box(u"QRLabel1"_qs)->text, u"肉じゃが"_qs);
    if (headerBand) {
        QCOMPARE_MM(headerBand->rect.top(), 15);
        QCOMPARE_MM(headerBand->rect.height(), bandHeight);
        const QStringList names{u"QRLabel4"_qs, u"QRLabel3"_qs, u"QRLabel5"_qs};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(page.box(names[i])->text, headerTexts[i]);
            QCOMPARE(page.box(names[i])->pointSize, 11.0);
            QCOMPARE_MM(page.box(names[i])->rect.top(), 15 + 1.06);
        }
    }
    const TPlacedBand *footerBand = page.band(u"PageBand1"_qs);
    QCOMPARE(footerBand != nullptr, !footerTexts.isEmpty());
    if (footerBand) {
        // The footer band ends at the bottom margin, 297 − 20 = 277 mm on A4.
        QCOMPARE_MM(footerBand->rect.bottom(), 297 - 20);
        const QStringList names{u"QRLabel6"_qs, u"QRLabel2"_qs, u"QRLabel7"_qs};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(page.box(names[i])->text, footerTexts[i]);
        // Left, centre and right of the band.
        if (!footerTexts[0].isEmpty())
            QCOMPARE_MM(page.box(names[0])->rect.left(), 10);
        if (!footerTexts[2].isEmpty())
            QCOMPARE_MM(page.box(names[2])->rect.right(), 200);
        if (!footerTexts[1].isEmpty())
            QCOMPARE_MM(page.box(names[1])->rect.center().x(), 105);
    }
}

void TestRecipePrint::fontsAndContent()
{
    TPrintForms forms;
    TOptions o = options(2, Paper::A5);
    o.m_PRINT_FONTSIZE = 12;
    o.m_USE_SAMEWIDTH_FONT = true;
    o.m_PRINT_COMMENT = true;
    TRecipePrintContent content = TestContent();
    content.method = u"煮る。\n盛る。\n"_qs; // as a pane read from a file holds it
    content.comment = u"冷めてもおいしい。"_qs;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), content);
    const TReport &r = form->report;
    // The title is four points above the option size, 12 giving 16, and bold in the proportional
    // face.
    QCOMPARE(r.box(u"QRLabel1"_qs)->pointSize, 16.0);
    QVERIFY(r.box(u"QRLabel1"_qs)->bold);
    QCOMPARE(r.box(u"QRLabel1"_qs)->fontFamily, ProportionalFace);
    // The same-width option switches both text boxes to the fixed-pitch face.
    for (const QString &name : {u"QRRichText1"_qs, u"QRRichText2"_qs}) {
        QCOMPARE(r.box(name)->pointSize, 12.0);
        QCOMPARE(r.box(name)->fontFamily, FixedPitchFace);
    }
    // The comment follows the method's last line directly, with no empty line.
    const TReportPage page = LayOutReport(r).first();
    QCOMPARE(page.box(u"QRRichText2"_qs)->text, u"煮る。\n盛る。\n冷めてもおいしい。"_qs);
    QCOMPARE(page.box(u"QRRichText1"_qs)->text, content.ingredients);

    // Preparing again on the same form must drop both the comment and the fixed-pitch face.
    o.m_PRINT_COMMENT = false;
    o.m_USE_SAMEWIDTH_FONT = false;
    PrepareRecipePrint(forms, o, TestItem(), content);
    QCOMPARE(r.box(u"QRRichText2"_qs)->text, content.method);
    QCOMPARE(r.box(u"QRRichText2"_qs)->fontFamily, ProportionalFace);
}

void TestRecipePrint::photoFit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    // A picture wider than tall is scaled to the box width, a taller one to the box height, up or
    // down: 400×300 into 289 gives 289 × 300 / 400 = 216.75, kept as 216.
    QTest::newRow("landscape") << QSize(400, 300) << QSize(289, 289) << QSize(289, 216);
    QTest::newRow("portrait") << QSize(300, 400) << QSize(289, 289) << QSize(216, 289);
    QTest::newRow("square fills") << QSize(500, 500) << QSize(289, 289) << QSize(289, 289);
    QTest::newRow("small is enlarged") << QSize(40, 30) << QSize(289, 289) << QSize(289, 216);
    // Scaling by width alone turns 100×90 into 300×270, taller than the 100-unit box.
    QTest::newRow("wide in a low box passes it") << QSize(100, 90) << QSize(300, 100) << QSize(300, 270);
    // An empty picture gives an invalid QSize.
    QTest::newRow("no picture") << QSize(0, 0) << QSize(289, 289) << QSize();
}

void TestRecipePrint::photoFit()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    QCOMPARE(FitPhotoSize(picture, box), expected);
}

void TestRecipePrint::photoIsCentredInItsBox()
{
    TPrintForms forms;
    TPrintForm *form = PrepareRecipePrint(forms, options(1, Paper::A4), TestItem(), TestContent());
    const TReportBox *photo = form->report.box(u"QRImage1"_qs);
    QCOMPARE(PhotoBoxUnits(*photo), QSize(289, 289));
    QCOMPARE(photo->pictureSize, QSizeF(289, 216));
    // The pages own the placed boxes: keep them while the pointer is used.
    const QList<TReportPage> pages = LayOutReport(form->report);
    const TPlacedBox *placed = pages.first().box(u"QRImage1"_qs);
    // Placed sizes are the units in millimetres, 289 × 25.4 / 96 ≈ 76.46 mm, centred both ways in
    // the box.
    QCOMPARE_MM(placed->pictureRect.width(), 289 * 25.4 / 96);
    QCOMPARE_MM(placed->pictureRect.height(), 216 * 25.4 / 96);
    QCOMPARE_MM(placed->pictureRect.center().x(), placed->rect.center().x());
    QCOMPARE_MM(placed->pictureRect.center().y(), placed->rect.center().y());

    // The photo box follows the margins, and the fit follows the box.
    TOptions o = options(1, Paper::A4);
    o.m_PRINT_RIGHTMARGIN = 25;
    form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
    // A right margin of 25 adds 15 mm, about 57 units, so the box is 232 wide and the fit 232 ×
    // 216 / 289 ≈ 174.
    QCOMPARE(form->report.box(u"QRImage1"_qs)->pictureSize, QSizeF(232, 174));
}

void TestRecipePrint::photoOnButNoPhotoPrintsBlank()
{
    TPrintForms forms;
    TRecipePrintContent content = TestContent();
    // Photo printing stays on, but the content has no image.
    content.photo = QImage();
    // An earlier print's photo does not linger.
    PrepareRecipePrint(forms, options(2, Paper::A4), TestItem(), TestContent());
    TPrintForm *form = PrepareRecipePrint(forms, options(2, Paper::A4), TestItem(), content);
    const TReportBox *photo = form->report.box(u"QRImage1"_qs);
    // The box stays visible and keeps its place, so the ingredients start beside it at 84.7 mm
    // rather than moving into it.
    QVERIFY(photo->visible);
    QVERIFY(photo->picture.isNull());
    QCOMPARE_MM(form->report.box(u"QRRichText1"_qs)->left, 84.7);
    QString error;
    QTemporaryDir dir;
    // A null picture must still render to PDF.
    QVERIFY(SaveReportPdf(form->report, dir.filePath(u"blank.pdf"_qs), &error));
}

void TestRecipePrint::styleDKeepsTheMethodBesideThePhoto()
{
    TPrintForms forms;
    TPrintForm *form = PrepareRecipePrint(forms, options(4, Paper::A4), TestItem(), TestContent());
    // Style D has no ChildBand1: the method sits beside the photo in the same band, the
    // ingredients below the photo.
    QVERIFY(!form->report.band(u"ChildBand1"_qs));
    const TReportPage page = LayOutReport(form->report).first();
    const QRectF photo = page.box(u"QRImage1"_qs)->rect;
    const QRectF ingredients = page.box(u"QRRichText1"_qs)->rect;
    const QRectF method = page.box(u"QRRichText2"_qs)->rect;
    QVERIFY(ingredients.top() > photo.bottom());
    QCOMPARE_MM(method.top(), photo.top());
    QVERIFY(method.left() > photo.right());
    QVERIFY(method.left() > ingredients.right());
}

void TestRecipePrint::indexText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<QStringList>("lines");
    // Five spaces indent each recipe under its heading.
    const QString in = u"     "_qs;
    const QList<int> all{0, 1, 2, 3, 4};
    // Type 0 heads by first character; katakana and hiragana differ, so ナ and な make separate
    // headings.
    QTest::newRow("first character") << 0 << all
        << QStringList{u"―カ―"_qs, in + u"カルボナーラ"_qs, in + u"カレー"_qs, u""_qs,
                       u"―ナ―"_qs, in + u"ナポリタン"_qs, u""_qs,
                       u"―な―"_qs, in + u"なめこ汁"_qs, u""_qs,
                       u"―豚―"_qs, in + u"豚汁"_qs};
    QTest::newRow("kind, none first") << 1 << QList<int>{0, 1, 2}
        << QStringList{u"―指定なし―"_qs, in + u"豚汁"_qs, u""_qs,
                       u"―パスタ―"_qs, in + u"カルボナーラ"_qs, in + u"ナポリタン"_qs};
    QTest::newRow("amount") << 2 << all
        << QStringList{u"―指定なし―"_qs, in + u"カレー"_qs, u""_qs,
                       u"―2人前―"_qs, in + u"カルボナーラ"_qs, in + u"ナポリタン"_qs, in + u"なめこ汁"_qs, u""_qs,
                       u"―4人前―"_qs, in + u"豚汁"_qs};
    // Only the listed indices are used, in whatever order they are given.
    QTest::newRow("group, only the listed") << 3 << QList<int>{3, 1, 4}
        << QStringList{u"―朝食―"_qs, in + u"なめこ汁"_qs, u""_qs,
                       u"―夕食―"_qs, in + u"カレー"_qs, in + u"豚汁"_qs};
    // An empty list, an unknown type or no type at all gives an empty text.
    QTest::newRow("empty list") << 0 << QList<int>() << QStringList();
    QTest::newRow("unknown style") << 4 << all << QStringList();
    QTest::newRow("no style chosen") << -1 << all << QStringList();
}

void TestRecipePrint::indexText()
{
    QFETCH(int, type);
    QFETCH(QList<int>, listed);
    QFETCH(QStringList, lines);
    const QString text = BuildRecipeIndexText(indexFixture(), listed, type);
    // Splitting an empty string gives one empty part, hence the single empty element for rows with
    // no lines.
    QCOMPARE(text.split(u"\r\n"_qs, Qt::KeepEmptyParts), lines.isEmpty() ? QStringList{QString()} : lines);
}

void TestRecipePrint::indexLayout()
{
    TCookItems items;
    QList<int> listed;
    // Names that differ only in case make two headings; enough lines to
    // run onto a second page.
    for (int i = 0; i < 60; ++i) {
        TCookItem item;
        // Alternating A and a captions make first-character headings alternate, so more than two
        // of them appear.
        item.Caption = (i % 2 ? u"a"_qs : u"A"_qs) + QString::number(100 + i);
        items.append(item);
        listed.append(i);
    }
    const QString text = BuildRecipeIndexText(items, listed, 0);
    QVERIFY(text.count(u"―a―"_qs) + text.count(u"―A―"_qs) > 2);

    TPrintForms forms;
    TOptions o = options(1, Paper::A4);
    o.m_PRINT_LEFTMARGIN = 15;
    o.m_PRINT_RIGHTMARGIN = 15;
    o.m_PRINT_FONTSIZE = 18;
    TPrintForm *form = PrepareIndexPrint(forms, o, text);
    QVERIFY(form);
    // With 15 mm side margins the text box is 176.5 mm wide.
    QCOMPARE_MM(form->report.box(u"QRRichText1"_qs)->width, 176.5);
    const QList<TReportPage> pages = LayOutReport(form->report);
    QVERIFY(pages.size() >= 2);
    QString joined;
    for (const TReportPage &page : pages) {
        // The title heads every page; the text continues below it.
        QCOMPARE(page.box(u"QRLabel3"_qs)->text, u"レシピ一覧"_qs);
        // The index title is the option size plus five: 18 gives 23.
        QCOMPARE(page.box(u"QRLabel3"_qs)->pointSize, 23.0);
        QCOMPARE_MM(page.box(u"QRLabel3"_qs)->rect.center().x(), 105);
        const TPlacedBox *box = page.box(u"QRRichText1"_qs);
        // The text box starts 2.12 mm inside the left margin and never runs past the 10 mm bottom
        // margin.
        QCOMPARE_MM(box->rect.left(), 15 + 2.12);
        QVERIFY(box->rect.bottom() <= 297 - 10 + Tolerance);
        joined += (joined.isEmpty() ? QString() : u"\n"_qs) + box->text;
    }
    // Joining the pages' texts with newlines must give back the whole text, so no line is lost or
    // repeated at a page break.
    QCOMPARE(joined, QString(text).replace(u"\r\n"_qs, u"\n"_qs));

    // An empty list still prints the title and an empty box.
    form = PrepareIndexPrint(forms, o, BuildRecipeIndexText(items, {}, 0));
    const QList<TReportPage> empty = LayOutReport(form->report);
    QCOMPARE(empty.size(), 1);
    QCOMPARE(empty.first().box(u"QRRichText1"_qs)->text, QString());
    // An empty text still gets a box of its design height.
    QCOMPARE_MM(empty.first().box(u"QRRichText1"_qs)->rect.height(), 27.78);
}

void TestRecipePrint::indexTitleStaysClearOfTheText_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::newRow("9") << 9;
    QTest::newRow("13") << 13;
    QTest::newRow("18") << 18;
}

void TestRecipePrint::indexTitleStaysClearOfTheText()
{
    QFETCH(int, fontSize);
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << u"     レシピ%1"_qs.arg(i);
    TPrintForms forms;
    TOptions o = options(1, Paper::A4);
    o.m_PRINT_FONTSIZE = fontSize;
    TPrintForm *form = PrepareIndexPrint(forms, o, lines.join(u"\r\n"_qs));
    const QList<TReportPage> pages = LayOutReport(form->report);
    QVERIFY(pages.size() >= 2);
    for (int i = 0; i < pages.size(); ++i) {
        // The text box paints its white ground first: it must start below
        // the title, on continuation pages too.
        const QRectF title = pages.at(i).box(u"QRLabel3"_qs)->rect;
        const QRectF text = pages.at(i).box(u"QRRichText1"_qs)->rect;
        QVERIFY2(title.bottom() <= text.top() + Tolerance,
                 qPrintable(u"page %1: title to %2 mm, text from %3 mm"_qs.arg(i + 1).arg(title.bottom()).arg(text.top())));
        // The title also stays within its own band, QRBand2.
        QVERIFY(title.bottom() <= pages.at(i).band(u"QRBand2"_qs)->rect.bottom() + Tolerance);
    }
}

void TestRecipePrint::longNameShrinksToFit_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<double>("width");
    QTest::newRow("A4") << Paper::A4 << 210.0;
    QTest::newRow("A5") << Paper::A5 << 148.0;
    QTest::newRow("B5") << Paper::B5 << 182.0;
    QTest::newRow("postcard") << Paper::Postcard << 100.0;
}

void TestRecipePrint::longNameShrinksToFit()
{
    QFETCH(QString, paper);
    QFETCH(double, width);
    TPrintForms forms;
    TOptions o = options(1, paper);
    o.m_PRINT_FONTSIZE = 14;
    o.m_PRINT_LEFTMARGIN = 12;
    o.m_PRINT_RIGHTMARGIN = 18;
    TCookItem item = TestItem();
    item.Caption = u"おばあちゃんの秘伝の味噌だれで作る具だくさんの豚汁と季節の野菜のかき揚げ定食ABC"_qs;
    TPrintForm *form = PrepareRecipePrint(forms, o, item, TestContent());
    const auto pages = LayOutReport(form->report);
    const TPlacedBox *title = pages.first().box(u"QRLabel1"_qs);
    // Margins of 12 and 18 leave width − 30 mm, and the title must stay inside them.
    QVERIFY2(title->rect.left() >= 12 - Tolerance && title->rect.right() <= width - 18 + Tolerance,
             qPrintable(u"%1 to %2 mm"_qs.arg(title->rect.left()).arg(title->rect.right())));
    // Smaller, but no smaller than it needs.
    QVERIFY(title->pointSize < 18);
    // Shrinking stops near the limit: the title fills at least 95 % of that space.
    QVERIFY(title->rect.width() >= (width - 30) * 0.95);
    QCOMPARE(title->text, item.Caption);
    // On paper: the whole name, every word of it inside the margins.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.pdf"_qs);
    QString error;
    QVERIFY2(SaveReportPdf(form->report, path, &error), qPrintable(error));
    QVERIFY(PdfText(path).remove(u' ').contains(u"ABC"_qs));
    for (const PdfWord &w : PdfWords(path))
        QVERIFY2(w.box.right() <= (width - 18) * PointsPerMm + 1, qPrintable(w.text));

    // A name that fits keeps the size the options give.
    item.Caption = u"豚汁"_qs;
    PrepareRecipePrint(forms, o, item, TestContent());
    // 14 + 4 = 18: a name that fits keeps the full title size on the same form.
    QCOMPARE(LayOutReport(form->report).first().box(u"QRLabel1"_qs)->pointSize, 18.0);
}

void TestRecipePrint::textStaysWithinWideMargins_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("photo");
    const QStringList papers{Paper::A4, Paper::A5, Paper::B5, Paper::Postcard};
    for (const QString &paper : papers)
        for (int style = 1; style <= 4; ++style)
            for (bool photo : {true, false})
                QTest::addRow("%s %c %s", qPrintable(paper == Paper::Postcard ? u"postcard"_qs : paper),
                              char('A' + style - 1), photo ? "with photo" : "without")
                    << style << paper << photo;
}

void TestRecipePrint::textStaysWithinWideMargins()
{
    QFETCH(int, style);
    QFETCH(QString, paper);
    QFETCH(bool, photo);
    TPrintForms forms;
    TOptions o = options(style, paper);
    o.m_PRINT_PICTURE = photo;
    o.m_PRINT_LEFTMARGIN = 30;
    o.m_PRINT_RIGHTMARGIN = 30;
    TRecipePrintContent content = TestContent();
    // A last word is added so that a lost last line shows in the PDF text.
    content.ingredients += u"\nfinal-ingredient-word"_qs;
    TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), content);
    const double paperWidth = form->report.pageSize.size(QPageSize::Millimeter).width();
    for (const TReportPage &page : LayOutReport(form->report))
        for (const TPlacedBox &box : page.boxes)
            if (box.kind == BoxKind::RichText)
                QVERIFY2(box.rect.left() >= 30 - Tolerance && box.rect.right() <= paperWidth - 30 + Tolerance,
                         qPrintable(u"%1 from %2 to %3 mm"_qs.arg(box.name).arg(box.rect.left()).arg(box.rect.right())));
    // The PDF check runs only for A4, styles A and B.
    if (paper != Paper::A4 || style > 2)
        return;
    // What a PDF reader finds: every word, all of it on the paper.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wide.pdf"_qs);
    QString error;
    QVERIFY2(SaveReportPdf(form->report, path, &error), qPrintable(error));
    QVERIFY(PdfText(path).contains(u"final-ingredient-word"_qs));
    for (const PdfWord &w : PdfWords(path))
        QVERIFY2(w.box.right() <= (paperWidth - 30) * PointsPerMm + 1, qPrintable(w.text));
}

void TestRecipePrint::everyLayoutRendersToPdf()
{
    // UL_PRINT_SAMPLES keeps the files for looking at them.
    QTemporaryDir temp;
    const QString dir = qEnvironmentVariableIsSet("UL_PRINT_SAMPLES") ? qEnvironmentVariable("UL_PRINT_SAMPLES")
                                                                        : temp.path();
    QDir().mkpath(dir);
    TPrintForms forms;
    const QStringList papers{Paper::A4, Paper::A5, Paper::B5, Paper::Postcard};
    for (int p = 0; p < 4; ++p) {
        for (int style = 1; style <= 4; ++style) {
            TOptions o = options(style, papers[p]);
            o.m_PRINT_HEADERTYPE = 1;
            o.m_PRINT_R_HEADERTYPE = 4;
            o.m_PRINT_L_FOOTERTYPE = 2;
            o.m_PRINT_FOOTERTYPE = 6;
            o.m_PRINT_COMMENT = true;
            // The postcard uses 7-point text, the other papers 10.
            o.m_PRINT_FONTSIZE = p == 3 ? 7 : 10;
            TPrintForm *form = PrepareRecipePrint(forms, o, TestItem(), TestContent());
            // Each file is named after the form's class name.
            const QString path = dir + u'/' + form->className + u".pdf"_qs;
            QString error;
            QVERIFY2(SaveReportPdf(form->report, path, &error), qPrintable(error));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(bytes.startsWith("%PDF"));
            // The Japanese face is embedded, not a fallback.
            QVERIFY2(bytes.contains("IPAPGothic"), qPrintable(path));
        }
    }
    TOptions o = options(1, Paper::A4);
    o.m_PRINT_CONTENTS_TYPE = 1;
    // The index sample is grouped by kind.
    TPrintForm *index = PrepareIndexPrint(forms, o, BuildRecipeIndexText(indexFixture(), {0, 1, 2, 3, 4}, 1));
    QString error;
    QVERIFY2(SaveReportPdf(index->report, dir + u"/index.pdf"_qs, &error), qPrintable(error));
}

QTEST_MAIN(TestRecipePrint)
#include "tst_recipeprint.moc"
