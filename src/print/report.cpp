/*
 * Lays out a banded report as pages of placed boxes in millimetres, then paints those pages on a
 * paged device or into a PDF file. Layouter walks the bands once, keeping a cursor down the page;
 * newPage puts the header and footer on each page before any content, and a band whose text runs
 * past the content area is cut into slices over several pages. Each visible text box becomes a
 * Flow: a QTextDocument laid out at the fixed dot resolution, whose line positions in millimetres
 * decide which lines each slice holds. Every slice of a box shares that one document, and painting
 * draws only the slice's lines. RenderReport sets the paper, lays out, then paints, in that order.
 */
#include "print/report.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace Report {

namespace {

// Text is measured and drawn in dots of this resolution, with fonts sized in
// pixels, so that the same lines break the same way on screen, PDF and paper.
constexpr double DotsPerInch = 1200.0;
// About 47.24 dots per millimetre; document positions in dots are divided by it to give
// millimetres.
constexpr double DotsPerMm = DotsPerInch / 25.4;
constexpr double Eps = 1e-6;

// The pixel size is points × 1200 / 72, so 9 pt gives 150 pixels; at least 1 so a tiny size still
// makes a valid font. No hinting keeps advances the same on every device.
QFont reportFont(const QString &family, double pointSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(std::max(1, qRound(pointSize * DotsPerInch / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Whether the face has a bold style of its own (else bold is drawn by
// thickening the regular glyphs).
bool hasBoldFace(const QFont &font)
{
    // QFontInfo gives the family actually matched, which may differ from the one asked for, and
    // its styles are what count.
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString &style : styles)
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold)
            return true;
    return false;
}

// One wrapped line of a text box, with its top and bottom in millimetres; startsBlock marks a
// paragraph's first line so joinLines can put the line break back.
struct TextLine {
    double top = 0;    // millimetres from the document's top
    double bottom = 0;
    QString text;
    bool startsBlock = false;
};

// A text box's way through its document, possibly across pages.
struct Flow {
    const TReportBox *box = nullptr;
    double width = 0; // millimetres, as placed
    std::shared_ptr<QTextDocument> document;
    QList<TextLine> lines;
    int next = 0;        // first line not yet placed
    double consumed = 0; // millimetres of the document already placed

    // The bottom of the last line, which is the document's laid-out height; 0 for a document with
    // no lines.
    double height() const { return lines.isEmpty() ? 0 : lines.last().bottom; }
    bool done() const { return next >= lines.size(); }
};

// `width` is the box's width as placed (never past the band's edge).
Flow makeFlow(const TReportBox &box, double width)
{
    Flow flow;
    flow.box = &box;
    flow.width = width;
    // Held by shared pointer because every page's slice of this box paints from this same
    // document.
    auto doc = std::make_shared<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setUseDesignMetrics(true);
    doc->setDefaultFont(reportFont(box.fontFamily, box.pointSize, box.bold));
    QTextOption option(Qt::AlignLeft);
    // A word longer than the width is broken inside the word instead of passing the box's right
    // edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    QString text = box.text;
    // CR LF goes first; the other way round it would become two line breaks and an empty
    // paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc->setPlainText(text);
    // The width is in dots, at least 1 so a zero-width box still lays out.
    doc->setTextWidth(std::max(1.0, width * DotsPerMm));
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    // A block's top comes from the document layout and each line's y is relative to its block, so
    // their sum in dots over DotsPerMm gives millimetres: 472.4 dots is 10 mm.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            TextLine l;
            l.top = (blockRect.top() + line.y()) / DotsPerMm;
            l.bottom = (blockRect.top() + line.y() + line.height()) / DotsPerMm;
            l.text = block.text().mid(line.textStart(), line.textLength());
            l.startsBlock = i == 0;
            flow.lines.append(l);
        }
    }
    flow.document = std::move(doc);
    return flow;
}

// The label's size: its text's advance and line height, in millimetres.
QSizeF labelSize(const TReportBox &box, double pointSize)
{
    // The whole text as one line: its advance is the width, the font's line height the height.
    const QFontMetricsF metrics(reportFont(box.fontFamily, pointSize, box.bold));
    return QSizeF(metrics.horizontalAdvance(box.text) / DotsPerMm, metrics.height() / DotsPerMm);
}

// The width a label may take in a band of that width.
double labelRoom(const TReportBox &box, double bandWidth)
{
    // A band-aligned label may use the whole band; otherwise its own width, or from its left to
    // the band's end when that width is 0.
    return box.alignToBand ? bandWidth : (box.width > 0 ? box.width : bandWidth - box.left);
}

// The largest size not above the label's own at which its text fits `room`
// millimetres (the own size when it fits already).
double fittedPointSize(const TReportBox &box, double room)
{
    // Worked case: room 40 mm, text 50 mm at 9 pt gives 9 × 40 / 50 × 0.995 ≈ 7.16 pt; the 0.995
    // undershoots a little so one round mostly fits. Never below 0.5 pt; after 8 rounds the size
    // stands even if still too wide.
    double size = box.pointSize;
    if (!box.shrinkToFit || box.text.isEmpty() || room <= 0)
        return size;
    double width = labelSize(box, size).width();
    // Widths grow almost in step with the size; a few rounds settle it.
    for (int round = 0; round < 8 && width > room + Eps; ++round) {
        size = std::max(0.5, size * room / width * 0.995);
        width = labelSize(box, size).width();
    }
    return size;
}

// How far down the band its visible labels reach, in millimetres.
double labelsBottom(const TReportBand &band, double bandWidth)
{
    // Only visible, non-empty labels count; a band with none gives 0.
    double bottom = 0;
    for (const TReportBox &box : band.boxes)
        if (box.visible && box.kind == BoxKind::Label && !box.text.isEmpty()) {
            const double size = fittedPointSize(box, labelRoom(box, bandWidth));
            bottom = std::max(bottom, box.top + labelSize(box, size).height());
        }
    return bottom;
}

// Lines from `from` up to but not including `to`; a line break only where a paragraph starts after
// the first line, wrapped lines joined with nothing between.
QString joinLines(const QList<TextLine> &lines, int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i) {
        if (i > from && lines.at(i).startsBlock)
            text += QLatin1Char('\n');
        text += lines.at(i).text;
    }
    return text;
}

// One-shot: built for one report and run once; m_y is the cursor in millimetres from the paper's
// top.
class Layouter {
public:
    explicit Layouter(const TReport &report) : m_report(report)
    {
        const QSizeF paper = report.pageSize.size(QPageSize::Millimeter);
        m_pageHeight = paper.height();
        m_left = report.margins.left();
        m_bandWidth = report.bandWidth();
        // Bands of height 0 are left out; the first header and first footer with a height are used
        // and any later ones ignored.
        for (const TReportBand &band : report.bands) {
            if (band.height <= 0)
                continue;
            if (band.kind == BandKind::PageHeader && !m_header)
                m_header = &band;
            else if (band.kind == BandKind::PageFooter && !m_footer)
                m_footer = &band;
        }
        // A large print size makes the labels taller than the band; the band
        // grows, or the text below would be painted over them.
        if (m_header)
            m_headerHeight = std::max(m_header->height, labelsBottom(*m_header, m_bandWidth));
        if (m_footer)
            m_footerHeight = std::max(m_footer->height, labelsBottom(*m_footer, m_bandWidth));
        // The content area runs from below the header to above the footer, on every page.
        m_contentTop = report.margins.top() + m_headerHeight;
        m_contentBottom = m_pageHeight - report.margins.bottom() - m_footerHeight;
    }

