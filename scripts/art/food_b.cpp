// Recipe icons 17..32: cookware, sweets, fruit, drinks and Japanese staples.
#include "pictures.h"

#include <QtMath>

namespace art {
namespace {

QPointF lerp(QPointF a, QPointF b, qreal t)
{
    return a + (b - a) * t;
}

// Uses the same S-curve as steam in food_a.cpp: the controls are offset by -sway at two thirds of
// the height and +sway at one third. For example, wisp(k, 12.5, 1.5, 6.5, 1.7) runs from (12.5, 8)
// up to (12.5, 1.5).
void wisp(Ink &k, qreal x, qreal top, qreal height, qreal sway)
{
    QPainterPath s(QPointF(x, top + height));
    s.cubicTo(x - sway, top + height * 0.66, x + sway, top + height * 0.33, x, top);
    k.stroke(s, rgb(0xb8c4cf), k.tiny() ? 2.0 : 1.6);
}

void fryingPan(Ink &k)
{
    const QColor iron = rgb(0x3b3d45);
    // The handle goes first so the pan covers its inner end. The darker ellipse, 2.5 lower than
    // the top one (y 10.5..26 against 8..23), then shows below it as the pan's wall.
    k.shape(capsule(QPointF(22, 19), QPointF(30, 26.5), 4), rgb(0x9d6235));
    k.roundRect(QRectF(20.5, 16.5, 4.5, 4), 1, iron.darker(110));
    k.ellipse(QRectF(1.5, 10.5, 23, 15.5), iron.darker(125), rgb(0x15161a));
    k.ellipse(QRectF(1.5, 8, 23, 15), iron, rgb(0x15161a));
    k.ellipse(QRectF(4, 10, 18, 11), rgb(0x5a5d68), Qt::transparent, false);
    QPainterPath gloss(QPointF(7, 17.5));
    gloss.quadTo(7.5, 12.5, 13, 12);
    k.stroke(gloss, rgb(0xaab0bd), k.tiny() ? 1.8 : 1.2);
    if (k.big())
        k.dot(QPointF(17.5, 17.5), 0.9, rgb(0x8a8f9c));
}

void cakeSlice(Ink &k)
{
    // long cut side facing us, thin at the tip, and the creamy top
    const QPointF T(2.5, 18), Q(28.5, 12.5), Tb(2.5, 27), Qb(28.5, 27.5), P(22, 8.5);
    // Returns the strip of the face between fractions f0 and f1 down the face, measured separately
    // on the left and right edges so the strip follows the slanted top. For example, band(0, 0.16)
    // has its left edge from y 18 to 19.44 and its right edge from y 12.5 to 14.9.
    auto band = [&](qreal f0, qreal f1) {
        return polygonPath({lerp(T, Tb, f0), lerp(Q, Qb, f0), lerp(Q, Qb, f1), lerp(T, Tb, f1)});
    };
    const QPainterPath side = polygonPath({T, Q, Qb, Tb});
    k.shape(polygonPath({T, P, Q}), rgb(0xffffff), rgb(0xb5a79a));
    k.shape(side, rgb(0xf7d27a), rgb(0xb8862c), false);
    k.flat(band(0, 0.16), rgb(0xffffff));
    k.flat(band(0.45, 0.62), rgb(0xfffaf0));
    if (k.big()) {
        // The berries sit 0.535 of the way down, inside the cream band from 0.45 to 0.62, at t =
        // 0.2, 0.42, 0.64 and 0.86 from left to right. Their radius of 1.2 + 0.6t grows from 1.32
        // to about 1.72 toward the taller side.
        for (int i = 0; i < 4; ++i) {
            const qreal t = 0.2 + i * 0.22;
            const QPointF c = lerp(lerp(T, Tb, 0.535), lerp(Q, Qb, 0.535), t);
            k.dot(c, 1.2 + t * 0.6, rgb(0xe5413f));
        }
    } else {
        // The tiny branch replaces the berries with a thin red strip from 0.5 to 0.58.
        k.flat(band(0.5, 0.58), rgb(0xe5413f));
    }
    // The flat bands are painted over the face's edge, so its outline is stroked again.
    k.stroke(side, rgb(0xb8862c), k.lw);
    // strawberry on top
    QPainterPath berry;
    berry.moveTo(23, 5);
    berry.cubicTo(26.5, 4.5, 27.5, 8, 25.5, 10.5);
    berry.cubicTo(24.5, 11.8, 21.5, 11.8, 20.5, 10.5);
    berry.cubicTo(18.5, 8, 19.5, 4.5, 23, 5);
    k.shape(berry, rgb(0xe23340));
    k.shape(starPath(QPointF(23, 5), 2.6, 1.0), rgb(0x3e9b39));
}

void pudding(Ink &k)
{
    k.ellipse(QRectF(2.5, 23, 27, 7), rgb(0xffffff), rgb(0x9eaab8));
    QPainterPath body;
    body.moveTo(10, 10);
    body.lineTo(22, 10);
    body.cubicTo(23.5, 16, 25, 21, 26, 24.5);
    body.quadTo(26, 26.5, 24, 26.5);
    body.lineTo(8, 26.5);
    body.quadTo(6, 26.5, 6, 24.5);
    body.cubicTo(7, 21, 8.5, 16, 10, 10);
    body.closeSubpath();
    k.shape(body, rgb(0xf7cf5e));
    QPainterPath caramel;
    caramel.moveTo(10, 10);
    caramel.cubicTo(10, 7, 22, 7, 22, 10);
    // After the domed top, the outline drops to (22.6, 12.8) and returns left through four
    // quadratic scallops that form drips, ending at (9.4, 12.6); closeSubpath then goes back to
    // (10, 10).
    caramel.lineTo(22.6, 12.8);
    caramel.quadTo(21.5, 15.5, 20.3, 13);
    caramel.quadTo(18.5, 12, 16.5, 13.6);
    caramel.quadTo(15, 16.5, 13.6, 13.3);
    caramel.quadTo(11.5, 12, 9.4, 12.6);
    caramel.closeSubpath();
    k.shape(caramel, rgb(0x8e4c1d));
    k.shine(QRectF(9, 16, 2.5, 6), 130);
    if (k.big()) {
        k.line(QPointF(16.5, 6.5), QPointF(18.5, 2), rgb(0x4f8a2c), 0.9);
        k.ellipse(QRectF(14, 4.5, 5, 5), rgb(0xd8283a));
    }
}

void iceCream(Ink &k)
{
    QPainterPath cone = polygonPath({{9.5, 17}, {22.5, 17}, {16, 30.5}});
    k.shape(cone, rgb(0xdda35c));
    k.clipTo(cone);
    const QColor hatch = rgb(0xb07733);
    const qreal w = k.tiny() ? 1.4 : 0.8;
    // Six pairs of diagonals, 4.5 apart. For example, i = 0 gives (9, 17) to (16, 31) and (23, 17)
    // to (16, 31). The outer lines run past the cone and are trimmed by the clip.
    for (int i = -2; i < 4; ++i) {
        k.line(QPointF(9 + i * 4.5, 17), QPointF(16 + i * 4.5, 31), hatch, w);
        k.line(QPointF(23 - i * 4.5, 17), QPointF(16 - i * 4.5, 31), hatch, w);
    }
    k.unclip();
    // The hatch covers the cone's outline, so it is stroked again with the edge derived from the
    // cone colour.
    k.stroke(cone, edgeOf(rgb(0xdda35c)), k.lw);
    QPainterPath vanilla;
    vanilla.moveTo(8, 17.5);
    vanilla.cubicTo(7, 10, 25, 10, 24, 17.5);
    vanilla.quadTo(22, 19.5, 20, 17.8);
    vanilla.quadTo(18, 20.5, 16, 18);
    vanilla.quadTo(14, 20.5, 12, 17.8);
    vanilla.quadTo(10, 19.5, 8, 17.5);
    k.shape(vanilla, rgb(0xfdf0cf), rgb(0xb8a06a));
    // The pink scoop is painted last so it sits on top of the vanilla scoop's crown.
    k.shape(wobblyCircle(QPointF(16, 8.5), 6.5, 0.35, 8, 0), rgb(0xf494b1));
    k.shine(QRectF(11.5, 4.5, 3.5, 3), 170);
}

void cookie(Ink &k)
{
    // The bite is made by subtracting an ellipse spanning x 22.5..33.5 and y -0.5..10.5 from the
    // top right of the wobbly disc.
    QPainterPath c = wobblyCircle(QPointF(15.5, 16.5), 13, 0.6, 11, 0)
                         .subtracted(ellipsePath(QRectF(22.5, -0.5, 11, 11)));
    k.shape(c, rgb(0xd8a05a));
    const QColor chip = rgb(0x5a3420);
    const qreal r = k.tiny() ? 1.7 : 1.5;
    const std::vector<QPointF> chips = k.tiny()
        ? std::vector<QPointF>{{10, 12}, {19, 17}, {11, 21.5}, {18, 25}}
        : std::vector<QPointF>{{9.5, 11}, {16, 9}, {20, 16.5}, {12, 17}, {8.5, 22}, {15.5, 23.5},
                               {22, 23}, {25, 14.5}};
    // Each chip is a rounded rectangle centred on its point, 2r wide, 1.6r tall, with corner
    // radius 0.7r. For example, r = 1.5 gives 3 by 2.4 with radius 1.05. The tiny branch uses four
    // chips with r = 1.7; the other uses eight.
    for (const QPointF &pt : chips)
        k.shape(roundRectPath(QRectF(pt.x() - r, pt.y() - r * 0.8, r * 2, r * 1.6), r * 0.7), chip,
                Qt::transparent, false);
}

void apple(Ink &k)
{
    // The stem and leaf go first so the body covers the stem's base. The leaf uses a frame moved
    // to (19.5, 6.5) and turned -25 degrees.
    k.line(QPointF(16, 9.5), QPointF(17.5, 3), rgb(0x7a4a26), k.tiny() ? 2 : 1.7);
    k.p.save();
    k.p.translate(19.5, 6.5);
    k.p.rotate(-25);
    k.ellipse(QRectF(0, -2.2, 8, 4.4), rgb(0x4caa3f));
    k.p.restore();
    QPainterPath a;
    a.moveTo(16, 9.5);
    a.cubicTo(19.5, 6.5, 28.5, 7, 28.5, 16.5);
    a.cubicTo(28.5, 24.5, 22.5, 30, 19, 29.5);
    // The base has a slight dip between (19, 29.5) and (13, 29.5), with controls raised to y 29.2,
    // matching the dip at the top.
    a.cubicTo(17.5, 29.2, 14.5, 29.2, 13, 29.5);
    a.cubicTo(9.5, 30, 3.5, 24.5, 3.5, 16.5);
    a.cubicTo(3.5, 7, 12.5, 6.5, 16, 9.5);
    k.shape(a, rgb(0xd92f2b));
    k.shine(QRectF(7, 12, 4, 6), 150);
}

void strawberry(Ink &k)
{
    QPainterPath s;
    s.moveTo(16, 8);
    s.cubicTo(21.5, 6.5, 28.5, 8.5, 28, 14.5);
    s.cubicTo(27.5, 21, 20.5, 29, 16, 30);
    s.cubicTo(11.5, 29, 4.5, 21, 4, 14.5);
    s.cubicTo(3.5, 8.5, 10.5, 6.5, 16, 8);
    k.shape(s, rgb(0xe7303f));
    const QColor seed = rgb(0xffe28a);
    const std::vector<QPointF> seeds = k.tiny()
        ? std::vector<QPointF>{{10, 15}, {17, 14}, {24, 15}, {13.5, 21}, {20.5, 21}, {16.5, 26}}
        : std::vector<QPointF>{{9, 14}, {14, 13}, {19, 13}, {24, 14}, {11.5, 18.5}, {16.5, 18},
                               {21.5, 18.5}, {14, 23}, {19, 23}, {16.5, 27}, {7, 18.5}, {25.5, 18.5}};
    // The tiny set has 6 seeds of radius 1.1; the other has 12 of radius 0.75.
    for (const QPointF &c : seeds)
        k.dot(c, k.tiny() ? 1.1 : 0.75, seed);
    // The leaves and stem come after the seeds, so they cover any seed near the top.
    QPainterPath leaves = starPath(QPointF(16, 8), 7.5, 2.8, 6);
    k.shape(leaves, rgb(0x3d9e3a));
    k.line(QPointF(16, 7), QPointF(16.5, 2.5), rgb(0x3d9e3a).darker(115), k.tiny() ? 2 : 1.5);
}

void grapes(Ink &k)
{
    k.line(QPointF(16, 8), QPointF(17, 2.5), rgb(0x6e4424), k.tiny() ? 2 : 1.7);
    k.p.save();
    k.p.translate(18.5, 5);
    k.p.rotate(-15);
    // The leaf is centred at local (5, 0) in a frame moved to (18.5, 5) and turned -15 degrees.
    k.shape(wobblyCircle(QPointF(5, 0), 4.2, 0.6, 5, 0), rgb(0x58ad45));
    k.p.restore();
    const QColor purple = rgb(0x7a3d9f);
    const qreal r = 4.2;
    // Three rows of 3, 2 and 1 grapes at y 12.5, 19 and 25.5. Neighbours are 7.6 apart, less than
    // the 8.4 diameter, so they overlap. Each later, lower grape is painted over the earlier ones.
    const QPointF balls[] = {{16, 25.5}, {12.2, 19}, {19.8, 19}, {8.4, 12.5}, {16, 12.5}, {23.6, 12.5}};
    for (const QPointF &c : balls) {
        k.ellipse(QRectF(c.x() - r, c.y() - r, r * 2, r * 2), purple);
        // The highlight is offset (-2.4, -2.5) from each centre, toward the upper left.
        k.shine(QRectF(c.x() - 2.4, c.y() - 2.5, 1.8, 1.6), 160);
    }
}

void lemon(Ink &k)
{
    k.p.save();
    k.p.translate(22, 8.5);
    k.p.rotate(-40);
    k.ellipse(QRectF(0, -2.3, 8.5, 4.6), rgb(0x4caa3f));
    k.p.restore();
    k.p.save();
    k.p.translate(16, 17.5);
    // The body, its shine and its dots all use the frame at (16, 17.5) turned -20 degrees. The
    // outline is symmetric about both local axes, with nubs at x -14 and 14.
    k.p.rotate(-20);
    // plump oval with a small nub at each end
    QPainterPath l;
    l.moveTo(-14, 0);
    l.cubicTo(-12.5, -1.5, -12, -2.5, -10.5, -4.5);
    l.cubicTo(-6, -10.5, 6, -10.5, 10.5, -4.5);
    l.cubicTo(12, -2.5, 12.5, -1.5, 14, 0);
    l.cubicTo(12.5, 1.5, 12, 2.5, 10.5, 4.5);
    l.cubicTo(6, 10.5, -6, 10.5, -10.5, 4.5);
    l.cubicTo(-12, 2.5, -12.5, 1.5, -14, 0);
    k.shape(l, rgb(0xf6d21f));
    k.shine(QRectF(-6.5, -6.5, 8, 3.5), 150);
    if (k.big()) {
        for (const QPointF &c : {QPointF(-7, 3), QPointF(-2, 5.5), QPointF(4, 4), QPointF(7.5, 0.5), QPointF(1, 0)})
            k.dot(c, 0.55, rgb(0xd4a90c));
    }
    k.p.restore();
}

void cheese(Ink &k)
{
    // a wedge pointing right, its thick end at the back left
    const QPointF T(29.5, 18.5), A(3, 13), B(9.5, 9), Tb(29.5, 27), Ab(3, 25.5);
    const QColor top = rgb(0xffde6a), front = rgb(0xf4b82c);
    const QPainterPath frontFace = polygonPath({A, T, Tb, Ab});
    // The top triangle A, B, T is painted first; the front face then covers the shared edge A to
    // T.
    k.shape(polygonPath({A, B, T}), top, rgb(0xb9850f), false);
    k.shape(frontFace, front, rgb(0xb9850f));
    // Holes are clipped to the front face, so a hole crossing its edge is cut off. For example,
    // the one spanning x 1.5..5 is cut at A's x of 3. The hole on the top face is drawn after
    // unclip.
    k.clipTo(frontFace);
    const QColor hole = rgb(0xd49114);
    if (k.big()) {
        k.ellipse(QRectF(6, 17.5, 5, 4), hole, Qt::transparent, false);
        k.ellipse(QRectF(14, 21, 4, 3.5), hole, Qt::transparent, false);
        k.ellipse(QRectF(19, 16.5, 3.5, 3), hole, Qt::transparent, false);
        k.ellipse(QRectF(23.5, 22.5, 3, 2.5), hole, Qt::transparent, false);
        k.ellipse(QRectF(1.5, 22, 3.5, 3.5), hole, Qt::transparent, false);
    } else {
        k.ellipse(QRectF(6, 17, 6, 5), hole, Qt::transparent, false);
        k.ellipse(QRectF(17, 20, 5, 4.5), hole, Qt::transparent, false);
    }
    k.unclip();
    if (k.big())
        k.ellipse(QRectF(11, 11.5, 3.5, 1.8), hole, Qt::transparent, false);
}

void milk(Ink &k)
{
    const QPointF f0(5.5, 13), f1(19.5, 13), f2(19.5, 29.5), f3(5.5, 29.5);   // front face
    const QPointF s1(26, 9.5), s2(26, 26);                                  // side, receding
    const QPointF ridge0(12.5, 5.5), ridge1(19, 2);                           // gable ridge
    const QColor white = rgb(0xffffff), edge = rgb(0x7d8ea6);
    const QColor blue = rgb(0x3a7bd5);
    const QPainterPath side = polygonPath({f1, s1, s2, f2});
    const QPainterPath front = polygonPath({f0, f1, f2, f3});
    // Paints back to front: the side, the roof slope from the ridge to s1, the front gable, the
    // ridge strip (the ridge line and a copy shifted by (-0.5, -1.5)), and then the front face.
    k.shape(side, rgb(0xdfe7f1), edge, false);
    k.shape(polygonPath({ridge0, ridge1, s1, f1}), rgb(0xeef2f8), edge, false);
    k.shape(polygonPath({f0, ridge0, f1}), white, edge, false);
    k.shape(polygonPath({ridge0 + QPointF(-0.5, -1.5), ridge1 + QPointF(-0.5, -1.5), ridge1, ridge0}),
            rgb(0xeef2f8), edge, false);
    k.shape(front, white, edge, false);
    k.clipTo(front);
    // The wave's top is a cubic from (5, 21) to (20, 19.5). It is closed down at y 30, below the
    // face's 29.5, and the clip trims the overlap.
    QPainterPath wave(QPointF(5, 21));
    wave.cubicTo(9, 18.5, 13, 23, 20, 19.5);
    wave.lineTo(20, 30);
    wave.lineTo(5, 30);
    wave.closeSubpath();
    k.flat(wave, blue);
    k.unclip();
    k.clipTo(side);
    // The darker blue is clipped to the side so the label continues around the corner. Both
    // outlines are then stroked again because the fills covered them.
    k.flat(polygonPath({{19, 19.5}, {27, 15.5}, {27, 27}, {19, 30}}), blue.darker(118));
    k.unclip();
    k.stroke(front, edge, k.lw);
    k.stroke(side, edge, k.lw);
    if (k.big()) {
        QPainterPath drop;
        // The drop comes to a tip at (12.5, 13.8) and rounds out to a base near y 20. It is drawn
        // in the big branch only.
        drop.moveTo(12.5, 13.8);
        drop.cubicTo(14.5, 16.5, 15.2, 17.5, 15.2, 18.5);
        drop.cubicTo(15.2, 20.5, 9.8, 20.5, 9.8, 18.5);
        drop.cubicTo(9.8, 17.5, 10.5, 16.5, 12.5, 13.8);
        k.shape(drop, rgb(0x8fbdf2));
    }
}

void coffee(Ink &k)
{
    if (k.big()) {
        wisp(k, 12.5, 1.5, 6.5, 1.7);
        wisp(k, 18, 1, 6.5, -1.7);
    }
    k.ellipse(QRectF(1.5, 23, 29, 7.5), rgb(0xffffff), rgb(0xa99f90));
    const QColor cup = rgb(0xfffdf8), edge = rgb(0xa99f90);
    // The handle is a ring made by subtracting a smaller inner ellipse from a larger one. It is
    // painted before the body so the body covers its left part.
    QPainterPath handle = ellipsePath(QRectF(20, 13.5, 9.5, 9)).subtracted(ellipsePath(QRectF(22.3, 15.7, 5, 4.6)));
    k.shape(handle, cup, edge);
    QPainterPath body;
    body.moveTo(5.5, 11.5);
    body.lineTo(24.5, 11.5);
    body.cubicTo(24.5, 22, 20.5, 27, 15, 27);
    body.cubicTo(9.5, 27, 5.5, 22, 5.5, 11.5);
    body.closeSubpath();
    k.shape(body, cup, edge);
    k.ellipse(QRectF(5.5, 9, 19, 5), cup, edge, false);
    k.ellipse(QRectF(7, 9.9, 16, 3.4), rgb(0x6d3b1d), Qt::transparent, false);
    // The band is 1.2 wide in the big branch and 2 wide otherwise.
    if (k.big())
        k.line(QPointF(6, 19), QPointF(24, 19), rgb(0xc2763e), 1.2);
    else
        k.line(QPointF(6, 19), QPointF(24, 19), rgb(0xc2763e), 2);
}

void greenTea(Ink &k)
{
    if (k.big()) {
        wisp(k, 13, 0.5, 6, 1.6);
        wisp(k, 19, 0, 6, -1.6);
    }
    const QColor glaze = rgb(0x7fb98c);
    QPainterPath body;
    body.moveTo(7.5, 9.5);
    body.lineTo(24.5, 9.5);
    body.lineTo(23, 27);
    body.quadTo(22.8, 29.5, 20, 29.5);
    body.lineTo(12, 29.5);
    body.quadTo(9.2, 29.5, 9, 27);
    body.closeSubpath();
    k.shape(body, glaze);
    k.clipTo(body);
    // The darker lower glaze band is clipped to the body; the drip path below extends it.
    k.flat(polygonPath({{4, 23.5}, {28, 23.5}, {28, 31}, {4, 31}}), glaze.darker(135));
    if (k.big()) {
        QPainterPath drip(QPointF(7, 23.6));
        // Six quadratics start from (7, 23.6) and end at x 10.5, 13.5 … 25.5 on y 23.6. Their
        // controls alternate between y 27 (even i) and 25.5 (odd i), giving uneven drips. The
        // final lineTo closes the shape back along y 23.6.
        for (int i = 0; i < 6; ++i)
            drip.quadTo(9.5 + i * 3, 27 - (i % 2) * 1.5, 10.5 + i * 3, 23.6);
        drip.lineTo(7, 23.6);
        k.flat(drip, glaze.darker(135));
    }
    k.unclip();
    // The body outline is stroked again because the clipped fills covered it.
    k.stroke(body, edgeOf(glaze), k.lw);
    k.ellipse(QRectF(7.5, 7.5, 17, 4.5), rgb(0xeaf3e4), edgeOf(glaze), false);
    k.ellipse(QRectF(9, 8.4, 14, 2.8), rgb(0xa9c94e), Qt::transparent, false);
    k.shine(QRectF(10, 14, 2.5, 7), 110);
}

void sake(Ink &k)
{
    // The outline runs from the top of the neck (x 8.5..16 at y 3) out to the shoulders near y 11
    // and down to the base at y 29.5.
    QPainterPath t;
    t.moveTo(8.5, 3);
    t.lineTo(16, 3);
    t.cubicTo(14.5, 5, 14.5, 8, 15, 11);
    t.cubicTo(22.5, 15, 22.5, 27, 18.5, 29.5);
    t.lineTo(6, 29.5);
    t.cubicTo(2, 27, 2, 15, 9.5, 11);
    t.cubicTo(10, 8, 10, 5, 8.5, 3);
    t.closeSubpath();
    const QColor pottery = rgb(0xf3ead5), indigo = rgb(0x2e4c8c);
    k.shape(t, pottery, rgb(0x8d7f68));
    k.clipTo(t);
    // The indigo band is clipped to the bottle; in the big branch a thinner second band is added,
    // and the outline is then stroked again.
    k.flat(polygonPath({{0, 16}, {24, 16}, {24, 20.5}, {0, 20.5}}), indigo);
    if (k.big())
        k.flat(polygonPath({{0, 22}, {24, 22}, {24, 23}, {0, 23}}), indigo);
    k.unclip();
    k.stroke(t, rgb(0x8d7f68), k.lw);
    k.shine(QRectF(5.5, 13, 2.5, 4), 150);
    // small cup
    QPainterPath cup;
    cup.moveTo(19.5, 22);
    cup.lineTo(30.5, 22);
    cup.cubicTo(30, 27, 28, 29.5, 25, 29.5);
    cup.cubicTo(22, 29.5, 20, 27, 19.5, 22);
    cup.closeSubpath();
    // The cup is painted last so it overlaps the bottle's lower right, and a pottery-coloured rim
    // ellipse tops it.
    k.shape(cup, indigo);
    k.ellipse(QRectF(19.5, 20.5, 11, 3), pottery, rgb(0x1f3566), false);
}

void onigiri(Ink &k)
{
    const QPainterPath rice = roundedPolygon({{16, 2.5}, {30, 27.5}, {2, 27.5}}, 6);
    k.shape(rice, rgb(0xffffff), rgb(0xa89e8c));
    k.clipTo(rice);
    // The nori rectangle reaches y 30.5, past the rice's lower edge at 27.5, so the clip gives it
    // the rice's rounded bottom.
    k.flat(roundRectPath(QRectF(9.5, 18.5, 13, 12), 0.5), rgb(0x1f3a2a));
    if (k.big()) {
        k.line(QPointF(11, 21), QPointF(21, 21), rgb(0x35563f), 0.6);
        for (const QPointF &c : {QPointF(13, 10), QPointF(18, 12), QPointF(9, 17), QPointF(24, 18), QPointF(15.5, 15)})
            k.ellipse(QRectF(c.x() - 1.2, c.y() - 0.7, 2.4, 1.4), rgb(0xfaf8f2), rgb(0xd8d0c2), false);
    }
    k.unclip();
    k.stroke(rice, rgb(0xa89e8c), k.lw);
}

// One nigiri: a white rice block with a slice of fish draped over it.
void nigiri(Ink &k, const QColor &fishColour, bool stripes)
{
    // Works around the origin; callers translate, and sometimes scale, the painter first. The rice
    // spans x -9.5..9.5 and y -3.5..6.5. The fish arch spans x -12.5..13, and its underside
    // returns from (13, 1) to (-12.5, 0) over the rice top.
    k.roundRect(QRectF(-9.5, -3.5, 19, 10), 4.5, rgb(0xffffff), rgb(0xa89e8c));
    if (k.big()) {
        for (const QPointF &c : {QPointF(-5, 4), QPointF(0, 4.5), QPointF(5, 3.5)})
            k.ellipse(QRectF(c.x() - 1.2, c.y() - 0.7, 2.4, 1.4), rgb(0xfaf8f2), rgb(0xd8d0c2), false);
    }
    QPainterPath fish;
    fish.moveTo(-12.5, 0);
    fish.cubicTo(-11.5, -7.5, -1, -9.5, 8, -8);
    fish.cubicTo(12, -7.5, 13.5, -5, 13, 1);
    fish.cubicTo(7.5, -2.5, -3.5, -2.5, -12.5, 0);
    fish.closeSubpath();
    k.shape(fish, fishColour);
    // The stripes are clipped to the fish. The tiny branch draws 2 stripes of width 1.6 at x -6
    // and 2; the other draws 4 of width 1.0 at -8, -3, 2 and 7. Each stripe curves from (x, 0) to
    // (x + 4.5, -9). The outline is stroked again only in this branch, darker in tiny.
    if (stripes) {
        k.clipTo(fish);
        const qreal w = k.tiny() ? 1.6 : 1.0;
        for (int i = 0; i < (k.tiny() ? 2 : 4); ++i) {
            const qreal x = k.tiny() ? -6 + i * 8 : -8 + i * 5;
            QPainterPath s(QPointF(x, 0));
            s.quadTo(x + 1.5, -4.5, x + 4.5, -9);
            k.stroke(s, rgb(0xffd8bf), w);
        }
        k.unclip();
        k.stroke(fish, k.tiny() ? edgeOf(fishColour).darker(125) : edgeOf(fishColour), k.lw);
    }
}

void sushi(Ink &k)
{
    if (k.tiny()) {   // one bold piece; a pair turns into a smudge at 16 px
        k.p.save();
        k.p.translate(16, 18);
        k.p.scale(1.12, 1.12);
        // Dividing lw by the scale makes strokes in the scaled frame come out at the usual width.
        // Multiplying it back before return restores the shared k.lw for the caller.
        k.lw /= 1.12;
        nigiri(k, rgb(0xf58a4b), true);
        k.lw *= 1.12;
        k.p.restore();
        return;
    }
    // tuna behind, salmon in front
    k.p.save();
    k.p.translate(18.5, 12);
    k.p.scale(0.8, 0.8);
    // The same compensation applies for the 0.8 scale. The tuna is drawn first so the unscaled
    // salmon at (14, 20.5) overlaps it.
    k.lw /= 0.8;
    nigiri(k, rgb(0xd93448), false);
    k.lw *= 0.8;
    k.p.restore();
    k.p.save();
    k.p.translate(14, 20.5);
    nigiri(k, rgb(0xf58a4b), true);
    k.p.restore();
}

}  // namespace

// The position here continues the numbering from 17, as the header says, because recipeIcons
// appends this list after the first half.
std::vector<SquareFn> recipeIconsSecondHalf()
{
    return {fryingPan, cakeSlice, pudding, iceCream, cookie, apple, strawberry, grapes,
            lemon, cheese, milk, coffee, greenTea, sake, onigiri, sushi};
}

// Concatenates the first half and then the second half, so the index in the result is the icon
// number 0..32.
std::vector<SquareFn> recipeIcons()
{
    std::vector<SquareFn> all = recipeIconsFirstHalf();
    for (SquareFn f : recipeIconsSecondHalf())
        all.push_back(f);
    return all;
}

}  // namespace art
