/*
 * Builds the sample data for the print tests: a recognisable photo, a recipe item with every
 * listed field filled, and print content with ingredients, method, comment and photo, plus a font
 * mapping for the page faces.
 */
#pragma once

// A recipe with everything that reaches the page, for the print tests.
#include "base/options.h"
#include "print/recipeprint.h"
#include "store/cookitem.h"

#include <QFont>
#include <QImage>
#include <QPainter>

inline void MapPrintFaces()
{
    // Requests for these two family names fall back to the IPA Gothic faces, which QFont uses when
    // the named family is not available.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

// A photo that shows at a glance whether it was cut or stretched: a frame,
// a circle and a diagonal.
inline QImage TestPhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(250, 220, 160));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 60, 20), 6));
    // The 6-pixel pen is centred on the outline, so insetting by 3 keeps the whole frame inside
    // the image.
    p.drawRect(3, 3, w - 6, h - 6);
    p.setBrush(QColor(200, 90, 40));
    // For 400×300, d is 150 and the radius 75, a circle 150 pixels across in the middle.
    const int d = std::min(w, h) / 2;
    p.drawEllipse(QPoint(w / 2, h / 2), d / 2, d / 2);
    // Runs corner to corner over the whole image.
    p.drawLine(0, 0, w, h);
    return image;
}

inline TCookItem TestItem()
{
    TCookItem item;
    item.Caption = QStringLiteral("肉じゃが");
    item.Group = QStringLiteral("夕食");
    item.Kind = QStringLiteral("煮物");
    item.Amount = QStringLiteral("4人前");
    item.Calorie = QStringLiteral("420");
    item.Price = QStringLiteral("600");
    item.WorkTime = QStringLiteral("40分");
    item.Salt = QStringLiteral("2.5g");
    return item;
}

inline TRecipePrintContent TestContent()
{
    TRecipePrintContent c;
    // Nine ingredient lines and five numbered method steps, separated by plain line breaks.
    c.ingredients = QStringLiteral("牛肉（薄切り）　200g\nじゃがいも　3個\n玉ねぎ　1個\nにんじん　1本\n"
                                   "しらたき　1袋\nだし汁　400ml\n砂糖　大さじ2\nみりん　大さじ2\n醤油　大さじ3");
    c.method = QStringLiteral("1. じゃがいもは皮をむいて一口大に切り、水にさらす。\n"
                              "2. 玉ねぎはくし形切り、にんじんは乱切りにする。\n"
                              "3. 鍋に油を熱し、牛肉を炒めて色が変わったら野菜を加えて炒める。\n"
                              "4. だし汁と砂糖、みりんを入れて落とし蓋をし、中火で10分煮る。\n"
                              "5. 醤油を加えてさらに15分、煮汁が少なくなるまで煮る。");
    c.comment = QStringLiteral("一晩おくと味がしみて、さらにおいしくなります。");
    // Same photo size as the one PrintFixture stores on disk.
    c.photo = TestPhoto(400, 300);
    return c;
}