    QList<TReportPage> run()
    {
        newPage();
        for (const TReportBand &band : m_report.bands) {
            if (band.height <= 0 || band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter)
                continue;
            // The title band is placed only while the layout is still on the first page; bands
            // before it that spill onto a second page drop it.
            if (band.kind == BandKind::Title && m_pages.size() > 1)
                continue;
            placeBand(band);
        }
        return m_pages;
    }

private:
    void newPage()
    {
        // Header and footer go on before anything else, so they lead each page's box list; the
        // cursor then restarts under the header.
        m_pages.append(TReportPage());
        if (m_header)
            placeFixed(*m_header, m_report.margins.top(), m_headerHeight);
        if (m_footer)
            placeFixed(*m_footer, m_pageHeight - m_report.margins.bottom() - m_footerHeight, m_footerHeight);
        m_y = m_contentTop;
    }

    // Only valid after newPage has run, which run does first.
    TReportPage &page() { return m_pages.last(); }

    // The band's labels and pictures, and the band itself.
    void placeFixed(const TReportBand &band, double top, double height)
    {
        page().bands.append({band.name, QRectF(m_left, top, m_bandWidth, height)});
        for (const TReportBox &box : band.boxes) {
            if (!box.visible)
                continue;
            if (box.kind == BoxKind::Label)
                placeLabel(box, top);
            else if (box.kind == BoxKind::Image)
                placeImage(box, top);
        }
    }

