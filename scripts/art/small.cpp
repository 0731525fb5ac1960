// 16x16 button and state pictures, drawn directly in pixels (coordinates on
// half pixels where a one-pixel line has to stay sharp).
#include "pictures.h"

#include <QtMath>
#include <cmath>

namespace art {
namespace {

// Colours shared by several of the icons below.
const QColor kBlue = rgb(0x3f78c8);
const QColor kGrey = rgb(0x5d6572);
const QColor kTile = rgb(0x5b8fd6);

void save(Ink &k)
{
    k.roundRect(QRectF(1.5, 1.5, 13, 13), 1.5, kBlue);
    k.shape(polygonPath({{4.5, 1.5}, {11.5, 1.5}, {11.5, 6.5}, {4.5, 6.5}}), rgb(0xd5dbe3), rgb(0x55606e), false);
    // fillRect on the painter bypasses Ink, so the slot gets no outline or shading.
    k.p.fillRect(QRectF(9, 2.5, 1.5, 3), rgb(0x55606e));
    k.shape(polygonPath({{3.5, 9.5}, {12.5, 9.5}, {12.5, 14.5}, {3.5, 14.5}}), rgb(0xffffff), rgb(0x29528e), false);
    k.line(QPointF(5, 11.5), QPointF(11, 11.5), rgb(0xb9c3d2), 1, Qt::FlatCap);
}

void wordWrap(Ink &k)
{
    k.line(QPointF(1, 3.5), QPointF(11, 3.5), kGrey, 1.5, Qt::FlatCap);
    QPainterPath back(QPointF(11, 3.5));
    // The return loop bulges right from the end of the top line and comes back left to 7.5, where
    // the arrow head starts.
    back.cubicTo(15.5, 3.5, 15.5, 9.5, 11, 9.5);
    back.lineTo(7.5, 9.5);
    k.stroke(back, kBlue, 1.6, Qt::FlatCap);
    // The arrow head points left with its tip at x 4.5; a transparent edge leaves it without an
    // outline.
    k.shape(polygonPath({{4.5, 9.5}, {8, 6.5}, {8, 12.5}}), kBlue, Qt::transparent, false);
    k.line(QPointF(1, 9.5), QPointF(3.5, 9.5), kGrey, 1.5, Qt::FlatCap);
    k.line(QPointF(1, 14), QPointF(9, 14), kGrey, 1.5, Qt::FlatCap);
}

void tile(Ink &k, const QRectF &r)
{
    // Tiles wider than 4 get a corner radius of 1 and smaller ones 0.5, so the 6 unit tiles of
    // largeIcon use 1 and the 3 unit tiles use 0.5.
    k.roundRect(r, r.width() > 4 ? 1 : 0.5, kTile, rgb(0x2b5a9c));
}

void report(Ink &k)
{
    k.shape(polygonPath({{1.5, 1.5}, {14.5, 1.5}, {14.5, 4.5}, {1.5, 4.5}}), rgb(0xdde6f2), rgb(0x7e8ea5), false);
    k.line(QPointF(7.5, 1.5), QPointF(7.5, 4.5), rgb(0x7e8ea5), 1, Qt::FlatCap);
    for (int i = 0; i < 3; ++i) {
        // Rows sit at y 7, 10.2 and 13.4 under the header bar.
        const qreal y = 7 + i * 3.2;
        k.p.fillRect(QRectF(1.5, y - 1, 2.2, 2.2), kTile);
        k.line(QPointF(4.5, y + 0.1), QPointF(7, y + 0.1), kGrey, 1.2, Qt::FlatCap);
        k.line(QPointF(8.5, y + 0.1), QPointF(14, y + 0.1), rgb(0x98a1ad), 1.2, Qt::FlatCap);
    }
}

void list(Ink &k)
{
    for (int i = 0; i < 4; ++i) {
        // Rows sit at y 2.5, 6, 9.5 and 13, each with a tile and a text line.
        const qreal y = 2.5 + i * 3.5;
        tile(k, QRectF(1.5, y - 0.5, 3, 3));
        k.line(QPointF(6, y + 1), QPointF(14.5, y + 1), kGrey, 1.2, Qt::FlatCap);
    }
}

void largeIcon(Ink &k)
{
    for (int i = 0; i < 4; ++i)
        tile(k, QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
}

void smallIcon(Ink &k)
{
    for (int i = 0; i < 9; ++i)
        tile(k, QRectF(1.5 + (i % 3) * 5, 1.5 + (i / 3) * 5, 3, 3));
}

QPainterPath page(qreal fold)
{
    // The top right corner is cut by fold; with 3.5 the cut runs from (10, 1.5) to (13.5, 5),
    // which matches the dog-ear triangles drawn by the tab icons.
    return polygonPath({{2.5, 1.5}, {13.5 - fold, 1.5}, {13.5, 1.5 + fold}, {13.5, 14.5}, {2.5, 14.5}});
}

void tabContent(Ink &k)
{
    const QColor green = rgb(0x3fa552);
    k.shape(page(3.5), green, rgb(0x1f6b2f));
    for (int i = 0; i < 3; ++i)
        k.line(QPointF(4.5, 7 + i * 2.5), QPointF(11.5, 7 + i * 2.5), rgb(0xffffff), 1, Qt::FlatCap);
    k.shape(polygonPath({{10, 1.5}, {10, 5}, {13.5, 5}}), rgb(0xa6dcb0), rgb(0x1f6b2f), false);
}

void tabEmpty(Ink &k)
{
    const QColor grey = rgb(0x9da3ab);
    // Half-transparent white with a grey outline marks the empty state.
    k.shape(page(3.5), rgb(0xffffff, 120), grey, false);
    k.shape(polygonPath({{10, 1.5}, {10, 5}, {13.5, 5}}), rgb(0xffffff, 120), grey, false);
}

void folder(Ink &k)
{
    const QColor back = rgb(0xe2aa35), front = rgb(0xf6cf62);
    k.shape(roundedPolygon({{1.5, 2.5}, {6.5, 2.5}, {8, 4.5}, {14.5, 4.5}, {14.5, 13.5}, {1.5, 13.5}}, 1), back);
    // The front panel is outlined with the edge derived from the back colour, so both parts share
    // one outline colour.
    k.shape(roundedPolygon({{1.5, 6.5}, {14.5, 6.5}, {14.5, 13.5}, {1.5, 13.5}}, 1), front, edgeOf(back));
}

void site(Ink &k)
{
    k.roundRect(QRectF(1.5, 1.5, 13, 13), 3, rgb(0xf28a1e));
    const QColor w = rgb(0xffffff);
    k.dot(QPointF(5, 11), 1.6, w);
    QPainterPath a1, a2;
    // Both arcs are centred on the dot at (5, 11), with radii 5.5 and 9.5. Each starts at 90
    // degrees (the top) and sweeps -90 degrees, clockwise on screen, to the right.
    a1.arcMoveTo(QRectF(-0.5, 5.5, 11, 11), 90);
    a1.arcTo(QRectF(-0.5, 5.5, 11, 11), 90, -90);
    a2.arcMoveTo(QRectF(-4.5, 1.5, 19, 19), 90);
    a2.arcTo(QRectF(-4.5, 1.5, 19, 19), 90, -90);
    k.stroke(a1, w, 1.8, Qt::FlatCap);
    k.stroke(a2, w, 1.8, Qt::FlatCap);
}

void bookmark(Ink &k)
{
    // A ribbon whose bottom notch rises to (8, 11).
    k.shape(polygonPath({{3.5, 0.5}, {12.5, 0.5}, {12.5, 15}, {8, 11}, {3.5, 15}}), rgb(0xd9383a));
    k.shape(starPath(QPointF(8, 6), 3.4, 1.5), rgb(0xffd84a), Qt::transparent, false);
}

void search(Ink &k)
{
    // The handle comes first so the lens covers its inner end.
    k.shape(capsule(QPointF(10, 10), QPointF(14, 14), 3), rgb(0x5b3b26));
    k.ellipse(QRectF(1.5, 1.5, 10, 10), rgb(0xd7ecff), rgb(0x2d3e57));
    k.stroke(ellipsePath(QRectF(2.6, 2.6, 7.8, 7.8)), rgb(0x5f7391), 1.2);
    k.dot(QPointF(5, 5), 1.2, rgb(0xffffff));
}

void photoUp(Ink &k)
{
    k.shape(roundedPolygon({{8, 2.5}, {14.5, 13}, {1.5, 13}}, 1.5), kBlue);
}

void photoDown(Ink &k)
{
    k.shape(roundedPolygon({{1.5, 3}, {14.5, 3}, {8, 13.5}}, 1.5), kBlue);
}

void pen(Ink &k)
{
    const QPointF tip(1.5, 14.5), end(14.5, 1.5);
    // d is the unit vector along the pencil from the tip to the end, n is its perpendicular, and h
    // is half the body width. The wood cone covers the first 4 units and the eraser the last 3.5.
    const QPointF d = (end - tip) / std::hypot(13.0, 13.0), n(-d.y(), d.x());
    const qreal h = 2.3;
    const QPointF wood = tip + d * 4, band = end - d * 3.5;
    k.shape(polygonPath({tip, wood + n * h, wood - n * h}), rgb(0xf1d3a4), rgb(0x8a6a3d), false);
    // The dark graphite tip is 1.8 units long and has no outline.
    k.shape(polygonPath({tip, tip + d * 1.8 + n * 0.8, tip + d * 1.8 - n * 0.8}), rgb(0x333333), Qt::transparent,
            false);
    k.shape(polygonPath({wood + n * h, band + n * h, band - n * h, wood - n * h}), rgb(0xf6c430), rgb(0x9c6f00));
    k.shape(roundedPolygon({band + n * h, end + n * h, end - n * h, band - n * h}, 0.8), rgb(0xf39ab0),
            rgb(0x9b4a5c));
}

void eraser(Ink &k)
{
    k.p.save();
    k.p.translate(8, 8.5);
    k.p.rotate(-35);
    k.roundRect(QRectF(-7, -3.5, 14, 7), 1.5, rgb(0xf49ab0), rgb(0x9b4a5c));
    // The blue sleeve is the right half of the body intersected with the rounded body, so it keeps
    // the body's rounded right corners.
    k.shape(polygonPath({{0, -3.5}, {7, -3.5}, {7, 3.5}, {0, 3.5}}).intersected(roundRectPath(QRectF(-7, -3.5, 14, 7), 1.5)),
            rgb(0x4f7fc9), rgb(0x2b4d85));
    // Restored before the shadow line so the line stays horizontal and unrotated.
    k.p.restore();
    k.line(QPointF(2, 15), QPointF(6, 15), rgb(0xb5bcc6), 1, Qt::FlatCap);
}

}  // namespace

// The order of the list is the order the pictures are produced in. Each name becomes a file name,
// and the drawing coordinates are in pixels of a 16 by 16 image, which is tiny mode.
std::vector<Named> smallIcons()
{
    return {{"save", save},
            {"wordwrap", wordWrap},
            {"report", report},
            {"list", list},
            {"largeicon", largeIcon},
            {"smallicon", smallIcon},
            {"tab_content", tabContent},
            {"tab_empty", tabEmpty},
            {"folder", folder},
            {"site", site},
            {"bookmark", bookmark},
            {"search", search},
            {"photo_up", photoUp},
            {"photo_down", photoDown},
            {"pen", pen},
            {"eraser", eraser}};
}

}  // namespace art
