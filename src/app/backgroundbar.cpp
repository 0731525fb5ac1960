/*
 * Fills a widget's area by repeating a pixmap in a grid from its top-left corner, and paints
 * nothing while no pixmap is set.
 */
#include "app/backgroundbar.h"

#include <QPainter>

void TileBackground(QPainter &painter, const QRect &area, const QPixmap &tile)
{
    if (tile.isNull())
        return;
    // QRect's bottom and right edges are inclusive, hence <=; the last row and column may extend
    // past the area.
    for (int y = area.top(); y <= area.bottom(); y += tile.height())
        for (int x = area.left(); x <= area.right(); x += tile.width())
            painter.drawPixmap(x, y, tile);
}

void TBackgroundBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter p(this);
    TileBackground(p, rect(), m_background);
}
