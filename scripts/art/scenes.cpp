// Stars, the dialog background tile, the splash picture, the busy
// animation and the application icon.
#include "pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QtMath>

#include <cmath>
#include <functional>

namespace art {
namespace {

const char *const kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// Builds an image of the given background, wraps a painter on it in an Ink with the given scale
// and tiny flag, and lets fn draw.
QImage drawn(int w, int h, qreal scale, bool tiny, const std::function<void(Ink &)> &fn,
             const QColor &background = Qt::transparent)
{
    QImage img = newImage(w, h, background);
    QPainter painter(&img);
    Ink k(painter, scale, tiny);
    fn(k);
    return img;
}

QPainterPath star16()
{
    // Five points by default; the centre sits 0.6 below the middle, so the top tip lands at y 1.2.
    return starPath(QPointF(8, 8.6), 7.4, 3.1);
}

void steamWisp(Ink &k, qreal x, qreal top, qreal height, qreal sway, qreal width)
{
    QPainterPath s(QPointF(x, top + height));
    // An S-shaped rise from the bottom to the top: the first control is pushed left by sway and
    // the second right, so a negative sway mirrors the wisp.
    s.cubicTo(x - sway, top + height * 0.66, x + sway, top + height * 0.33, x, top);
    k.stroke(s, rgb(0xb8c4cf), width);
}

// The program's emblem: a ring-bound recipe notebook with a bowl of rice on
// its cover, in a 64-unit design space.
void emblem(Ink &k, bool detailed)
{
    const QRectF cover(9, 4, 48, 56);
    // The page block is drawn first, offset right and down, so the cover painted next overlaps it
    // and only its right and bottom edges show.
    k.roundRect(QRectF(12.5, 7, 47, 55), 5, rgb(0xf7ecd6), rgb(0x9c7b55));
    if (detailed) {
        k.line(QPointF(57.5, 14), QPointF(57.5, 56), rgb(0xd8c6a6), 1);
        k.line(QPointF(18, 60.5), QPointF(54, 60.5), rgb(0xd8c6a6), 1);
    }
    const QPainterPath coverPath = roundRectPath(cover, 6);
    const QColor red = rgb(0xde5a34);
    k.shape(coverPath, red);
    // The darker spine strip is clipped to the cover and covers the left half of the cover's
    // outline. The cover outline is therefore stroked again after unclip.
    k.clipTo(coverPath);
    k.flat(roundRectPath(QRectF(0, 0, 18, 64), 0), red.darker(118));
    k.unclip();
    k.stroke(coverPath, edgeOf(red), k.lw);
    const int rings = detailed ? 4 : 3;
    for (int i = 0; i < rings; ++i) {
        // Ring centres are at y 13, 25, 37 and 49 when detailed, and at 15, 32 and 49 otherwise.
        const qreal y = detailed ? 13 + i * 12 : 15 + i * 17;
        k.roundRect(QRectF(4.5, y - 2.2, 10, 4.4), 2.2, rgb(0xd0d5dc), rgb(0x59606b));
    }
    const QRectF label(21.5, 11.5, 31, 41);
    k.roundRect(label, 4, rgb(0xfff7e6), rgb(0x9d3a20), false);
    if (detailed) {
        steamWisp(k, 32, 14.5, 7, 2, 2.2);
        steamWisp(k, 37.5, 13.5, 7, -2, 2.2);
        steamWisp(k, 43, 14.5, 7, 2, 2.2);
    }
    QPainterPath rice;
    // A dome over the bowl rim; closeSubpath adds the straight base from (48, 34) back to (26.5,
    // 34).
    rice.moveTo(26.5, 34);
    rice.cubicTo(26, 21, 48.5, 21, 48, 34);
    rice.closeSubpath();
    k.shape(rice, rgb(0xffffff), rgb(0xa89e8c));
    const QColor blue = rgb(0x3b68b5);
    // The foot is drawn before the bowl so the bowl covers its upper edge.
    k.roundRect(QRectF(31.5, 42.5, 12, 4.5), 1.5, blue.darker(115));
    const QPainterPath bowl = bowlPath(24.5, 50.5, 32.5, 45);
    k.shape(bowl, blue);
    // The clip keeps the pattern dots inside the bowl; they are larger when not detailed.
    k.clipTo(bowl);
    for (int i = 0; i < 5; ++i)
        k.dot(QPointF(28.5 + i * 4.5, 36.5), detailed ? 1.2 : 1.6, rgb(0xdfe9f8));
    k.unclip();
    // chopsticks resting across the bowl
    k.line(QPointF(23, 31), QPointF(51, 27), rgb(0xa8682e), detailed ? 1.8 : 2.4);
    // shine draws nothing on a tiny Ink; both callers in this file create the Ink with tiny false.
    k.shine(QRectF(13, 6.5, 14, 4), 70);
}

}  // namespace

QImage starOn()
{
    // Scale 1 and tiny mode: the outline is darkened by shape, and a half-transparent white dot
    // stands in for a gloss.
    return drawn(16, 16, 1, true, [](Ink &k) {
        k.shape(star16(), rgb(0xffc21f), rgb(0xb87700));
        k.dot(QPointF(6.6, 7), 1.1, rgb(0xffffff, 190));
    });
}

QImage starOff()
{
    // Unshaded, a pale fill with a grey edge: the outline of the lit star without its colour.
    return drawn(16, 16, 1, true, [](Ink &k) { k.shape(star16(), rgb(0xf4f4f4), rgb(0x9a9ea5), false); });
}

QImage backTile()
{
    // faint kitchen-cloth checks; every band is 8 pixels so the tile repeats seamlessly
    QImage img = newImage(48, 48, rgb(0xfdf7ec));
    const QColor base = rgb(0xfdf7ec), warm = rgb(0xe9a266);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // Each axis adds 1 in the first half of every 16 pixel period, giving 0, 1 or 2; for x
            // 3 and y 10 the result is 1, so t is 0.055. Squares where both bands cross reach
            // 0.11, and 48 holds exactly three periods.
            const int strength = ((x % 16) < 8 ? 1 : 0) + ((y % 16) < 8 ? 1 : 0);
            const qreal t = strength * 0.055;
            // Blends each channel linearly from the base colour toward the warm colour by t.
            img.setPixelColor(x, y, QColor::fromRgbF(base.redF() + (warm.redF() - base.redF()) * t,
                                                     base.greenF() + (warm.greenF() - base.greenF()) * t,
                                                     base.blueF() + (warm.blueF() - base.blueF()) * t));
        }
    }
    return img;
}