    void placeLabel(const TReportBox &box, double bandTop)
    {
        // The placed rectangle is measured at the fitted size, so its width matches the text as
        // drawn.
        const double pointSize = fittedPointSize(box, labelRoom(box, m_bandWidth));
        const QSizeF size = labelSize(box, pointSize);
        const double w = size.width();
        const double h = size.height();
        double x = m_left + box.left;
        if (box.alignToBand) {
            // Centred example: band 190 mm, label 50 mm gives x = left margin + 70 mm.
            if (box.alignment & Qt::AlignHCenter)
                x = m_left + (m_bandWidth - w) / 2;
            else if (box.alignment & Qt::AlignRight)
                x = m_left + m_bandWidth - w;
            else
                x = m_left;
        }
        TPlacedBox placed = styled(box);
        placed.pointSize = pointSize;
        placed.rect = QRectF(x, bandTop + box.top, w, h);
        placed.text = box.text;
        page().boxes.append(placed);
    }

    void placeImage(const TReportBox &box, double bandTop)
    {
        TPlacedBox placed = styled(box);
        placed.rect = QRectF(m_left + box.left, bandTop + box.top, box.width, box.height);
        placed.picture = box.picture;
        if (!box.picture.isNull()) {
            // Layout units to millimetres: 96 units is 25.4 mm. The picture is centred on the box
            // and may pass its edges; painting clips it.
            const QSizeF units = box.pictureSize.isEmpty() ? QSizeF(box.picture.size()) : box.pictureSize;
            const QSizeF size(UnitsToMm(units.width()), UnitsToMm(units.height()));
            placed.pictureRect = QRectF(placed.rect.center().x() - size.width() / 2,
                                        placed.rect.center().y() - size.height() / 2, size.width(), size.height());
        }
        page().boxes.append(placed);
    }

    static TPlacedBox styled(const TReportBox &box)
    {
        TPlacedBox placed;
        placed.name = box.name;
        placed.kind = box.kind;
        placed.fontFamily = box.fontFamily;
        placed.pointSize = box.pointSize;
        placed.bold = box.bold;
        placed.alignment = box.alignment;
        return placed;
    }

    // Places lines `next` up to `to` of the flow in the given rectangle, then moves the flow on.
    // consumed becomes the top of line `to`, so the next slice begins exactly at that line.
    void placeSlice(Flow &flow, double top, double height, int to, double sliceHeight)
    {
        const TReportBox &box = *flow.box;
        TPlacedBox placed = styled(box);
        placed.rect = QRectF(m_left + box.left, top, flow.width, height);
        placed.document = flow.document;
        placed.sliceTop = flow.consumed;
        placed.sliceHeight = sliceHeight;
        placed.text = joinLines(flow.lines, flow.next, to);
        page().boxes.append(placed);
        flow.next = to;
        flow.consumed = flow.done() ? flow.height() : flow.lines.at(to).top;
    }

