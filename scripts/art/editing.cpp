// 16x16 pictures of the editing aids: context menu items, memo tools and the
// seasoning category of the completion menu, drawn in pixels.
#include "pictures.h"

#include <cmath>

namespace art {
namespace {

const QColor kBlue = rgb(0x3f78c8);
const QColor kGrey = rgb(0x5d6572);
const QColor kLight = rgb(0xb9c3d2);
const QColor kPaper = rgb(0xffffff);
const QColor kPaperEdge = rgb(0x7e8ea5);
const QColor kRed = rgb(0xd8392c);

// Paper face and edge, then light rules every 2 units, starting 2.5 below the top and stopping
// once within 1 of the bottom, inset 2 on each side; (1.5, 1.5, 8, 10) gets rules at y 4, 6, 8 and
// 10.
void sheet(Ink &k, const QRectF &r)
{
    k.shape(polygonPath({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}), kPaper, kPaperEdge, false);
    for (qreal y = r.top() + 2.5; y < r.bottom() - 1; y += 2)
        k.line(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y), kLight, 1, Qt::FlatCap);
}

// The second sheet, drawn later, covers the first one's lower right corner.
void copy(Ink &k)
{
    sheet(k, QRectF(1.5, 1.5, 8, 10));
    sheet(k, QRectF(6.5, 4.5, 8, 10));
}

// Drawn back to front, so the grey rectangle sits on the brown one's top edge and the sheet covers
// its lower right.
void paste(Ink &k)
{
    k.roundRect(QRectF(2.5, 2.5, 10, 12), 1, rgb(0xc9954f), rgb(0x7a5426));
    k.roundRect(QRectF(5, 1.5, 5, 3), 1, rgb(0xb9c0cb), rgb(0x59626f), false);
    sheet(k, QRectF(6.5, 6.5, 8, 8));
}

// The picture, drawn last, covers the back's top edge between y 3.5 and 6.5.
void open(Ink &k)
{
    k.shape(roundedPolygon({{1.5, 3.5}, {5.5, 3.5}, {7, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}, 1), rgb(0xe2aa35));
    k.shape(polygonPath({{3.5, 7.5}, {15, 7.5}, {13, 13.5}, {1.5, 13.5}}), rgb(0xf6cf62), rgb(0x9c6f00), false);
    // A small picture coming out of the folder.
    k.shape(polygonPath({{7.5, 1.5}, {14.5, 1.5}, {14.5, 6.5}, {7.5, 6.5}}), rgb(0xd7ecff), kPaperEdge, false);
    k.shape(polygonPath({{8, 6}, {10.5, 3.5}, {12.5, 6}}), rgb(0x4f9a4a), Qt::transparent, false);
}

// A seven-segment style digit of two by four units at (x, y).
void digit(Ink &k, qreal x, qreal y, int which, const QColor &c)
{
    // b is 3 right of a, and cc and d are 4 and 8 below b; a one at (2.5, 1.5) has its upright
    // from (5.5, 1.5) to (5.5, 9.5).
    const QPointF a(x, y), b(x + 3, y), cc(x + 3, y + 4), d(x + 3, y + 8), e(x, y + 8), f(x, y + 4);
    // Any value other than 1 draws the two.
    if (which == 1) {
        k.line(QPointF(x + 1, y + 1), b, c, 1.3, Qt::FlatCap);
        k.line(b, d, c, 1.3, Qt::FlatCap);
        return;
    }
    // 2
    k.line(a, b, c, 1.3, Qt::FlatCap);
    k.line(b, cc, c, 1.3, Qt::FlatCap);
    k.line(cc, f, c, 1.3, Qt::FlatCap);
    k.line(f, e, c, 1.3, Qt::FlatCap);
    k.line(e, d, c, 1.3, Qt::FlatCap);
}

// A grey one in a box, an arrow pointing right, and a blue one at the lower right.
void digits(Ink &k)
{
    k.roundRect(QRectF(0.5, 0.5, 8, 10), 1, rgb(0xe8eef8), kPaperEdge, false);
    digit(k, 2.5, 1.5, 1, kGrey);
    k.line(QPointF(6, 12.5), QPointF(10, 12.5), kBlue, 1.2, Qt::FlatCap);
    k.shape(polygonPath({{10, 10.5}, {12.5, 12.5}, {10, 14.5}}), kBlue, Qt::transparent, false);
    digit(k, 12, 6.5, 1, kBlue);
}

// Dots fill every 2 units from lefts[i] + 2.5 while below 8.5, clear of the blue squares at x 9:
// one at 6.5 in the first row, two at 5 and 7 in the third, and none in the middle, where 9
// already fails.
void alignLines(Ink &k, bool dots)
{
    const qreal ys[] = {3.5, 8, 12.5};
    const qreal lefts[] = {4, 6.5, 2.5};
    for (int i = 0; i < 3; ++i) {
        k.line(QPointF(1.5, ys[i]), QPointF(lefts[i] + 1, ys[i]), kGrey, 1.5, Qt::FlatCap);
        if (dots)
            for (qreal x = lefts[i] + 2.5; x < 8.5; x += 2)
                k.p.fillRect(QRectF(x, ys[i], 1, 1), kGrey);
        k.p.fillRect(QRectF(9, ys[i] - 1.5, 1.6, 1.2), kBlue);
        k.p.fillRect(QRectF(9, ys[i] + 0.5, 1.6, 1.2), kBlue);
        k.line(QPointF(11.5, ys[i]), QPointF(14.5, ys[i]), kGrey, 1.5, Qt::FlatCap);
    }
}

void align(Ink &k) { alignLines(k, false); }
void alignDots(Ink &k) { alignLines(k, true); }

// The outline is centred on the origin, so translating then rotating turns it about c; save and
// restore keep that transform off later drawing.
void chainLink(Ink &k, QPointF c, qreal angle, const QColor &colour)
{
    k.p.save();
    k.p.translate(c);
    k.p.rotate(angle);
    k.stroke(roundRectPath(QRectF(-4, -2, 8, 4), 2), colour, 1.6);
    k.p.restore();
}

void link(Ink &k)
{
    // The centres lie on the diagonal the links point along, about 7.1 apart, and each link
    // reaches 4 from its centre, so the ends overlap by just under a unit.
    chainLink(k, QPointF(5.5, 10.5), -45, kBlue);
    chainLink(k, QPointF(10.5, 5.5), -45, rgb(0x2c5a9c));
}

void unlink(Ink &k)
{
    // With each centre 1 further out, the centres are about 9.9 apart and leave a gap of nearly 2;
    // the red stroke crosses that gap at right angles through (8, 8).
    chainLink(k, QPointF(4.5, 11.5), -45, kBlue);
    chainLink(k, QPointF(11.5, 4.5), -45, rgb(0x2c5a9c));
    k.line(QPointF(7, 7), QPointF(9, 9), kRed, 1.3, Qt::FlatCap);
}

void unlinkAll(Ink &k)
{
    // The joined pair from link, plus a red disc centred on (12, 12) with a white cross.
    chainLink(k, QPointF(5.5, 10.5), -45, kBlue);
    chainLink(k, QPointF(10.5, 5.5), -45, rgb(0x2c5a9c));
    k.ellipse(QRectF(8.5, 8.5, 7, 7), kRed);
    k.line(QPointF(10.3, 10.3), QPointF(13.7, 13.7), kPaper, 1.3, Qt::FlatCap);
    k.line(QPointF(13.7, 10.3), QPointF(10.3, 13.7), kPaper, 1.3, Qt::FlatCap);
}

void line(Ink &k)
{
    k.line(QPointF(2.5, 13.5), QPointF(13.5, 2.5), rgb(0x222831), 1.6, Qt::RoundCap);
}

void ellipse(Ink &k)
{
    k.stroke(ellipsePath(QRectF(1.5, 3.5, 13, 9)), rgb(0x222831), 1.4);
}

void rectangle(Ink &k)
{
    k.stroke(polygonPath({{2.5, 3.5}, {13.5, 3.5}, {13.5, 12.5}, {2.5, 12.5}}), rgb(0x222831), 1.2, Qt::FlatCap);
}

void roundRect(Ink &k)
{
    k.stroke(roundRectPath(QRectF(2.5, 3.5, 11, 9), 3), rgb(0x222831), 1.2);
}

// The pot is drawn about (0, 0) and turned -35 degrees around (7, 7.5); restore returns to icon
// coordinates before the blue drop is drawn.
void fill(Ink &k)
{
    // A tipped paint pot pouring.
    k.p.save();
    k.p.translate(7, 7.5);
    k.p.rotate(-35);
    k.shape(roundedPolygon({{-4.5, -3.5}, {4.5, -3.5}, {3.5, 4.5}, {-3.5, 4.5}}, 1), rgb(0xc8ced8), rgb(0x59626f));
    k.p.restore();
    k.shape(roundedPolygon({{10.5, 9}, {12.5, 7.5}, {14.5, 11}, {13.5, 14.5}, {11.5, 14.5}, {10.5, 12}}, 1),
            rgb(0x3f78c8));
}

void text(Ink &k)
{
    const QColor c = rgb(0x222831);
    k.line(QPointF(3, 14), QPointF(8, 2), c, 1.7, Qt::FlatCap);
    k.line(QPointF(8, 2), QPointF(13, 14), c, 1.7, Qt::FlatCap);
    k.line(QPointF(5.2, 9.5), QPointF(10.8, 9.5), c, 1.4, Qt::FlatCap);
}

// A word being typed, its caret, and the list that completes it.
void complete(Ink &k)
{
    k.line(QPointF(1, 3.5), QPointF(6.5, 3.5), kGrey, 1.5, Qt::FlatCap);
    k.line(QPointF(8.5, 0.5), QPointF(8.5, 6.5), rgb(0x1f4f9c), 1, Qt::FlatCap);
    k.roundRect(QRectF(3.5, 7.5, 12, 8), 1, kPaper, kPaperEdge, false);
    // The pale band lies behind the first entry, drawn in blue; the second entry is light grey.
    k.shape(polygonPath({{4.5, 8.5}, {14.5, 8.5}, {14.5, 11.5}, {4.5, 11.5}}), rgb(0xc6d3ef), Qt::transparent, false);
    k.line(QPointF(5.5, 10), QPointF(12.5, 10), kBlue, 1.2, Qt::FlatCap);
    k.line(QPointF(5.5, 13.5), QPointF(11, 13.5), kLight, 1.2, Qt::FlatCap);
}

// A soy sauce bottle: the seasoning category.
void seasoning(Ink &k)
{
    k.shape(roundedPolygon({{5.5, 6}, {6.5, 4}, {9.5, 4}, {10.5, 6}, {11.5, 14.5}, {4.5, 14.5}}, 1.2),
            rgb(0x7a2e1c), rgb(0x3d160c));
    k.roundRect(QRectF(6, 1.5, 4, 3), 0.8, kRed);
    k.roundRect(QRectF(5.5, 8.5, 5, 4), 0.5, rgb(0xf4ead2), Qt::transparent, false);
    k.line(QPointF(8, 9.5), QPointF(8, 11.5), rgb(0x3d160c), 1, Qt::FlatCap);
}

}  // namespace

// menu_align and menu_align_dots both draw through alignLines, without and with dots.
std::vector<Named> editingIcons()
{
    return {{"menu_copy", copy},          {"menu_paste", paste},         {"menu_open", open},
            {"menu_digits", digits},      {"menu_align", align},         {"menu_align_dots", alignDots},
            {"menu_complete", complete},
            {"menu_link", link},          {"menu_unlink", unlink},       {"menu_unlink_all", unlinkAll},
            {"line", line},               {"ellipse", ellipse},          {"rectangle", rectangle},
            {"roundrect", roundRect},     {"fill", fill},                {"text", text},
            {"seasoning", seasoning}};
}

}  // namespace art