QImage splash()
{
    // If the font file cannot be loaded, the id is -1, the family list comes back empty and the
    // fixed family name below is used.
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    const QString family = families.isEmpty() ? QStringLiteral("IPAPGothic") : families.first();

    QImage img = newImage(300, 75, rgb(0xfff6e6));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A diagonal gradient from the top left to the bottom right corner of the 300 by 75 image.
    QLinearGradient g(0, 0, 300, 75);
    g.setColorAt(0, rgb(0xfffaf0));
    g.setColorAt(1, rgb(0xffe3c2));
    p.fillRect(img.rect(), g);
    {
        // a soft warm disc behind the emblem
        QRadialGradient glow(QPointF(38, 37), 44);
        glow.setColorAt(0, rgb(0xffd9a8, 200));
        glow.setColorAt(1, rgb(0xffd9a8, 0));
        p.fillRect(img.rect(), glow);
    }
    // The emblem is drawn at 1:1 in its 64 unit space, shifted into the left part of the image;
    // save and restore keep that shift off the title.
    p.save();
    p.translate(7, 5.5);
    {
        Ink k(p, 1.0, false);
        emblem(k, true);
    }
    p.restore();

    QFont title(family);
    title.setPixelSize(31);
    title.setStyleStrategy(QFont::PreferAntialias);
    QPainterPath umami, ledger;
    umami.addText(QPointF(84, 37), title, QStringLiteral("Umami"));
    // The second word starts 1.5 pixels past the right edge of the first word's outline, so the
    // two words sit together without depending on the font's spacing.
    const qreal umamiWidth = umami.boundingRect().right() + 1.5;
    ledger.addText(QPointF(umamiWidth, 37), title, QStringLiteral("Ledger"));
    // Halos for both words are stroked before either word is filled, so no halo can cover letters
    // already filled.
    for (const QPainterPath *path : {&umami, &ledger}) {   // white halo first, then the letters
        p.setPen(QPen(rgb(0xffffff), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(*path);
    }
    p.setPen(QPen(rgb(0xd2502a), 1.1));
    p.setBrush(rgb(0xdc5a2e));
    p.drawPath(umami);
    p.setPen(QPen(rgb(0x5e3a20), 1.1));
    p.setBrush(rgb(0x6b4327));
    p.drawPath(ledger);

    p.setPen(QPen(rgb(0xeaa56c), 1));
    p.drawLine(QPointF(85, 43.5), QPointF(292, 43.5));
    QFont sub(family);
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(rgb(0x8a5a36));
    p.drawText(QPointF(86, 58), QStringLiteral("わが家のおいしいレシピ帳"));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0xc58650), 1));
    // The half-pixel offset puts the one-pixel border exactly on the outermost pixel rows and
    // columns.
    p.drawRect(QRectF(0.5, 0.5, 299, 74));
    // Ends painting before the image is returned.
    p.end();
    return img;
}