    // True while nothing stands below the header on this page.
    bool freshPage() const { return m_y <= m_contentTop + Eps; }

    void placeBand(const TReportBand &band)
    {
        QList<Flow> flows;
        bool hasFixed = false;
        for (const TReportBox &box : band.boxes) {
            if (!box.visible)
                continue;
            // A text box's width is cut at the band's right edge, at least 1 mm.
            if (box.kind == BoxKind::RichText)
                flows.append(makeFlow(box, std::max(1.0, std::min(box.width, m_bandWidth - box.left))));
            else
                hasFixed = true;
        }

        // The whole band grows by the most any of its text boxes grows.
        double growth = 0;
        for (const Flow &f : flows)
            growth = std::max(growth, f.height() - f.box->height);
        // Worked case: a 30 mm band whose 20 mm text box needs 35 mm grows by 15 to 45 mm, unless
        // a label reaches lower.
        const double full = std::max(band.height + growth, labelsBottom(band, m_bandWidth));
        // The band does not fit below the cursor and the page already holds something.
        if (full > m_contentBottom - m_y + Eps && !freshPage()) {
            // Start on a new page unless a text box can begin here and
            // every picture and label fits.
            double need = flows.isEmpty() ? full : 0;
            for (const TReportBox &box : band.boxes)
                if (box.visible && box.kind != BoxKind::RichText)
                    need = std::max(need, box.top + box.height);
            for (const Flow &f : flows)
                if (!f.lines.isEmpty())
                    need = std::max(need, f.box->top + f.lines.first().bottom);
            if (need > m_contentBottom - m_y + Eps)
                newPage();
        }
        // Placed whole when it fits, or when it has no text to split; such a band may then pass
        // the content bottom.
        if (full <= m_contentBottom - m_y + Eps || flows.isEmpty()) {
            const double top = m_y;
            placeFixed(band, top, full);
            for (Flow &f : flows)
                placeSlice(f, top + f.box->top, std::max(f.box->height, f.height()), f.lines.size(), f.height());
            m_y = top + full;
            return;
        }

        // Split: fill to the page end, continue below the next page's header.
        bool first = true;
        for (;;) {
            const double top = m_y;
            const double avail = m_contentBottom - top;
            // Pictures and labels appear only with the first piece; continuation pieces get a bare
            // band rectangle.
            if (first && hasFixed)
                placeFixed(band, top, avail);
            else
                page().bands.append({band.name, QRectF(m_left, top, m_bandWidth, avail)});
            bool continues = false;
            double used = first ? band.height : 0;
            for (Flow &f : flows) {
                if (f.done())
                    continue;
                // On later pages the text starts at the band's top.
                const double boxTop = first ? f.box->top : 0;
                const double room = avail - boxTop;
                int to = f.next;
                // A line fits while its bottom, measured from where this slice starts, is within
                // the room: with consumed 100 mm and room 50 mm, lines ending by 150 mm go.
                while (to < f.lines.size() && f.lines.at(to).bottom - f.consumed <= room + Eps)
                    ++to;
                // Without this, a line taller than a whole page would loop forever onto new pages.
                if (to == f.next && freshPage())
                    ++to; // a line taller than the page still moves on
                const double slice = to > f.next ? f.lines.at(to - 1).bottom - f.consumed : 0;
                const bool more = to < f.lines.size();
                // A box that continues fills to the page end; its last piece is only as tall as
                // its remaining lines.
                double height = more ? room : slice;
                if (first)
                    height = std::max(height, f.box->height);
                placeSlice(f, top + boxTop, height, to, slice);
                continues = continues || more;
                // The band's designed space under the box is kept on the first piece.
                const double below = first ? band.height - (f.box->top + f.box->height) : 0;
                used = std::max(used, boxTop + height + std::max(0.0, below));
            }
            // While any box continues the band fills the page, and the loop goes on to the next
            // one.
            if (continues)
                used = avail;
            // Sets the height of the band rectangle this piece appended.
            page().bands.last().rect.setHeight(used);
            m_y = top + used;
            first = false;
            if (!continues)
                return;
            newPage();
        }
    }

