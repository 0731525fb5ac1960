/*
 * Shape builders and the Ink painter wrapper that every picture in the generator draws with. The
 * free functions build QPainterPaths in whatever design space the caller uses. Ink scales the
 * painter from that space to device pixels and keeps the outline width at one device pixel. Each
 * Ink drawing call sets the pen it needs, and the brush where it fills, so it does not rely on
 * state left by an earlier call. renderSquare ties the parts together: it makes a transparent
 * image, wraps a painter in an Ink that is tiny at 16 pixels and below, and runs one drawing
 * function.
 */
#include "ink.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QtMath>
#include <cmath>

namespace art {

QColor rgb(unsigned hex, int alpha)
{
    // Reads the value as 0xRRGGBB, one byte per channel; for example 0x102030 gives red 16, green
    // 32 and blue 48.
    return QColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

QColor edgeOf(const QColor &fill)
{
    float h, s, v, a;
    // For achromatic colours Qt reports a hue of -1, which is what the next test catches.
    fill.getHsvF(&h, &s, &v, &a);
    if (h < 0)      // greys and white: a warm grey edge reads softer than black
        return QColor::fromHsvF(0.08f, 0.12f, v * 0.52f);
    // Saturation is raised and capped at 1, and value is nearly halved; a fill with s 0.5 and v
    // 0.8 gives an edge with s 0.605 and v 0.44.
    return QColor::fromHsvF(h, qMin(1.0f, s * 1.05f + 0.08f), v * 0.55f);
}

QPainterPath ellipsePath(const QRectF &r)
{
    QPainterPath p;
    p.addEllipse(r);
    return p;
}

QPainterPath roundRectPath(const QRectF &r, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// The first point starts the subpath and the rest join by straight lines; closeSubpath adds the
// closing edge, so the first point is not repeated. An empty list yields an empty path.
QPainterPath polygonPath(std::initializer_list<QPointF> pts)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : pts) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    p.closeSubpath();
    return p;
}

// Each corner is replaced by a quadratic curve from point a on the incoming edge to point b on the
// outgoing edge, with the corner as control point. The lineTo to the next corner's a draws the
// straight part of each edge, and closeSubpath joins the last b back to the first a. Consecutive
// points must differ, because each edge length is used as a divisor.
QPainterPath roundedPolygon(const std::vector<QPointF> &pts, qreal radius)
{
    QPainterPath p;
    const int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        const QPointF prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        const QPointF toPrev = prev - cur, toNext = next - cur;
        const qreal lp = std::hypot(toPrev.x(), toPrev.y());
        const qreal ln = std::hypot(toNext.x(), toNext.y());
        // Capped at half the shorter neighbouring edge so that the cut points of two adjacent
        // corners never pass each other; with radius 1 and edges of 5 and 1, r becomes 0.5.
        const qreal r = qMin(radius, qMin(lp, ln) / 2);
        const QPointF a = cur + toPrev * (r / lp), b = cur + toNext * (r / ln);
        if (i == 0)
            p.moveTo(a);
        else
            p.lineTo(a);
        p.quadTo(cur, b);
    }
    p.closeSubpath();
    return p;
}

QPainterPath starPath(QPointF c, qreal outer, qreal inner, int points)
{
    QPainterPath p;
    // Uses 2 * points vertices that alternate between the outer and inner radius, stepping by pi /
    // points and starting at -pi/2, which is straight up with y pointing down; five points give 36
    // degree steps.
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath strokeOf(const QPainterPath &path, qreal width, Qt::PenCapStyle cap)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    // The raw stroke outline is made of overlapping pieces; simplified() merges them into one
    // outline without intersecting edges, so an outline pen drawn on it traces only the
    // silhouette.
    return s.createStroke(path).simplified();
}

QPainterPath capsule(QPointF a, QPointF b, qreal width)
{
    QPainterPath line(a);
    line.lineTo(b);
    return strokeOf(line, width);
}

QPainterPath bowlPath(qreal left, qreal right, qreal top, qreal bottom)
{
    const qreal mid = (left + right) / 2, w = right - left;
    QPainterPath b;
    b.moveTo(left, top);
    b.lineTo(right, top);
    // Each side is one cubic: its side control sits at 75% of the depth and its bottom control
    // sits 0.26 of the width from the middle. For 24.5..50.5 and 32.5..45 these are y 41.875 and x
    // 37.5 plus or minus 6.76.
    b.cubicTo(right, top + (bottom - top) * 0.75, mid + w * 0.26, bottom, mid, bottom);
    b.cubicTo(mid - w * 0.26, bottom, left, top + (bottom - top) * 0.75, left, top);
    b.closeSubpath();
    return b;
}

