// Shortcut tool bar pictures (32x32).
#include "pictures.h"

#include <QtMath>
#include <cmath>

namespace art {
namespace {

// The paper fill, the paper outline and the pale ruled-line colour shared by recipeCard and print.
const QColor kPaper = rgb(0xffffff);
const QColor kPaperEdge = rgb(0x8a93a3);
const QColor kInk = rgb(0xb3bccb);

// A recipe card: paper with a folded corner, an orange title strip and lines.
void recipeCard(Ink &k, const QRectF &r)
{
    // fold is how far the cut top-right corner reaches along both edges; for the 19x26 card at
    // (3.5, 1.5) used below, the top edge stops at x 16.5 and the right edge starts at y 7.5.
    const qreal fold = 6;
    const QPainterPath paper = polygonPath({r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold},
                                            r.bottomRight(), r.bottomLeft()});
    // The paper goes first; the flap triangle is then laid over the cut corner in a darker grey so
    // the corner reads as turned over.
    k.shape(paper, kPaper, kPaperEdge, false);
    k.shape(polygonPath({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}),
            rgb(0xe3e7ee), kPaperEdge, false);
    // The orange title strip sits 4 below the top and stops 2 short of the fold, so it never runs
    // into the flap.
    k.line(QPointF(r.left() + 3, r.top() + 4), QPointF(r.right() - fold - 2, r.top() + 4), rgb(0xf08a3c), 2, Qt::FlatCap);
    // The ruled lines start 8.5 below the top, step 3.5 and stop 2.5 above the bottom; on the
    // 26-high cards here (top 1.5, bottom 27.5) y runs 10, 13.5, 17, 20.5, 24, which is five
    // lines.
    for (qreal y = r.top() + 8.5; y < r.bottom() - 2.5; y += 3.5)
        k.line(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y), kInk, 1.2, Qt::FlatCap);
}

// Draws a 15-wide disc at fixed icon coordinates (15.5 to 30.5, centre 23,23) with a highlight on
// its upper left; add and remove centre their white symbols on (23,23), so the two must move
// together.
void badge(Ink &k, const QColor &colour)
{
    k.ellipse(QRectF(15.5, 15.5, 15, 15), colour);
    k.shine(QRectF(18.5, 17, 7, 3.5), 110);
}

// The printer is painted back to front: the sheet going in, the body covering that sheet's lower
// edge, the dark slot, the green light, and then the printed sheet over the slot.
void print(Ink &k)
{
    // The incoming sheet spans y 2.5 to 13 and the body starts at 11.5, so the body hides its
    // bottom 1.5.
    k.shape(polygonPath({{9, 2.5}, {23, 2.5}, {23, 13}, {9, 13}}), kPaper, kPaperEdge, false);
    k.line(QPointF(11.5, 6), QPointF(20.5, 6), kInk, 1.2, Qt::FlatCap);
    k.line(QPointF(11.5, 9), QPointF(20.5, 9), kInk, 1.2, Qt::FlatCap);
    const QColor body = rgb(0x6d7f99);
    k.roundRect(QRectF(2.5, 11.5, 27, 13), 3, body);
    k.roundRect(QRectF(6.5, 19, 19, 3.5), 1, rgb(0x39465a), Qt::transparent, false);
    k.dot(QPointF(25.5, 15.5), 1.4, rgb(0x6fe06a));
    // The outgoing sheet starts at y 20.5, inside the slot (19 to 22.5), and reaches 30, below the
    // body's bottom at 24.5, so it appears to come out of the slot.
    k.shape(polygonPath({{8, 20.5}, {24, 20.5}, {24, 30}, {8, 30}}), kPaper, kPaperEdge, false);
    k.line(QPointF(10.5, 24), QPointF(21.5, 24), kInk, 1.2, Qt::FlatCap);
    k.line(QPointF(10.5, 27), QPointF(18, 27), kInk, 1.2, Qt::FlatCap);
}

// The handle is drawn before the lens so the lens rim covers its inner end. The lens fill has
// alpha 200, which lets the card lines show through.
void preview(Ink &k)
{
    recipeCard(k, QRectF(3.5, 1.5, 19, 26));
    const QPainterPath lens = ellipsePath(QRectF(12, 10.5, 13, 13));
    // The capsule starts at (22.5, 21.5), about 6 from the lens centre (18.5, 17), which is inside
    // the lens radius of 6.5.
    k.shape(capsule(QPointF(22.5, 21.5), QPointF(28.5, 27.5), 4.5), rgb(0x5b3b26));
    k.shape(lens, rgb(0xcfe8ff, 200), rgb(0x2d3e57));
    // The inner ring is 10.6 wide and shares the lens centre (13.2 + 5.3 = 18.5, 11.7 + 5.3 = 17).
    k.stroke(ellipsePath(QRectF(13.2, 11.7, 10.6, 10.6)), rgb(0x53657f), 1.6);
    k.shine(QRectF(15, 13, 4.5, 3), 170);
}