    const TReport &m_report;
    QList<TReportPage> m_pages;
    const TReportBand *m_header = nullptr;
    const TReportBand *m_footer = nullptr;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    double m_pageHeight = 0;
    double m_left = 0;
    double m_bandWidth = 0;
    double m_contentTop = 0;
    double m_contentBottom = 0;
    double m_y = 0;
};

// The painter works in millimetres here; each kind sets its own scale.
void paintBox(QPainter &painter, const TPlacedBox &box)
{
    switch (box.kind) {
    case BoxKind::Label: {
        if (box.text.isEmpty())
            return;
        painter.save();
        painter.translate(box.rect.topLeft());
        // After this scale one unit is one dot, so the font's pixel size is in dots.
        painter.scale(1 / DotsPerMm, 1 / DotsPerMm);
        const QFont font = reportFont(box.fontFamily, box.pointSize, box.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (box.bold && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture
            && !hasBoldFace(font)) {
            // The preview records the page as a picture and plays it back
            // scaled, as outlines, which drops the emboldening the font
            // engine adds to a face without a bold style: the outline is
            // thickened here instead. Paper and PDF get real text.
            QPainterPath path;
            path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, box.text);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(path, Qt::black);
            // The stroke is pixelSize / 24: 150 pixels at 9 pt gives a 6.25-dot outline.
            painter.strokePath(path, QPen(Qt::black, font.pixelSize() / 24.0, Qt::SolidLine, Qt::RoundCap,
                                          Qt::RoundJoin));
        } else {
            painter.drawText(QRectF(0, 0, box.rect.width() * DotsPerMm, box.rect.height() * DotsPerMm),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, box.text);
        }
        painter.restore();
        return;
    }
    case BoxKind::RichText: {
        // The white fill covers anything painted earlier under the text box.
        painter.fillRect(box.rect, Qt::white);
        if (!box.document || box.sliceHeight <= 0)
            return;
        painter.save();
        painter.translate(box.rect.topLeft());
        // The clip is set before the scale, so it is in millimetres and as tall as the slice.
        painter.setClipRect(QRectF(0, 0, box.rect.width(), box.sliceHeight));
        painter.scale(1 / DotsPerMm, 1 / DotsPerMm);
        // Moves the document up so the slice's first line lands at the box's top.
        painter.translate(0, -box.sliceTop * DotsPerMm);
        painter.setPen(Qt::black);
        // Line by line, only the lines of this slice: the document's own
        // drawing also draws the line above a clip, which would put the last
        // line of a page once more (clipped away, but still in the file's
        // text) at the top of the next.
        const double from = box.sliceTop * DotsPerMm - 0.5;
        const double to = (box.sliceTop + box.sliceHeight) * DotsPerMm + 0.5;
        for (QTextBlock block = box.document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            const QPointF at = layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const double top = at.y() + line.y();
                // Only lines lying wholly inside the slice are drawn.
                if (top >= from && top + line.height() <= to)
                    line.draw(&painter, at);
            }
        }
        painter.restore();
        return;
    }
    case BoxKind::Image:
        if (box.picture.isNull())
            return;
        painter.save();
        // The picture rectangle may be larger than the box; the clip cuts it at the box's edges.
        painter.setClipRect(box.rect);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box.pictureRect, box.picture);
        painter.restore();
        return;
    }
}

} // namespace

