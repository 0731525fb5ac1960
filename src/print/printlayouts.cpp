/*
 * Builds the twenty print layouts as banded report data: a recipe page for each of four papers and
 * four styles, and one index page per paper. Small helpers make labels, rich-text boxes,
 * three-cell header and footer bands, and empty reports with the paper's page size and 10 mm
 * margins. MakeRecipeForm takes photo, ingredients and method geometry from the matching row of
 * RecipeLayoutTable and keeps the design widths on the form. MakeIndexForm uses per-paper heights
 * and IndexDesignWidth. TPrintForms makes all of them once, and its lookups turn a paper name,
 * plus a style for recipes, into a pointer into its lists, or nullptr.
 */
#include "print/printlayouts.h"

using namespace Report;

namespace {

// Indexed by paper index; in this file only MakeRecipeForm reads it, to build class names.
const QString ClassPaperNames[] = {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"),
                                   QStringLiteral("Letter")};

constexpr double HeaderHeight = 6.35;  // 24 layout units
constexpr double TitleHeight = 10.58;  // 40 layout units
constexpr double CellTop = 1.06;
constexpr double TitleTop = 2.12;

// A label with alignToBand set, so its horizontal place comes from `alignment`; its left and width
// stay at TReportBox's defaults.
TReportBox label(const QString &name, Qt::Alignment alignment, double top, double pointSize, bool bold)
{
    TReportBox b;
    b.name = name;
    b.kind = BoxKind::Label;
    b.alignToBand = true;
    b.alignment = alignment;
    b.top = top;
    b.fontFamily = ProportionalFace;
    b.pointSize = pointSize;
    b.bold = bold;
    return b;
}

// Always 9 point in the proportional face; PrepareRecipePrint and PrepareIndexPrint later
// overwrite the size and face from the options.
TReportBox textBox(const QString &name, const QRectF &r)
{
    TReportBox b;
    b.name = name;
    b.kind = BoxKind::RichText;
    b.left = r.left();
    b.top = r.top();
    b.width = r.width();
    b.height = r.height();
    b.fontFamily = ProportionalFace;
    b.pointSize = 9;
    return b;
}

// The three label names are what setCells looks up with report.box(), so they must match the names
// used there.
TReportBand cellBand(const QString &name, BandKind kind, const QString &left, const QString &centre,
                     const QString &right)
{
    TReportBand band{name, kind, HeaderHeight, {}};
    band.boxes.append(label(left, Qt::AlignLeft, CellTop, 9, false));
    band.boxes.append(label(centre, Qt::AlignHCenter, CellTop, 9, false));
    band.boxes.append(label(right, Qt::AlignRight, CellTop, 9, false));
    return band;
}

// No bands yet; the callers append them in printing order.
TReport blankReport(const QString &name, int paperIndex)
{
    TReport r;
    r.name = name;
    r.pageSize = PaperPageSize(paperIndex);
    r.margins = QMarginsF(10, 10, 10, 10);
    return r;
}

QRectF box(double left, double top, double width, double height)
{
    return QRectF(left, top, width, height);
}

} // namespace

// An exact comparison, so "a4" or " A4" gives -1. The order 0 to 3 is the paper index used by
// RecipeLayoutTable, IndexDesignWidth and both lists of TPrintForms.
int PaperIndex(const QString &paper)
{
    if (paper == Paper::A4)
        return 0;
    if (paper == Paper::A5)
        return 1;
    if (paper == Paper::B5)
        return 2;
    if (paper == Paper::Postcard)
        return 3;
    return -1;
}

QPageSize PaperPageSize(int paperIndex)
{
    // Any index outside 1 to 3, including -1 from PaperIndex, falls to A4.
    switch (paperIndex) {
    case 1: return QPageSize(QPageSize::A5);
    case 2: return QPageSize(QPageSize::JisB5);
    case 3:
        // Sized by hand; the match gives printers the postcard they know.
        return QPageSize(QSizeF(100, 148), QPageSize::Millimeter, Paper::Postcard, QPageSize::FuzzyMatch);
    default: return QPageSize(QPageSize::A4);
    }
}