void add(Ink &k)
{
    recipeCard(k, QRectF(3.5, 1.5, 19, 26));
    badge(k, rgb(0x37a546));
    // Each bar of the plus is 9 long and centred on the badge centre (23,23).
    k.line(QPointF(23, 18.5), QPointF(23, 27.5), kPaper, 2.8, Qt::RoundCap);
    k.line(QPointF(18.5, 23), QPointF(27.5, 23), kPaper, 2.8, Qt::RoundCap);
}

void remove(Ink &k)
{
    recipeCard(k, QRectF(3.5, 1.5, 19, 26));
    badge(k, rgb(0xd8392c));
    // The diagonals run ±3.2 about the badge centre (23,23).
    k.line(QPointF(19.8, 19.8), QPointF(26.2, 26.2), kPaper, 2.8, Qt::RoundCap);
    k.line(QPointF(26.2, 19.8), QPointF(19.8, 26.2), kPaper, 2.8, Qt::RoundCap);
}

// Draws a pencil of any angle from tip to end. d is the unit vector from tip to end and n its
// perpendicular, with h half the width, and every corner is offset from tip or end along them.
// From the tip, the parts are a 5.5-long wood cone, a 2.2-long point 0.4·h wide, the yellow body
// up to 4.5 before the end, a 1.8-long band and a rounded eraser. For rename, tip (12.5,27.5) and
// end (29.5,8.5) give a length of about 25.5 and d ≈ (0.667, −0.745).
void pencil(Ink &k, QPointF tip, QPointF end, qreal width)
{
    const QPointF d = (end - tip) / std::hypot(end.x() - tip.x(), end.y() - tip.y());
    const QPointF n(-d.y(), d.x());
    const qreal h = width / 2;
    const QPointF woodEnd = tip + d * 5.5, band = end - d * 4.5;
    k.shape(polygonPath({tip, woodEnd + n * h, woodEnd - n * h}), rgb(0xf1d3a4), rgb(0x8a6a3d), false);
    k.shape(polygonPath({tip, tip + d * 2.2 + n * h * 0.4, tip + d * 2.2 - n * h * 0.4}), rgb(0x3a3a3a),
            Qt::transparent, false);
    k.shape(polygonPath({woodEnd + n * h, band + n * h, band - n * h, woodEnd - n * h}), rgb(0xf6c430));
    // A lighter stripe runs along the body's centre line from the wood to the band.
    k.line(woodEnd, band, rgb(0xfbe08a), 1.2, Qt::FlatCap);
    k.shape(polygonPath({band + n * h, band + d * 1.8 + n * h, band + d * 1.8 - n * h, band - n * h}),
            rgb(0xb9c1cc), rgb(0x6c7584), false);
    k.shape(roundedPolygon({band + d * 1.8 + n * h, end + n * h, end - n * h, band + d * 1.8 - n * h}, 1.2),
            rgb(0xf39ab0));
}

void rename(Ink &k)
{
    recipeCard(k, QRectF(3.5, 1.5, 19, 26));
    // The pencil runs from the card's lower left up past its right edge (x 22.5), out to x 29.5.
    pencil(k, QPointF(12.5, 27.5), QPointF(29.5, 8.5), 5.5);
}

void attributes(Ink &k)
{
    recipeCard(k, QRectF(3.5, 1.5, 19, 26));
    // The gold star sits over the card's lower right, with a highlight on its upper left.
    k.shape(starPath(QPointF(23, 23.5), 8.5, 3.8), rgb(0xf8c02a), rgb(0xb57a00));
    k.shine(QRectF(20.5, 19.5, 3, 2.5), 150);
}

// Draws two identical arcs of 125° each, starting 180° apart (20° and 200°). They are therefore
// point-symmetric about (16,16), with two 55° gaps, and each ends in an arrowhead.
void update(Ink &k)
{
    const QPointF c(16, 16);
    const qreal r = 10;
    const QColor green = rgb(0x2f9e4b);
    auto arrow = [&](qreal startDeg) {
        QPainterPath arc;
        // arcMoveTo puts the current point at the arc's start. Without it, arcTo would first draw
        // a line from the path origin (0,0).
        arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startDeg);
        arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startDeg, 125);
        // Turning the arc into a 4.5-wide filled outline lets it be united with the head and
        // filled as a single shape.
        QPainterPath body = strokeOf(arc, 4.5, Qt::FlatCap);
        // arrow head at the end of the arc, pointing along the turn
        const qreal a = qDegreesToRadians(startDeg + 125);
        // Qt angles turn counter-clockwise while y points down, hence −sin. The first arrow ends
        // at 145°: tip = (16 − 8.19, 16 − 5.74) = (7.81, 10.26).
        const QPointF tip = c + QPointF(std::cos(a), -std::sin(a)) * r;
        const QPointF tangent(-std::sin(a), -std::cos(a));   // counter-clockwise on screen
        const QPointF radial(std::cos(a), -std::sin(a));
        // The head point lies 5.5 ahead along the tangent. The base is 10.4 wide (±5.2 radially)
        // and set 0.5 back so it overlaps the band's flat end, leaving no seam in the union.
        const QPointF head = tip + tangent * 5.5;
        body = body.united(polygonPath({tip + radial * 5.2 - tangent * 0.5, head, tip - radial * 5.2 - tangent * 0.5}));
        k.shape(body, green);
    };
    arrow(20);
    arrow(200);
}

