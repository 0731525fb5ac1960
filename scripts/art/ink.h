// Small drawing kit shared by the picture generator: one flat, outlined,
// softly shaded style for every picture the program ships.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <vector>

namespace art {

QColor rgb(unsigned hex, int alpha = 255);
// Outline colour that belongs to a fill: the same hue, darker and a bit richer.
QColor edgeOf(const QColor &fill);

QPainterPath ellipsePath(const QRectF &r);
QPainterPath roundRectPath(const QRectF &r, qreal radius);
QPainterPath polygonPath(std::initializer_list<QPointF> pts);
// Polygon whose corners are rounded with the given radius.
QPainterPath roundedPolygon(const std::vector<QPointF> &pts, qreal radius);
QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points = 5);
// A stroke of the given width from a to b with round ends, as a fillable shape.
QPainterPath capsule(QPointF a, QPointF b, qreal width);
QPainterPath strokeOf(const QPainterPath &path, qreal width,
                      Qt::PenCapStyle cap = Qt::RoundCap);
// A bowl seen from the side: flat rim line at `top`, round belly down to `bottom`.
QPainterPath bowlPath(qreal left, qreal right, qreal top, qreal bottom);
QPainterPath gearPath(QPointF c, qreal outer, qreal root, int teeth, qreal hole);
// Closed blob around c whose radius wobbles: r + amp * sin(lobes * angle + phase).
QPainterPath wobblyCircle(QPointF c, qreal r, qreal amp, int lobes, qreal phase);

// Paints in a design space of `design` units mapped onto the target.
// Outlines are always one device pixel wide, so the same drawing code gives
// crisp 16-pixel and 32-pixel pictures; tiny() lets a drawing drop details
// that would only turn into mush at the small size.
class Ink {
public:
    Ink(QPainter &painter, qreal scale, bool tiny);

    QPainter &p;
    qreal lw;   // one device pixel in design units
    bool tiny() const { return m_tiny; }
    bool big() const { return !m_tiny; }

    // Filled shape with a gentle top-to-bottom shade and a matching outline.
    // An invalid edge means "derive it from the fill"; Qt::transparent means none.
    void shape(const QPainterPath &path, const QColor &fill, QColor edge = QColor(),
               bool shaded = true);
    void flat(const QPainterPath &path, const QColor &fill);
    void ellipse(const QRectF &r, const QColor &fill, QColor edge = QColor(),
                 bool shaded = true);
    void roundRect(const QRectF &r, qreal radius, const QColor &fill,
                   QColor edge = QColor(), bool shaded = true);
    void stroke(const QPainterPath &path, const QColor &c, qreal width,
                Qt::PenCapStyle cap = Qt::RoundCap);
    void line(QPointF a, QPointF b, const QColor &c, qreal width,
              Qt::PenCapStyle cap = Qt::RoundCap);
    void dot(QPointF c, qreal r, const QColor &color);
    // Soft white gloss; drawn only at the large size.
    void shine(const QRectF &r, int alpha = 140);
    // Paints inside `clip` only (for patterns on a body).
    void clipTo(const QPainterPath &clip);
    void unclip();

private:
    bool m_tiny;
};

QImage newImage(int w, int h, const QColor &fill = Qt::transparent);

using SquareFn = void (*)(Ink &);
// Renders a square picture drawn in a design space of `design` units.
QImage renderSquare(SquareFn fn, int px, qreal design);

}  // namespace art