const QList<TRecipeLayoutRow> &RecipeLayoutTable()
{
    // paper, style, detail band, photo, ingredients, child band, method
    static const QList<TRecipeLayoutRow> table = {
        {0, 1, 83.34, box(107.95, 4.23, 76.46, 76.46), box(4.23, 4.23, 101.90, 74.35), 42.33, box(4.23, 2.12, 180.18, 36.25)},
        {1, 1, 83.34, box(80.43, 4.23, 44.71, 44.71), box(4.23, 4.23, 72.20, 74.35), 42.33, box(4.23, 2.12, 119.06, 36.25)},
        {2, 1, 68.53, box(97.37, 4.23, 61.65, 61.65), box(4.23, 4.23, 89.16, 61.65), 42.33, box(4.23, 2.12, 154.78, 36.25)},
        {3, 1, 34.66, box(50.80, 4.23, 28.05, 27.78), box(2.12, 4.23, 44.71, 27.78), 42.33, box(2.12, 2.12, 76.46, 36.25)},
        {0, 2, 83.34, box(4.23, 4.23, 74.35, 74.35), box(84.67, 4.23, 101.86, 74.35), 44.45, box(4.23, 2.12, 180.18, 40.48)},
        {1, 2, 83.34, box(4.23, 4.23, 44.71, 44.71), box(50.80, 4.23, 73.82, 74.35), 44.45, box(4.23, 2.12, 120.39, 40.48)},
        {2, 2, 70.64, box(4.23, 4.23, 61.65, 61.65), box(69.85, 4.23, 89.16, 61.65), 44.45, box(4.23, 2.12, 154.78, 40.48)},
        {3, 2, 36.78, box(4.23, 4.23, 27.78, 27.78), box(33.87, 4.23, 44.71, 27.78), 44.45, box(4.23, 2.12, 74.35, 40.48)},
        {0, 3, 102.39, box(67.73, 4.23, 55.30, 55.30), box(4.23, 63.50, 180.18, 36.25), 38.10, box(4.23, 2.12, 180.18, 32.01)},
        {1, 3, 102.39, box(40.22, 4.23, 44.71, 44.71), box(4.23, 50.80, 120.65, 48.95), 38.10, box(4.23, 2.12, 120.65, 32.01)},
        {2, 3, 93.93, box(57.15, 4.23, 48.95, 48.95), box(4.23, 55.03, 152.66, 36.25), 38.10, box(4.23, 2.12, 152.66, 32.01)},
        {3, 3, 49.48, box(27.52, 2.12, 23.55, 23.55), box(2.12, 27.52, 76.46, 19.31), 29.63, box(2.12, 2.12, 76.46, 25.66)},
        {0, 4, 102.39, box(4.23, 4.23, 55.30, 55.30), box(4.23, 63.50, 55.30, 36.25), 0, box(65.62, 4.23, 120.90, 95.51)},
        {1, 4, 102.39, box(4.23, 4.23, 55.30, 55.30), box(4.23, 63.50, 55.30, 36.25), 0, box(63.50, 4.23, 61.65, 95.51)},
        {2, 4, 102.39, box(4.23, 4.23, 55.30, 55.30), box(4.23, 63.50, 55.30, 36.25), 0, box(63.50, 4.23, 95.51, 95.51)},
        {3, 4, 72.76, box(2.12, 4.23, 27.78, 27.78), box(2.12, 33.87, 27.78, 36.25), 0, box(31.75, 4.23, 46.83, 65.88)},
    };
    // Built on the first call and kept for the run; it holds exactly one row for each paper 0–3
    // and style 1–4 pair.
    return table;
}

double IndexDesignWidth(int paperIndex)
{
    static const double widths[] = {186.5, 123, 156.9, 76.5};
    // Zero for any index outside 0 to 3, such as the -1 of an unknown paper.
    return paperIndex >= 0 && paperIndex < 4 ? widths[paperIndex] : 0;
}

