/*
 * Applies the memo's drawing tools to a QImage owned by the caller, one mouse event at a time.
 * mouseDown records the start point and does the immediate work of the pen, eraser and fill.
 * mouseMove extends pen strokes, repeats the eraser and redraws the rubber band of the shape
 * tools. mouseUp finishes the stroke or draws the final shape. The three calls share the press
 * state, the start and last points and whether a band is on the bitmap, so they must come in down,
 * move, up order; writeText also reads the start point left by the last press.
 */
#include "editing/memopainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <vector>

namespace {

QPen toolPen(const QColor &colour)
{
    return QPen(colour, TMemoPainter::PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Orders the corners so that a drag up or to the left gives the same rectangle as a drag down and
// to the right: (10, 40) to (30, 20) becomes (10, 20) to (30, 40).
QRect spanning(QPoint a, QPoint b)
{
    return QRect(a, b).normalized();
}

} // namespace

bool TMemoPainter::isShape() const
{
    return fPaintMode == TPaintMode::mLine || fPaintMode == TPaintMode::mCircle
           || fPaintMode == TPaintMode::mSquare || fPaintMode == TPaintMode::mRoundRect;
}

void TMemoPainter::penLine(QImage &image, QPoint from, QPoint to) const
{
    QPainter p(&image);
    if (from == to) {
        // A press without a move leaves a dot of the pen's width.
        p.fillRect(QRect(to - QPoint(PenWidth / 2, PenWidth / 2), QSize(PenWidth, PenWidth)), fSelectedColor);
        return;
    }
    p.setPen(toolPen(fSelectedColor));
    p.drawLine(from, to);
}

void TMemoPainter::erase(QImage &image, QPoint at) const
{
    QPainter p(&image);
    // The square runs EraserSize pixels right and down from the point rather than being centred on
    // it; a point at (5, 5) clears (5, 5) to (14, 14).
    p.fillRect(QRect(at, QSize(EraserSize, EraserSize)), Qt::white);
}

// With inverting true the shape is XORed in, so repeating the same call removes it; with false it
// is painted for good.
void TMemoPainter::drawShape(QImage &image, QPoint from, QPoint to, bool inverting) const
{
    QPainter p(&image);
    // Inverting twice gives back what was there: the rubber band.
    if (inverting)
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(toolPen(fSelectedColor));
    p.setBrush(Qt::NoBrush);
    switch (fPaintMode) {
    case TPaintMode::mLine:
        if (from == to)
            p.fillRect(QRect(to - QPoint(PenWidth / 2, PenWidth / 2), QSize(PenWidth, PenWidth)), fSelectedColor);
        else
            p.drawLine(from, to);
        break;
    case TPaintMode::mCircle:
        p.drawEllipse(spanning(from, to));
        break;
    case TPaintMode::mSquare:
        p.drawRect(spanning(from, to));
        break;
    case TPaintMode::mRoundRect:
        // CornerSize is the size of the corner ellipse, so its radii are half of it: 5 pixels for
        // 10.
        p.drawRoundedRect(spanning(from, to), CornerSize / 2.0, CornerSize / 2.0);
        break;
    default:
        break;
    }
}

bool TMemoPainter::mouseDown(QImage &image, QPoint at)
{
    if (m_down)
        return false;
    m_down = true;
    // The start point is kept for every mode, text included, because writeText places its text
    // from it.
    m_start = m_end = at;
    m_bandShown = false;
    switch (fPaintMode) {
    case TPaintMode::mPen:
        penLine(image, at, at);
        return true;
    case TPaintMode::mEraser:
        erase(image, at);
        return true;
    case TPaintMode::mBrush:
        floodFill(image, at, fSelectedColor);
        return true;
    default:
        return false;
    }
}

void TMemoPainter::mouseMove(QImage &image, QPoint at)
{
    if (!m_down)
        return;
    if (fPaintMode == TPaintMode::mPen) {
        penLine(image, m_end, at);
    } else if (fPaintMode == TPaintMode::mEraser) {
        erase(image, at);
    } else if (isShape()) {
        // The previous band lies between m_start and m_end, and XORing it again restores those
        // pixels before the new band goes on.
        if (m_bandShown)
            drawShape(image, m_start, m_end, true);
        drawShape(image, m_start, at, true);
        m_bandShown = true;
    }
    m_end = at;
}

bool TMemoPainter::mouseUp(QImage &image, QPoint at)
{
    if (!m_down)
        return false;
    m_down = false;
    if (fPaintMode == TPaintMode::mPen) {
        if (at != m_end)
            penLine(image, m_end, at);
        m_end = at;
        // The pen changed the memo on the press already, so its release reports nothing new.
        return false;
    }
    if (!isShape())
        return false;
    // The band comes off first, so a release away from the last move
    // leaves no stray outline.
    if (m_bandShown)
        drawShape(image, m_start, m_end, true);
    m_bandShown = false;
    drawShape(image, m_start, at, false);
    m_end = at;
    return true;
}

void TMemoPainter::writeText(QImage &image, const QString &text, const QFont &font, const QColor &colour) const
{
    QPainter p(&image);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetrics metrics(font);
    // drawText puts the baseline at the point, so adding the ascent and taking off 8 puts the top
    // of the text 8 pixels above the press.
    p.drawText(m_start + QPoint(1, -8 + metrics.ascent()), text);
}

void TMemoPainter::floodFill(QImage &image, QPoint at, const QColor &colour)
{
    if (!image.rect().contains(at))
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb target = image.pixel(at);
    const QRgb fill = colour.rgb() | 0xff000000u;
    // Without this return, filled pixels would still match the target and seeds would be pushed
    // without end.
    if (target == fill)
        return;
    const int w = image.width(), h = image.height();
    // Scanline fill: each span is filled once and seeds the rows beside it.
    std::vector<QPoint> stack{at};
    while (!stack.empty()) {
        const QPoint seed = stack.back();
        stack.pop_back();
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(seed.y()));
        if (row[seed.x()] != target)
            continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && row[left - 1] == target)
            --left;
        while (right < w - 1 && row[right + 1] == target)
            ++right;
        for (int x = left; x <= right; ++x)
            row[x] = fill;
        // Only the columns under this span are scanned in the row above and the row below. One
        // seed goes at the start of each matching run: under span 2–9, target pixels at x 3–5 and
        // at x 8 push (3, y) and (8, y).
        for (int dy : {-1, 1}) {
            const int y = seed.y() + dy;
            if (y < 0 || y >= h)
                continue;
            const auto *next = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            bool inSpan = false;
            for (int x = left; x <= right; ++x) {
                const bool match = next[x] == target;
                if (match && !inSpan)
                    stack.emplace_back(x, y);
                inSpan = match;
            }
        }
    }
}