QPainterPath gearPath(QPointF c, qreal outer, qreal root, int teeth, qreal hole)
{
    QPainterPath p;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = -M_PI / 2 + i * step;
        // tooth: flanks from root to tip, a flat top of about a third of the step
        const qreal angs[4] = {a - step * 0.30, a - step * 0.16, a + step * 0.16, a + step * 0.30};
        const qreal rads[4] = {root, outer, outer, root};
        for (int k = 0; k < 4; ++k) {
            const QPointF pt(c.x() + rads[k] * std::cos(angs[k]), c.y() + rads[k] * std::sin(angs[k]));
            if (i == 0 && k == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        const qreal mid = a + step / 2;
        // A single root point halfway to the next tooth forms the gap floor between flanks.
        p.lineTo(c.x() + root * std::cos(mid), c.y() + root * std::sin(mid));
    }
    p.closeSubpath();
    if (hole > 0)
        p = p.subtracted(ellipsePath(QRectF(c.x() - hole, c.y() - hole, hole * 2, hole * 2)));
    return p;
}

QPainterPath wobblyCircle(QPointF c, qreal r, qreal amp, int lobes, qreal phase)
{
    QPainterPath p;
    // 96 straight segments approximate the curve. Because lobes is an integer, the sine wave ends
    // in phase at 2*pi and the outline closes without a step.
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        const qreal a = 2 * M_PI * i / n;
        const qreal rr = r + amp * std::sin(lobes * a + phase);
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

Ink::Ink(QPainter &painter, qreal scale, bool tiny)
    : p(painter), lw(1.0 / scale), m_tiny(tiny)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Multiplies onto any transform already on the painter, which lets callers translate first.
    p.scale(scale, scale);
}

void Ink::shape(const QPainterPath &path, const QColor &fill, QColor edge, bool shaded)
{
    if (!edge.isValid())
        edge = edgeOf(fill);
    // Qt::transparent has alpha 0 and is left alone, so a caller can still ask for no outline in
    // tiny mode.
    if (m_tiny && edge.alpha() != 0)
        edge = edge.darker(125);   // a one-pixel rim has to carry the whole silhouette
    QBrush brush(fill);
    if (shaded) {
        const QRectF r = path.boundingRect();
        // The gradient runs over the path's bounding box from top to bottom: lighter at the top,
        // the plain fill at 55%, darker at the bottom. Tiny mode uses weaker factors.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, fill.lighter(m_tiny ? 108 : 118));
        g.setColorAt(0.55, fill);
        g.setColorAt(1, fill.darker(m_tiny ? 104 : 112));
        brush = QBrush(g);
    }
    p.setBrush(brush);
    if (edge.alpha() == 0)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(edge, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void Ink::flat(const QPainterPath &path, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void Ink::ellipse(const QRectF &r, const QColor &fill, QColor edge, bool shaded)
{
    shape(ellipsePath(r), fill, edge, shaded);
}

void Ink::roundRect(const QRectF &r, qreal radius, const QColor &fill, QColor edge, bool shaded)
{
    shape(roundRectPath(r, radius), fill, edge, shaded);
}

void Ink::stroke(const QPainterPath &path, const QColor &c, qreal width, Qt::PenCapStyle cap)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
}

void Ink::line(QPointF a, QPointF b, const QColor &c, qreal width, Qt::PenCapStyle cap)
{
    p.setPen(QPen(c, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void Ink::dot(QPointF c, qreal r, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

void Ink::shine(const QRectF &r, int alpha)
{
    if (m_tiny)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    p.drawEllipse(r);
}

void Ink::clipTo(const QPainterPath &clip)
{
    // Saves the whole painter state, so clipTo and unclip must come in pairs, and any transform or
    // hint set in between is undone by unclip. setClipPath uses Qt's default ReplaceClip, so a
    // nested clipTo replaces the outer clip rather than narrowing it.
    p.save();
    p.setClipPath(clip);
}

void Ink::unclip()
{
    p.restore();
}

QImage newImage(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    img.setDotsPerMeterX(3780);   // 96 dpi, fixed so the files never drift
    img.setDotsPerMeterY(3780);
    return img;
}

QImage renderSquare(SquareFn fn, int px, qreal design)
{
    // Design units map to pixels as px / design: 32 pixels of a 32 unit design is 1:1, and 16
    // pixels is 0.5 with tiny set.
    QImage img = newImage(px, px);
    {
        // The painter lives in its own scope so it has finished with the image before the image is
        // returned.
        QPainter painter(&img);
        Ink ink(painter, px / design, px <= 16);
        fn(ink);
    }
    return img;
}

}  // namespace art