// The first band of that name, or nullptr.
TReportBand *TReport::band(const QString &name)
{
    for (TReportBand &b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

const TReportBand *TReport::band(const QString &name) const
{
    // The const form shares the non-const lookup; nothing is changed through it.
    return const_cast<TReport *>(this)->band(name);
}

TReportBox *TReport::box(const QString &name)
{
    // The first box of that name, searching bands in order.
    for (TReportBand &b : bands)
        for (TReportBox &x : b.boxes)
            if (x.name == name)
                return &x;
    return nullptr;
}

const TReportBox *TReport::box(const QString &name) const
{
    return const_cast<TReport *>(this)->box(name);
}

double TReport::bandWidth() const
{
    return pageSize.size(QPageSize::Millimeter).width() - margins.left() - margins.right();
}

const TPlacedBox *TReportPage::box(const QString &name) const
{
    for (const TPlacedBox &b : boxes)
        if (b.name == name)
            return &b;
    return nullptr;
}

const TPlacedBand *TReportPage::band(const QString &name) const
{
    for (const TPlacedBand &b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

QList<TReportPage> LayOutReport(const TReport &report)
{
    return Layouter(report).run();
}

void SetUpPage(QPagedPaintDevice &device, const TReport &report)
{
    device.setPageLayout(QPageLayout(report.pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
}

QString DocumentTitle(const TReport &report)
{
    // An empty title falls back to the report's name.
    return report.title.isEmpty() ? report.name : report.title;
}

void PaintPages(QPainter &painter, QPagedPaintDevice &device, const QList<TReportPage> &pages)
{
    // Every page, once, in order.
    QList<int> all;
    for (int i = 0; i < pages.size(); ++i)
        all.append(i);
    PaintPages(painter, device, pages, all);
}

void PaintPages(QPainter &painter, QPagedPaintDevice &device, const QList<TReportPage> &pages,
                const QList<int> &order)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    bool first = true;
    for (int i : order) {
        // Indexes outside the pages are skipped; no newPage before the first painted page, since
        // the device starts on one.
        if (i < 0 || i >= pages.size())
            continue;
        if (!first)
            device.newPage();
        first = false;
        painter.save();
        // Millimetres to device pixels: at 1200 dots per inch one millimetre is about 47.24
        // pixels.
        painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
        for (const TPlacedBox &box : pages.at(i).boxes)
            paintBox(painter, box);
        painter.restore();
    }
}

QList<int> PrintedPages(int count, int from, int to, int copies, bool collate)
{
    // 0 and 0 (or less) mean all pages. Example with 5 pages, from 2, to 3, 2 copies: collated
    // gives indexes 1, 2, 1, 2; uncollated 1, 1, 2, 2. No pages, or `to` before `from`, gives an
    // empty list.
    if (from <= 0 && to <= 0) {
        from = 1;
        to = count;
    }
    from = std::max(from, 1);
    to = std::min(to <= 0 ? count : to, count);
    // Copies are held between 1 and 999.
    copies = std::clamp(copies, 1, 999);
    QList<int> order;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                order.append(p - 1);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                order.append(p - 1);
    }
    return order;
}

bool RenderReport(const TReport &report, QPagedPaintDevice &device, QString *error)
{
    // The paper is set before layout and before painting begins.
    SetUpPage(device, report);
    const QList<TReportPage> pages = LayOutReport(report);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("印刷を開始できませんでした。");
        return false;
    }
    PaintPages(painter, device, pages);
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("印刷を終了できませんでした。");
        return false;
    }
    return true;
}

void SetUpPdfWriter(QPdfWriter &writer, const QString &title)
{
    // The writer's resolution matches the dots text is measured in, so PDF lines break as in the
    // layout.
    writer.setResolution(int(DotsPerInch));
    writer.setCreator(QStringLiteral("UmamiLedger"));
    writer.setTitle(title);
}

bool SaveReportPdf(const TReport &report, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; a return before
    // commit discards it and leaves any old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString() + QLatin1Char(' ') + path;
        return false;
    }
    QString why;
    {
        // The inner scope ends the writer before the file is flushed and committed.
        QPdfWriter writer(&file);
        SetUpPdfWriter(writer, DocumentTitle(report));
        if (!RenderReport(report, writer, &why)) {
            if (error)
                *error = why + QLatin1Char(' ') + path;
            return false;
        }
    }
    // A full disk shows only when the last bytes are flushed.
    if (!file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString() + QLatin1Char(' ') + path;
        return false;
    }
    return true;
}

} // namespace Report