// The dial is centred on (16, 17.5), the centre of its 19x19 rect; the slice, ticks and hand all
// use that point.
void timer(Ink &k)
{
    const QColor body = rgb(0xe9573c);
    k.roundRect(QRectF(13, 1.5, 6, 4.5), 1.2, rgb(0x4b4f58));
    k.shape(ellipsePath(QRectF(3, 4.5, 26, 26)), body);
    k.ellipse(QRectF(6.5, 8, 19, 19), rgb(0xffffff), rgb(0xa3402a), false);
    // time left, as a coloured slice of the dial
    QPainterPath left(QPointF(16, 17.5));
    // The line from the centre runs to 12 o'clock (90°), then the arc sweeps 110° clockwise to
    // −20°. closeSubpath returns to the centre, closing the slice.
    left.arcTo(QRectF(8.5, 10, 15, 15), 90, -110);
    left.closeSubpath();
    k.shape(left, rgb(0xf7a34a, 230), Qt::transparent, false);
    // Twelve ticks every 30° clockwise from 12 o'clock. Where i % 3 is 0 (12, 3, 6, 9) a tick
    // reaches in to 6.6 instead of 7.4, so the quarter marks are longer.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        const QPointF dir(std::sin(a), -std::cos(a));
        k.line(QPointF(16, 17.5) + dir * 8.3, QPointF(16, 17.5) + dir * (i % 3 ? 7.4 : 6.6), rgb(0x5d6470), 0.9,
               Qt::FlatCap);
    }
    // The hand points at −20°, where the slice ends. Its tip is at (16 + 5.83, 17.5 + 2.12) =
    // (21.83, 19.62).
    k.line(QPointF(16, 17.5), QPointF(16 + 6.2 * std::cos(qDegreesToRadians(-20.0)), 17.5 - 6.2 * std::sin(qDegreesToRadians(-20.0))),
           rgb(0x3b3f47), 1.4);
    k.dot(QPointF(16, 17.5), 1.5, rgb(0x3b3f47));
    k.shine(QRectF(7, 7, 6, 3), 120);
}

// The keys step 5.3 across and 4.2 down from (8.5, 13.5). The last key ends at x 23.3 and the
// bottom row at y 29.3, inside the body (right 26.5, bottom 30.5).
void calculator(Ink &k)
{
    k.roundRect(QRectF(5.5, 1.5, 21, 29), 3, rgb(0x4d5a6e));
    k.roundRect(QRectF(8.5, 4.5, 15, 6.5), 1, rgb(0xc5e6b5), rgb(0x2c3644), false);
    k.line(QPointF(15, 7.8), QPointF(21.5, 7.8), rgb(0x3f5a3a), 1.6, Qt::FlatCap);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Only the bottom-right key is the orange one.
            const bool equals = row == 3 && col == 2;
            k.roundRect(QRectF(8.5 + col * 5.3, 13.5 + row * 4.2, 4.2, 3.2), 0.8,
                        equals ? rgb(0xf28c30) : rgb(0xe8ecf1), equals ? rgb(0xa4520e) : rgb(0x2c3644));
        }
    }
}

void options(Ink &k)
{
    const QColor steel = rgb(0x7b8ea8);
    k.shape(gearPath(QPointF(16, 16), 14, 10.5, 8, 4.5), steel);
    // darker(120) divides the colour's brightness by 1.2, so the ring is a shade below the gear.
    k.stroke(ellipsePath(QRectF(9, 9, 14, 14)), steel.darker(120), 1.2);
    k.shine(QRectF(8, 6.5, 7, 3.5), 110);
}

}  // namespace

std::vector<Named> toolbarIcons()
{
    // Each name is paired with its picture. Note that "delete" is drawn by remove, "attr" by
    // attributes and "calc" by calculator.
    return {{"print", print},     {"preview", preview}, {"add", add},       {"delete", remove},
            {"rename", rename},   {"attr", attributes}, {"update", update}, {"timer", timer},
            {"calc", calculator}, {"options", options}};
}

}  // namespace art
