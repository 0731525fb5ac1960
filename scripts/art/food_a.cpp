// Recipe icons 00..16: dishes and savoury ingredients.
#include "pictures.h"

#include <QtMath>

namespace art {
namespace {

// Shared by riceBowl and curry, so the rice in the two dishes has the same fill and edge.
const QColor kRice = rgb(0xffffff);
const QColor kRiceEdge = rgb(0xa89e8c);
const QColor kWood = rgb(0xb97a3e);

// Draws one small grain ellipse at each point, each in its own save/translate/rotate frame. The
// angle comes from the position, int(37x + 11y) % 60 - 30, so neighbouring grains tilt differently
// without any randomness. For example, (11, 11) gives 528 % 60 = 48, so 18 degrees, and (16, 9.5)
// gives int(696.5) % 60 = 36, so 6 degrees. With the non-negative points passed here, the angle
// stays in -30..29.
void riceGrains(Ink &k, std::initializer_list<QPointF> at)
{
    for (const QPointF &c : at) {
        k.p.save();
        k.p.translate(c);
        k.p.rotate(int(c.x() * 37 + c.y() * 11) % 60 - 30);
        k.ellipse(QRectF(-1.3, -0.75, 2.6, 1.5), rgb(0xfbfaf6), rgb(0xd2cbbd), false);
        // Restoring for each grain stops the rotations from stacking, and it hands the painter
        // back with the caller's transform.
        k.p.restore();
    }
}

// Builds one S-shaped wisp as a cubic from the bottom (x, top + height) up to (x, top). It is
// pulled left by sway at two thirds of the height and right by sway at one third, so a negative
// sway mirrors the S. For example, steam(k, 11, 0.5, 6, 1.6) runs from (11, 6.5) through controls
// (9.4, 4.46) and (12.6, 2.48) to (11, 0.5).
void steam(Ink &k, qreal x, qreal top, qreal height, qreal sway)
{
    QPainterPath s(QPointF(x, top + height));
    s.cubicTo(x - sway, top + height * 0.66, x + sway, top + height * 0.33, x, top);
    k.stroke(s, rgb(0xb8c4cf), k.tiny() ? 2.0 : 1.6);
}

// Paints back to front: the rice mound first, then the foot and the bowl over it, so the bowl
// hides the lower part of the mound. The bowl pattern is then clipped to the bowl outline.
void riceBowl(Ink &k)
{
    // mound of rice, sinking into the bowl
    QPainterPath rice;
    // In Qt, y grows downward, so the smaller control y in the tiny branch raises the dome.
    const qreal dome = k.tiny() ? 1 : 6.5;   // taller at 16 px, or the rice vanishes
    rice.moveTo(5, 17);
    rice.cubicTo(4.5, dome, 27.5, dome, 27, 17);
    // The subpath closes with a straight base from (27, 17) back to (5, 17).
    rice.closeSubpath();
    k.shape(rice, kRice, kRiceEdge);
    if (k.big())
        riceGrains(k, {{11, 11}, {16, 9.5}, {20.5, 11.5}, {13.5, 14}, {24, 14.5}, {8, 14.5}});
    const QColor blue = rgb(0x3b68b5);
    // The foot is painted before the bowl so the bowl overlaps its upper part.
    k.roundRect(QRectF(11, 25.5, 10, 4), 1.5, blue.darker(115));
    const QPainterPath bowl = bowlPath(3, 29, 15.5, 27.5);
    k.shape(bowl, blue);
    // This clip keeps the dots and the band inside the bowl outline. It must be paired with the
    // unclip at the end.
    k.clipTo(bowl);
    if (k.big()) {
        // The five dots sit at x 6.5, 11.25, 16, 20.75 and 25.5 (steps of 4.75), centred on x 16.
        // The other branch uses three larger dots at 9, 16 and 23.
        for (int i = 0; i < 5; ++i)
            k.dot(QPointF(6.5 + i * 4.75, 19.5), 1.1, rgb(0xdfe9f8));
        k.line(QPointF(3, 23.5), QPointF(29, 23.5), rgb(0xdfe9f8), 0.9);
    } else {
        for (int i = 0; i < 3; ++i)
            k.dot(QPointF(9 + i * 7, 20), 1.4, rgb(0xdfe9f8));
    }
    k.unclip();
}

void bread(Ink &k)
{
    // The crust is a rounded rectangle joined with two overlapping ellipses that form the top
    // lobes. The crumb below repeats the same outline, inset by in, so a crust rim about in wide
    // is left around it.
    QPainterPath crust = roundRectPath(QRectF(6.5, 11, 19, 17.5), 2.5)
                             .united(ellipsePath(QRectF(3, 3.5, 15, 13)))
                             .united(ellipsePath(QRectF(14, 3.5, 15, 13)));
    k.shape(crust, rgb(0xc98437));
    const qreal in = k.tiny() ? 2.6 : 2.4;
    // With in = 2.4, the body spans x 8.9..23.1 and ends at y 26.1 instead of 28.5. The left lobe
    // moves to x 5.4..18.0, and the right lobe keeps x 14 but ends at 26.6; both lobes span y
    // 5.9..14.1. The rectangle's top is not inset because the lobes cover it.
    QPainterPath crumb = roundRectPath(QRectF(6.5 + in, 11, 19 - 2 * in, 17.5 - in), 1.5)
                             .united(ellipsePath(QRectF(3 + in, 3.5 + in, 15 - in, 13 - 2 * in)))
                             .united(ellipsePath(QRectF(14, 3.5 + in, 15 - in, 13 - 2 * in)));
    // The crumb is filled with a transparent edge, so no outline separates it from the crust.
    k.shape(crumb, rgb(0xfbe7bf), Qt::transparent, false);
    if (k.big()) {
        for (const QPointF c : {QPointF(11, 12), QPointF(19, 10), QPointF(15, 18), QPointF(20.5, 22), QPointF(11.5, 23.5)})
            k.dot(c, 0.7, rgb(0xe8c992));
    }
}

// Paints back to front: chopsticks, nori and the broth surface, then the hanging noodles, then the
// bowl over all their lower parts. Last come the rim band and the zigzag, clipped to the bowl.
void ramen(Ink &k)
{
    const QColor wood = rgb(0xc28a4c);
    // chopsticks lifting the noodles
    k.line(QPointF(29, 2.5), QPointF(13, 10.5), wood, k.tiny() ? 2 : 1.7);
    k.line(QPointF(30, 5.5), QPointF(14, 12), wood.darker(110), k.tiny() ? 2 : 1.7);
    // nori sheet standing at the back
    k.roundRect(QRectF(20.5, 7, 5.5, 9), 0.8, rgb(0x24402f));
    // broth seen through the rim
    k.ellipse(QRectF(3, 12.5, 26, 6), rgb(0xe7a54a), rgb(0x9a5b1f));
    // noodles hanging from the chopsticks
    const QColor noodle = rgb(0xf6d25a), noodleEdge = rgb(0xc59416);
    const int strands = k.tiny() ? 2 : 3;
    for (int i = 0; i < strands; ++i) {
        // The strand x positions are 12.5 and 16.5 in the tiny branch, and 12, 14.6 and 17.2
        // otherwise. Each strand hangs from (x + 1.5, 10.5) down to (x, 16.5).
        const qreal x = (k.tiny() ? 12.5 : 12) + i * (k.tiny() ? 4 : 2.6);
        QPainterPath n(QPointF(x + 1.5, 10.5));
        n.cubicTo(x - 1.5, 12.5, x + 2.5, 14, x, 16.5);
        // Each strand is stroked twice: wide in the edge colour, then narrower in the noodle
        // colour, which leaves a dark border on both sides.
        k.stroke(n, noodleEdge, k.tiny() ? 3.6 : 2.6);
        k.stroke(n, noodle, k.tiny() ? 1.6 : 1.2);
    }
    if (k.big()) {
        // naruto slice
        k.ellipse(QRectF(5, 13.5, 5.5, 3), rgb(0xffffff), rgb(0xb7a9a0), false);
        QPainterPath sw(QPointF(7.7, 15));
        // An open 300-degree arc starting at angle 0, leaving a gap in the swirl.
        sw.arcTo(QRectF(6.4, 14.1, 2.6, 1.8), 0, 300);
        k.stroke(sw, rgb(0xe8648a), 0.6);
    }
    const QPainterPath bowl = bowlPath(3, 29, 16, 28);
    // The foot is painted before the bowl, as in riceBowl, so the bowl overlaps it.
    k.roundRect(QRectF(11, 26, 10, 4), 1.5, rgb(0xb33624));
    k.shape(bowl, rgb(0xd9432f));
    k.clipTo(bowl);
    k.line(QPointF(3, 19), QPointF(29, 19), rgb(0xfff3e6), k.tiny() ? 1.6 : 1.1);
    if (k.big()) {
        QPainterPath zig(QPointF(6, 23));
        // Starting from (6, 23), each step moves 2 to the right, going up to y 21.5 on even i and
        // back to 23 on odd i. It ends at (26, 23) after ten segments.
        for (int i = 0; i < 10; ++i)
            zig.lineTo(6 + (i + 1) * 2, (i % 2) ? 23 : 21.5);
        k.stroke(zig, rgb(0xfff3e6), 0.8);
    }
    k.unclip();
}

void pasta(Ink &k)
{
    // The plate rim and its inner well come first; the mound, strands, sauce and basil are each
    // painted over what came before.
    k.ellipse(QRectF(1.5, 13.5, 29, 15.5), rgb(0xffffff), rgb(0x9eaab8));
    k.ellipse(QRectF(5, 15.5, 22, 11.5), rgb(0xeef3f8), rgb(0xc9d3de), false);
    QPainterPath mound;
    mound.moveTo(6, 22.5);
    mound.cubicTo(6, 9, 26, 9, 26, 22.5);
    // The top is one cubic arch from (6, 22.5) to (26, 22.5). This return cubic sags to control y
    // 25, so the base curves downward.
    mound.cubicTo(20, 25, 12, 25, 6, 22.5);
    k.shape(mound, rgb(0xf3c452), rgb(0xb88a1e));
    const QColor strand = rgb(0xd59d2a);
    if (k.big()) {
        // The four strands start at x 8, 12.5, 17 and 21.5 on the base and curve up to x 11, 14.5,
        // 18 and 21.5 at y 12. The sauce painted afterwards covers part of them.
        for (int i = 0; i < 4; ++i) {
            QPainterPath s(QPointF(8 + i * 4.5, 22.5));
            s.cubicTo(6 + i * 4.5, 17, 13 + i * 3, 15, 11 + i * 3.5, 12);
            k.stroke(s, strand, 0.8);
        }
    } else {
        k.line(QPointF(9, 21), QPointF(12, 16), strand, 1.5);
        k.line(QPointF(22.5, 21), QPointF(20.5, 16.5), strand, 1.5);
    }
    // tomato sauce with a basil leaf
    const QPainterPath sauce = wobblyCircle(QPointF(16, 14), k.tiny() ? 5.5 : 5, 0.7, 6, 0.3);
    k.shape(sauce, rgb(0xd8392b));
    if (k.big()) {
        k.dot(QPointF(14, 13), 0.9, rgb(0x9c2a1f));
        k.dot(QPointF(17.5, 15.5), 0.9, rgb(0x9c2a1f));
        // The leaf is drawn in a frame moved to (18, 10.5) and turned -30 degrees. The restore
        // returns the painter to the caller's transform.
        k.p.save();
        k.p.translate(18, 10.5);
        k.p.rotate(-30);
        k.ellipse(QRectF(-2.2, -1.1, 4.4, 2.2), rgb(0x4aa544));
        k.p.restore();
    }
}

void curry(Ink &k)
{
    // The plate and its well come first, then the rice on the left, then the sauce, which overlaps
    // the rice's right side.
    k.ellipse(QRectF(1, 7, 30, 21), rgb(0xffffff), rgb(0x9eaab8));
    k.ellipse(QRectF(4, 9.5, 24, 16), rgb(0xf2f5f9), rgb(0xd1d9e2), false);
    // rice on the left
    QPainterPath rice = wobblyCircle(QPointF(11, 17.5), 6.5, 0.5, 9, 0);
    k.shape(rice, kRice, kRiceEdge);
    if (k.big())
        riceGrains(k, {{8.5, 15}, {11.5, 13.5}, {9, 19.5}, {12, 21.5}});
    // curry poured beside it
    QPainterPath sauce;
    sauce.moveTo(15, 10.8);
    sauce.cubicTo(22, 9.5, 28, 13, 27.5, 18);
    sauce.cubicTo(27, 23, 20, 25.5, 14.5, 24.2);
    // This last cubic runs from (14.5, 24.2) back to (15, 10.8) with both controls at x 17.5. The
    // sauce's left edge therefore bows right to about x 16.8 midway, cutting into the rice disc
    // centred at x 11.
    sauce.cubicTo(17.5, 21, 17.5, 14, 15, 10.8);
    k.shape(sauce, rgb(0xb8702b));
    // The big branch draws three vegetable chunks; the other draws a single larger chunk.
    if (k.big()) {
        k.roundRect(QRectF(19, 13, 4, 3.5), 1, rgb(0xf08a2c));
        k.roundRect(QRectF(22.5, 18.5, 3.5, 3.5), 1, rgb(0xf2d27a));
        k.roundRect(QRectF(17.5, 19.5, 3.5, 3), 1, rgb(0x7a4425));
    } else {
        k.roundRect(QRectF(20, 14, 4, 4), 1, rgb(0xf08a2c));
    }
}

void steak(Ink &k)
{
    // The board ellipse sits 3.5 lower than the iron plate painted over it, so only its lower part
    // shows, below y 25.5.
    k.ellipse(QRectF(1.5, 12, 29, 17), rgb(0xa9703b));
    k.ellipse(QRectF(3, 8.5, 26, 17), rgb(0x3d3e46));
    QPainterPath meat;
    meat.moveTo(7, 13);
    meat.cubicTo(11, 9.5, 22, 9.5, 25, 13.5);
    meat.cubicTo(27.5, 17, 24.5, 22.5, 19, 22.5);
    meat.cubicTo(13, 23, 5.5, 22, 5.5, 17.5);
    meat.cubicTo(5.5, 15.5, 6, 14, 7, 13);
    k.shape(meat, rgb(0xa9532c), rgb(0x5b2814));
    // The grill marks are longer than the meat, so the clip cuts them off at its outline.
    k.clipTo(meat);
    const QColor mark = rgb(0x5b2814);
    const int n = k.tiny() ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        // Each mark runs from (x, 22) up to (x + 5, 11). The tiny branch places marks at x 11 and
        // 19; the big branch at 9, 13.5, 18 and 22.5.
        const qreal x = k.tiny() ? 11 + i * 8 : 9 + i * 4.5;
        k.line(QPointF(x, 22), QPointF(x + 5, 11), mark, k.tiny() ? 2 : 1.3);
    }
    k.unclip();
    // The butter and the garnish come after unclip, so they are not limited to the meat outline.
    if (k.big()) {
        k.roundRect(QRectF(13.5, 13, 5, 3.5), 1, rgb(0xffe27a), rgb(0xc9a227));
        k.ellipse(QRectF(22.5, 17.5, 5, 4.5), rgb(0x3f9d3c));
    }
}

void chickenLeg(Ink &k)
{
    const QColor bone = rgb(0xfbf5e6);
    // The bone is a capsule from (16, 16) to (24.5, 24.5) plus two knob ellipses at its lower end.
    // It is painted first so the meat covers its upper end.
    QPainterPath b = capsule(QPointF(16, 16), QPointF(24.5, 24.5), 4.2)
                         .united(ellipsePath(QRectF(24.2, 21, 5.8, 5.8)))
                         .united(ellipsePath(QRectF(21, 24.2, 5.8, 5.8)));
    k.shape(b, bone, rgb(0x9c8b70));
    // The meat and its dots use a frame moved to (12.5, 12.5) and turned -45 degrees, with local x
    // running from -11 to 9.5. The restore must come after the dots and before shine, which uses
    // icon coordinates.
    k.p.save();
    k.p.translate(12.5, 12.5);
    k.p.rotate(-45);
    QPainterPath meat;
    meat.moveTo(-11, 0);
    meat.cubicTo(-11, -9, 5, -9.5, 8, -3.5);
    meat.cubicTo(9.5, -1, 9.5, 1, 8, 3.5);
    meat.cubicTo(5, 9.5, -11, 9, -11, 0);
    k.shape(meat, rgb(0xd5862f));
    if (k.big()) {
        k.dot(QPointF(-4, 3), 0.8, rgb(0xa8601b));
        k.dot(QPointF(1, 4.5), 0.8, rgb(0xa8601b));
        k.dot(QPointF(3, -1), 0.7, rgb(0xa8601b));
    }
    k.p.restore();
    k.shine(QRectF(6, 5.5, 6, 3.5));
}

void fish(Ink &k)
{
    QPainterPath body;
    body.moveTo(2.5, 16.5);
    body.cubicTo(6, 9, 16.5, 8.5, 23.5, 14.5);
    body.lineTo(29.5, 9.5);
    body.cubicTo(28, 13.5, 28, 19.5, 29.5, 23.5);
    body.lineTo(23.5, 18.5);
    body.cubicTo(16.5, 24.5, 6, 24, 2.5, 16.5);
    body.closeSubpath();
    const QColor blue = rgb(0x4f86c9);
    // dorsal fin behind the body
    k.shape(polygonPath({{11, 11}, {15, 7}, {19.5, 8.5}, {19, 12}}), blue.darker(115));
    k.shape(body, blue);
    k.clipTo(body);
    // The belly is clipped to the body. Its flat fill reaches the body's lower edge, so the
    // outline is stroked again after unclip.
    k.flat(ellipsePath(QRectF(3, 17.5, 22, 10)), rgb(0xd8e7f6));
    k.unclip();
    k.stroke(body, edgeOf(blue), k.lw);
    if (k.big()) {
        QPainterPath gill(QPointF(10, 12));
        gill.quadTo(12, 16.5, 10, 21);
        k.stroke(gill, edgeOf(blue), 0.9);
        // The big branch draws a ringed eye with a small pupil; the other draws a larger eye
        // without an edge and a bigger pupil.
        k.ellipse(QRectF(4.5, 12, 4, 4), rgb(0xffffff), rgb(0x2c3e55), false);
        k.dot(QPointF(6.7, 14), 1.1, rgb(0x1b2533));
    } else {
        k.ellipse(QRectF(4.5, 11.5, 5, 5), rgb(0xffffff), Qt::transparent, false);
        k.dot(QPointF(7.2, 14), 1.3, rgb(0x1b2533));
    }
}

void friedShrimp(Ink &k)
{
    const QColor tail = rgb(0xe8472f);
    QPainterPath fan;
    fan.moveTo(19, 11);
    fan.lineTo(21, 3.5);
    fan.quadTo(25, 0.5, 28.5, 2.5);
    fan.lineTo(26.5, 5.5);
    fan.lineTo(30.5, 5);
    fan.quadTo(31.5, 9, 28.5, 11.5);
    fan.lineTo(21, 13);
    fan.closeSubpath();
    // The tail fan goes first; the body's upper end, near (21, 12), is painted over its base.
    k.shape(fan, tail);
    if (k.big()) {
        k.line(QPointF(21.5, 10.5), QPointF(23.5, 3.5), tail.darker(135), 0.8);
        k.line(QPointF(22, 11), QPointF(29.5, 8), tail.darker(135), 0.8);
    }
    QPainterPath spine(QPointF(7, 26));
    spine.quadTo(17, 24, 21, 12);
    // The body comes from strokeOf along the quadratic spine from (7, 26) to (21, 12), with width
    // 10.5 (10 in the tiny branch). The result is both filled and used as the clip for the crumbs.
    const QPainterPath body = strokeOf(spine, k.tiny() ? 10 : 10.5);
    k.shape(body, rgb(0xe2a646));
    k.clipTo(body);
    if (k.big()) {
        static const QPointF crumbs[] = {{6, 24}, {9, 27.5}, {9.5, 21.5}, {12.5, 24.5}, {13, 19.5}, {16, 22},
                                         {16, 16}, {19, 18.5}, {18.5, 12.5}, {21.5, 14.5}, {12, 29}, {4.5, 27.5},
                                         {21, 20}, {15.5, 27}};
        // The running index alternates the crumb colours: even positions are light and odd
        // positions dark, across all 14 points.
        int i = 0;
        for (const QPointF &c : crumbs)
            k.dot(c, 0.85, (i++ % 2) ? rgb(0xb97a22) : rgb(0xf8d27c));
    } else {
        k.line(QPointF(8, 22), QPointF(11, 25.5), rgb(0xb97a22), 1.6);
        k.line(QPointF(14.5, 16.5), QPointF(18, 19.5), rgb(0xb97a22), 1.6);
    }
    k.unclip();
}

void egg(Ink &k)
{
    // Four cubics mirrored about x 16 run from the narrow top at (16, 3) around to (16, 29),
    // reaching x 5.5 and 26.5 at y 19.
    QPainterPath e;
    e.moveTo(16, 3);
    e.cubicTo(22.5, 3, 26.5, 13.5, 26.5, 19);
    e.cubicTo(26.5, 25, 21.5, 29, 16, 29);
    e.cubicTo(10.5, 29, 5.5, 25, 5.5, 19);
    e.cubicTo(5.5, 13.5, 9.5, 3, 16, 3);
    k.shape(e, rgb(0xf2d2a6));
    k.shine(QRectF(9.5, 8, 4.5, 7), 170);
}

void friedEgg(Ink &k)
{
    // The yolk is 12 across and centred at (16.5, 15.5), slightly above and right of the white's
    // centre at (16, 16.5).
    k.shape(wobblyCircle(QPointF(16, 16.5), 13, 1.4, 5, 0.6), rgb(0xffffff), rgb(0xa99f90));
    k.ellipse(QRectF(10.5, 9.5, 12, 12), rgb(0xf8b429), rgb(0xc27d0d));
    k.shine(QRectF(13, 11.5, 4, 3), 200);
}

void salad(Ink &k)
{
    // Index 3 is used only for the extra leaf in the big branch.
    const QColor greens[] = {rgb(0x3f9a3d), rgb(0x6cc04a), rgb(0x54ad41), rgb(0x8bd05a)};
    k.shape(wobblyCircle(QPointF(9, 15), 5.5, 0.6, 7, 0), greens[0]);
    k.shape(wobblyCircle(QPointF(22.5, 14.5), 5.5, 0.6, 7, 1), greens[2]);
    // The middle cluster is painted after the left and right ones, so it overlaps both, and the
    // tomato goes on top of it.
    k.shape(wobblyCircle(QPointF(15.5, 11.5), 6, 0.6, 7, 2), greens[1]);
    // tomato slice and a bit of egg
    k.ellipse(QRectF(17, 12, 6.5, 6.5), rgb(0xe23e2d));
    if (k.big()) {
        k.ellipse(QRectF(18.5, 13.5, 3.5, 3.5), rgb(0xf6806b), Qt::transparent, false);
        k.ellipse(QRectF(8, 11.5, 5, 4), rgb(0xffd85c), rgb(0xc79a14));
        k.shape(wobblyCircle(QPointF(26, 17), 3, 0.4, 6, 0), greens[3]);
    }
    // The bowl is painted after the greens and covers their lower halves; the foot goes under the
    // bowl as in the other bowls.
    const QPainterPath bowl = bowlPath(3, 29, 17, 28.5);
    k.roundRect(QRectF(11, 26.5, 10, 3.5), 1.5, rgb(0xa56a33));
    k.shape(bowl, rgb(0xcf9150));
    if (k.big()) {
        k.clipTo(bowl);
        // Three quadratics from x 4 to x 28, each sagging 2 units in the middle, at y 20, 22.6 and
        // 25.2. The clip keeps them inside the bowl outline.
        for (int i = 0; i < 3; ++i) {
            QPainterPath g(QPointF(4, 20 + i * 2.6));
            g.quadTo(16, 22 + i * 2.6, 28, 20 + i * 2.6);
            k.stroke(g, rgb(0xb57639), 0.7);
        }
        k.unclip();
    }
}

void tomato(Ink &k)
{
    QPainterPath body;
    // The outline starts and ends at (16, 8.5), with controls rising to y 6.5 on each side, which
    // leaves a dip at the top where the calyx star sits.
    body.moveTo(16, 8.5);
    body.cubicTo(22, 6.5, 29.5, 10, 29.5, 18);
    body.cubicTo(29.5, 25.5, 23, 29, 16, 29);
    body.cubicTo(9, 29, 2.5, 25.5, 2.5, 18);
    body.cubicTo(2.5, 10, 10, 6.5, 16, 8.5);
    k.shape(body, rgb(0xe63b2a));
    k.shine(QRectF(6.5, 12, 5, 4.5), 150);
    k.shape(starPath(QPointF(16, 9.5), k.tiny() ? 8 : 7, 2.6), rgb(0x3e9b39));
    k.line(QPointF(16, 9), QPointF(17.5, 3.5), rgb(0x3e9b39).darker(115), k.tiny() ? 2 : 1.8);
}

void carrot(Ink &k)
{
    const QColor leaf = rgb(0x48a83e);
    // Each leaf is drawn about the pivot (9, 9), turned -135 + a, so at -195, -150 and -105
    // degrees. Because the ellipse starts at local x 0, each leaf reaches 8.5 outward from the
    // pivot. The body painted afterwards covers the leaf bases.
    for (qreal a : {-60.0, -15.0, 30.0}) {
        k.p.save();
        k.p.translate(9, 9);
        k.p.rotate(-135 + a);
        k.ellipse(QRectF(0, -2.3, 8.5, 4.6), leaf);
        k.p.restore();
    }
    QPainterPath body;
    body.moveTo(14.5, 6);
    body.cubicTo(20, 11, 25, 19, 28.5, 28.5);
    body.cubicTo(19, 25, 11, 20, 6, 14.5);
    body.cubicTo(5, 11, 11, 5, 14.5, 6);
    k.shape(body, rgb(0xf28a22));
    if (k.big()) {
        const QColor ridge = rgb(0xc8650f);
        k.line(QPointF(13, 14), QPointF(15.5, 12.5), ridge, 0.9);
        k.line(QPointF(17, 19.5), QPointF(19.5, 17.5), ridge, 0.9);
        k.line(QPointF(21.5, 23.5), QPointF(23, 22), ridge, 0.9);
    }
}

void onion(Ink &k)
{
    QPainterPath o;
    o.moveTo(16, 4.5);
    o.cubicTo(17, 9.5, 27.5, 12, 27.5, 20);
    o.cubicTo(27.5, 26, 22, 29, 16, 29);
    o.cubicTo(10, 29, 4.5, 26, 4.5, 20);
    o.cubicTo(4.5, 12, 15, 9.5, 16, 4.5);
    const QColor skin = rgb(0xdc9f55);
    // The sprout and the three roots (from (16, 28.5) to x 13.5, 16 and 18.5 at y 31) come before
    // the body, so it hides their inner ends.
    k.line(QPointF(16, 5), QPointF(15, 1.5), skin.darker(140), k.tiny() ? 2 : 1.4);
    for (qreal x : {13.5, 16.0, 18.5})
        k.line(QPointF(16, 28.5), QPointF(x, 31), skin.darker(150), 0.8);
    k.shape(o, skin);
    k.clipTo(o);
    const QColor line = skin.darker(135);
    const qreal w = k.tiny() ? 1.6 : 0.9;
    const std::vector<qreal> offsets = k.tiny() ? std::vector<qreal>{-5.5, 5.5}
                                                : std::vector<qreal>{-7, -3, 3, 7};
    // Each layer line leaves (16, 6) and bows out with both controls at 16 + 1.4 dx, ending at 16
    // + 0.4 dx on the base. For example, dx = 7 gives controls at x 25.8 and an end at 18.8. The
    // tiny branch uses two thicker lines at dx -5.5 and 5.5.
    for (qreal dx : offsets) {
        QPainterPath l(QPointF(16, 6));
        l.cubicTo(16 + dx * 1.4, 12, 16 + dx * 1.4, 22, 16 + dx * 0.4, 29);
        k.stroke(l, line, w);
    }
    k.unclip();
    k.shine(QRectF(8, 15, 3.5, 5.5), 120);
}

void mushroom(Ink &k)
{
    // The stem and gill ellipse come first; the cap is painted over their tops.
    k.roundRect(QRectF(12.5, 15, 7, 14), 3, rgb(0xf1e6cc));
    k.ellipse(QRectF(4.5, 13.5, 23, 6), rgb(0xdcc8a2));
    QPainterPath cap;
    cap.moveTo(2.5, 17);
    cap.cubicTo(2.5, 4, 29.5, 4, 29.5, 17);
    // The cap's lower edge bows up to about y 15.1 in the middle, so the gill ellipse (y
    // 13.5..19.5) shows below it.
    cap.cubicTo(22, 14.5, 10, 14.5, 2.5, 17);
    k.shape(cap, rgb(0x8f5531));
    const QColor crack = rgb(0xe9d2ae);
    // The big branch draws five thin cracks; the other draws two thicker ones.
    if (k.big()) {
        k.line(QPointF(12, 9), QPointF(14.5, 11), crack, 1);
        k.line(QPointF(20, 8.5), QPointF(18, 11.5), crack, 1);
        k.line(QPointF(16, 7), QPointF(16, 9.5), crack, 1);
        k.line(QPointF(8, 13), QPointF(10, 12), crack, 1);
        k.line(QPointF(24, 13), QPointF(22, 12), crack, 1);
    } else {
        k.line(QPointF(11, 10), QPointF(14, 12), crack, 1.6);
        k.line(QPointF(21, 10), QPointF(18, 12), crack, 1.6);
    }
}

void soupPot(Ink &k)
{
    // The steam is drawn only in the big branch. The handles follow and are painted before the
    // body, so the body covers their inner ends.
    if (k.big()) {
        steam(k, 11, 0.5, 6, 1.6);
        steam(k, 16, 0, 5.5, -1.6);
        steam(k, 21, 0.5, 6, 1.6);
    }
    const QColor pot = rgb(0x2f9d93), dark = rgb(0x3a474e);
    k.roundRect(QRectF(1, 16.5, 5, 4), 1.5, dark);
    k.roundRect(QRectF(26, 16.5, 5, 4), 1.5, dark);
    QPainterPath body;
    body.moveTo(4.5, 14.5);
    body.lineTo(27.5, 14.5);
    body.lineTo(27.5, 25.5);
    body.quadTo(27.5, 29.5, 23.5, 29.5);
    body.lineTo(8.5, 29.5);
    body.quadTo(4.5, 29.5, 4.5, 25.5);
    body.closeSubpath();
    k.shape(body, pot);
    k.line(QPointF(5, 18), QPointF(27, 18), pot.lighter(135), k.tiny() ? 1.6 : 1);
    QPainterPath lid;
    lid.moveTo(3, 15);
    // The lid runs from x 3 to 29, wider than the body's 4.5..27.5, so it overhangs on both sides.
    lid.cubicTo(5, 8.5, 27, 8.5, 29, 15);
    lid.closeSubpath();
    k.shape(lid, pot.lighter(112));
    k.roundRect(QRectF(13, 6.5, 6, 3.5), 1.2, dark);
    k.shine(QRectF(8, 11, 6, 2), 110);
}

}  // namespace

// The position in this list is the icon number, 0..16 as the header says. recipeIcons appends the
// second half after these, so inserting or reordering an entry shifts every later number.
std::vector<SquareFn> recipeIconsFirstHalf()
{
    return {riceBowl, bread, ramen, pasta, curry, steak, chickenLeg, fish, friedShrimp,
            egg, friedEgg, salad, tomato, carrot, onion, mushroom, soupPot};
}

}  // namespace art