TPrintForm MakeRecipeForm(int style, int paperIndex)
{
    const TRecipeLayoutRow *row = nullptr;
    // Scans every row and keeps the last match; for valid inputs exactly one row matches.
    for (const TRecipeLayoutRow &r : RecipeLayoutTable())
        if (r.style == style && r.paper == paperIndex)
            row = &r;
    Q_ASSERT(row);

    TPrintForm form;
    // For example, style 2 on paper 1 gives "TPrintForm" + "A5" + 'B' = "TPrintFormA5B".
    form.className = QStringLiteral("TPrintForm") + ClassPaperNames[paperIndex] + QChar(u'A' + style - 1);
    // Only paper 3 opens the plain preview.
    form.customPreview = paperIndex != 3;
    // `r` refers to the form's own report, so the bands appended below land in the returned form.
    TReport &r = form.report = blankReport(form.className, paperIndex);

    // Bands go in printing order: page header, title, detail, the optional child band, then the
    // page footer.
    r.bands.append(cellBand(QStringLiteral("QRBand2"), BandKind::PageHeader, QStringLiteral("QRLabel4"),
                            QStringLiteral("QRLabel3"), QStringLiteral("QRLabel5")));
    TReportBand title{QStringLiteral("QRBand1"), BandKind::Title, TitleHeight, {}};
    TReportBox name = label(QStringLiteral("QRLabel1"), Qt::AlignHCenter, TitleTop, 16, true);
    // A long recipe name is printed smaller rather than past the paper's edge.
    name.shrinkToFit = true;
    title.boxes.append(name);
    r.bands.append(title);

    TReportBand detail{QStringLiteral("DetailBand1"), BandKind::Detail, row->detailHeight, {}};
    TReportBox photo;
    photo.name = QStringLiteral("QRImage1");
    photo.kind = BoxKind::Image;
    photo.left = row->photo.left();
    photo.top = row->photo.top();
    photo.width = row->photo.width();
    photo.height = row->photo.height();
    detail.boxes.append(photo);
    detail.boxes.append(textBox(QStringLiteral("QRRichText1"), row->ingredients));
    // Style 4 rows have childHeight 0, so the method box sits in the detail band beside the photo;
    // the other styles put it in a child band below. Both boxes are named QRRichText2, so lookups
    // by name find it either way.
    if (row->childHeight <= 0)
        detail.boxes.append(textBox(QStringLiteral("QRRichText2"), row->method));
    r.bands.append(detail);
    if (row->childHeight > 0) {
        TReportBand child{QStringLiteral("ChildBand1"), BandKind::Child, row->childHeight, {}};
        child.boxes.append(textBox(QStringLiteral("QRRichText2"), row->method));
        r.bands.append(child);
    }
    r.bands.append(cellBand(QStringLiteral("PageBand1"), BandKind::PageFooter, QStringLiteral("QRLabel6"),
                            QStringLiteral("QRLabel2"), QStringLiteral("QRLabel7")));

    // PrepareRecipePrint starts from these values on every print rather than from the box's
    // current size. For example, the A4 style 1 photo is 76.46 wide; with 15 mm side margins the
    // excess is 10, giving 66.46 on each print.
    form.pQRImage1Width = photo.width;
    form.pQRImage1Left = photo.left;
    form.pQRRichText1Width = row->ingredients.width();
    form.pQRRichText2Width = row->method.width();
    return form;
}

TPrintForm MakeIndexForm(int paperIndex)
{
    static const QString names[] = {QStringLiteral("TPrintFormA4RecipeList"),
                                    QStringLiteral("TPrintFormA5ReceiptList"),
                                    QStringLiteral("TPrintFormB5RecipeList"),
                                    QStringLiteral("TPrintFormLetterRecipeList")};
    static const double heights[] = {27.78, 27.78, 26.46, 21.43};
    constexpr double Inset = 2.12;

    TPrintForm form;
    form.className = names[paperIndex];
    // Only the A4 and A5 indexes open the program's own preview.
    form.customPreview = paperIndex < 2;
    TReport &r = form.report = blankReport(form.className, paperIndex);

    TReportBand header{QStringLiteral("QRBand2"), BandKind::PageHeader, HeaderHeight, {}};
    TReportBox title = label(QStringLiteral("QRLabel3"), Qt::AlignHCenter, CellTop, 9, true);
    // PrepareIndexPrint copies this fixed text into the report title.
    title.text = QStringLiteral("レシピ一覧");
    header.boxes.append(title);
    r.bands.append(header);

    const double height = heights[paperIndex];
    // The band holds the text height plus an inset above and below: for A4, 27.78 + 2 × 2.12 =
    // 32.02 mm.
    TReportBand detail{QStringLiteral("DetailBand1"), BandKind::Detail, height + 2 * Inset, {}};
    detail.boxes.append(textBox(QStringLiteral("QRRichText1"),
                                QRectF(Inset, Inset, IndexDesignWidth(paperIndex), height)));
    r.bands.append(detail);
    // Same as the box's design width, kept for PrepareIndexPrint to narrow by the margin excess.
    form.pQRRichText1Width = IndexDesignWidth(paperIndex);
    return form;
}

TPrintForms::TPrintForms()
{
    // Recipe forms are appended paper-major, so B5 style 3 lands at 2 × 4 + 3 − 1 = 10, the index
    // RecipeForm computes.
    for (int paper = 0; paper < 4; ++paper) {
        for (int style = 1; style <= 4; ++style)
            m_recipe.append(MakeRecipeForm(style, paper));
        m_index.append(MakeIndexForm(paper));
    }
}

// Returns the kept form itself, so the caller's changes stay in it until the next print overwrites
// them.
TPrintForm *TPrintForms::RecipeForm(int style, const QString &paper)
{
    const int p = PaperIndex(paper);
    if (p < 0 || style < 1 || style > 4)
        return nullptr;
    return &m_recipe[p * 4 + style - 1];
}

TPrintForm *TPrintForms::IndexForm(const QString &paper)
{
    const int p = PaperIndex(paper);
    // Index forms are appended one per paper, so the paper index is the list position.
    return p < 0 ? nullptr : &m_index[p];
}
