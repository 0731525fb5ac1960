#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPainter;
class QTextDocument;

// A small banded report: a page set-up in millimetres and bands of boxes
// (labels, text boxes that grow with their text, pictures). The page header
// and footer repeat on every page, the title band opens the first page and
// the detail band with its child follows once; a band whose text runs past
// the page end continues on the next page. A band is never shorter than its
// labels, and a text box never reaches past the band's right edge (it wraps
// its text there instead). Everything is data, so a layout is a table and
// the placed pages can be checked without pixels.
namespace Report {

// Layout units: 1/96 inch, the unit of band heights and picture pixels.
constexpr double MmPerUnit = 25.4 / 96.0;
inline double UnitsToMm(double units) { return units * MmPerUnit; }
inline double MmToUnits(double mm) { return mm / MmPerUnit; }

enum class BandKind { PageHeader, Title, Detail, Child, PageFooter };
enum class BoxKind { Label, RichText, Image };

struct TReportBox {
    QString name;
    BoxKind kind = BoxKind::Label;
    // Millimetres from the band's top-left corner. A label sizes itself to
    // its text and ignores left and width when it aligns to the band.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool alignToBand = false;
    // A label wider than the band (or its box) takes a smaller size that fits.
    bool shrinkToFit = false;
    Qt::Alignment alignment = Qt::AlignLeft; // left, centre or right
    QString text;                            // plain text; CR LF or LF line ends
    QString fontFamily;
    double pointSize = 9;
    bool bold = false;
    // A picture is centred in the box and cut at its edges. Its size on
    // paper is `pictureSize` in layout units, or its pixel size when empty.
    QImage picture;
    QSizeF pictureSize;
    bool visible = true;
};

struct TReportBand {
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0; // millimetres; 0 leaves the band out
    QList<TReportBox> boxes;
};

struct TReport {
    QString name;
    // What the printed document is called (print queue, PDF title and file
    // name); the layout's name when empty.
    QString title;
    QPageSize pageSize;
    QMarginsF margins{10, 10, 10, 10}; // millimetres
    QList<TReportBand> bands;

    TReportBand *band(const QString &name);
    const TReportBand *band(const QString &name) const;
    // The box of that name in any band.
    TReportBox *box(const QString &name);
    const TReportBox *box(const QString &name) const;
    // Paper width less the side margins.
    double bandWidth() const;
};

// One box as it lands on a page, in millimetres from the paper's corner.
struct TPlacedBox {
    QString name;
    BoxKind kind = BoxKind::Label;
    QRectF rect;
    // Labels: the caption; text boxes: the lines shown on this page.
    QString text;
    QString fontFamily;
    double pointSize = 9;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Text boxes draw this slice (millimetres from its top) of a shared document.
    std::shared_ptr<QTextDocument> document;
    double sliceTop = 0;
    double sliceHeight = 0;
    // Pictures: the area the picture covers (it may pass the box; the box clips).
    QImage picture;
    QRectF pictureRect;
};

struct TPlacedBand {
    QString name;
    QRectF rect;
};

struct TReportPage {
    QList<TPlacedBand> bands;
    QList<TPlacedBox> boxes;

    const TPlacedBox *box(const QString &name) const;
    const TPlacedBand *band(const QString &name) const;
};

// Lays out the pages. Text is measured at a fixed resolution with
// unhinted metrics, so the result is the same for every device.
QList<TReportPage> LayOutReport(const TReport &report);

// Sets the device's page to the report's paper, portrait, without margins
// of its own (the report keeps its margins itself).
void SetUpPage(QPagedPaintDevice &device, const TReport &report);
// The document's name as the print system and PDF files show it.
QString DocumentTitle(const TReport &report);
// Paints laid-out pages on a painter that is active on the device.
void PaintPages(QPainter &painter, QPagedPaintDevice &device, const QList<TReportPage> &pages);
// Paints the pages of `order` (0-based indexes into `pages`) in that order.
void PaintPages(QPainter &painter, QPagedPaintDevice &device, const QList<TReportPage> &pages,
                const QList<int> &order);
// Which of `count` pages go to paper and in what order: pages `from` to
// `to` (1-based; 0 and 0 for all, a range past the end cut to it), `copies`
// times, each copy whole when `collate`, else each page `copies` times.
QList<int> PrintedPages(int count, int from, int to, int copies = 1, bool collate = true);
// Sets up the device, lays out and paints. False with a message when the
// device cannot be painted on.
bool RenderReport(const TReport &report, QPagedPaintDevice &device, QString *error);
// A PDF writer at the resolution the layer draws in, with the document's
// title and the program as its creator.
void SetUpPdfWriter(QPdfWriter &writer, const QString &title);
// The report as a PDF file with its title and the program as its creator,
// written whole or not at all.
bool SaveReportPdf(const TReport &report, const QString &path, QString *error);

} // namespace Report
