/*
 * Paints the strip's optional picture, tiled from the top-left over the whole widget, after the
 * base widget's own painting.
 */
#include "base/backgroundbar.h"

#include <QPainter>

void TileBackground(QPainter &painter, const QRect &area, const QPixmap &tile)
{
    if (tile.isNull() || area.isEmpty())
        return;
    painter.drawTiledPixmap(area, tile, QPoint(0, 0));
}

void TBackgroundBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // With no picture set, the strip keeps only what the base widget painted.
    if (m_background.isNull())
        return;
    QPainter p(this);
    TileBackground(p, rect(), m_background);
}