QImage progressFrame(int frame)
{
    return drawn(50, 25, 1, false, [frame](Ink &k) {
        // three puffs of steam, each a third of a cycle behind the other
        for (int j = 0; j < 3; ++j) {
            // Each puff's phase is offset by a third of a cycle; frame 2 gives t 0.25 for the
            // first puff and about 0.583 for the second.
            qreal t = std::fmod(frame / 8.0 + j / 3.0, 1.0);
            const qreal y = 11 - t * 10;
            const qreal x = 25 + (j - 1) * 5.5 + std::sin(2 * M_PI * (t + j * 0.3)) * 1.6;
            const qreal r = 1.5 + t * 2.6;
            // Fades out toward 20% as the puff rises and fades in over the first 0.12 of its
            // cycle; t 0 gives 102 and t 0.1 gives 211.
            const int alpha = int(255 * (1 - t * 0.8) * qMin(1.0, t * 5 + 0.4));
            // white with a grey rim, so the steam shows on the silver panel
            k.ellipse(QRectF(x - r, y - r, 2 * r, 2 * r), rgb(0xffffff, alpha), rgb(0x7f8c9a, alpha * 3 / 4),
                      false);
        }
        const QColor pot = rgb(0x2f9d93), dark = rgb(0x3a474e);
        // The handles come before the body, which covers their inner ends.
        k.roundRect(QRectF(10.5, 15.5, 4, 3), 1, dark);
        k.roundRect(QRectF(35.5, 15.5, 4, 3), 1, dark);
        QPainterPath body;
        body.moveTo(13.5, 14.5);
        body.lineTo(36.5, 14.5);
        body.lineTo(36.5, 21.5);
        body.quadTo(36.5, 24.5, 33.5, 24.5);
        body.lineTo(16.5, 24.5);
        body.quadTo(13.5, 24.5, 13.5, 21.5);
        body.closeSubpath();
        k.shape(body, pot);
        k.line(QPointF(14, 17.5), QPointF(36, 17.5), pot.lighter(140), 1);
        // the lid rattles on every other frame
        const bool lifted = frame % 2 == 1;
        k.p.save();
        // Frames 1 and 5 tilt the lid by -6 degrees about its right rim at (36, 14.5); frames 3
        // and 7 use rotation 0 with a net shift of one unit up; even frames leave the lid in
        // place.
        if (lifted) {
            k.p.translate(36, 14.5);
            k.p.rotate(frame % 4 == 1 ? -6 : 0);
            k.p.translate(-36, frame % 4 == 1 ? -14.5 : -15.5);
        }
        QPainterPath lid;
        lid.moveTo(12.5, 15);
        lid.cubicTo(14.5, 9.5, 35.5, 9.5, 37.5, 15);
        lid.closeSubpath();
        k.shape(lid, pot.lighter(112));
        k.roundRect(QRectF(22.5, 9, 5, 3), 1, dark);
        k.p.restore();
    });
}

QImage appIcon(int px)
{
    // Scales the 64 unit emblem to px, so 32 pixels gives 0.5; the fine details appear from 48
    // pixels up.
    return drawn(px, px, px / 64.0, false, [px](Ink &k) { emblem(k, px >= 48); });
}

}  // namespace art
