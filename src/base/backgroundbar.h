#pragma once

#include <QPixmap>
#include <QWidget>

// A tool bar strip that can show the user's background bitmap, tiled.
class TBackgroundBar : public QWidget {
    Q_OBJECT
public:
    explicit TBackgroundBar(QWidget *parent = nullptr) : QWidget(parent) {}
    void setBackground(const QPixmap &pixmap)
    {
        m_background = pixmap;
        update();
    }
    const QPixmap &background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_background;
};

// Fills a rectangle with whole tiles of the picture from its top-left corner.
void TileBackground(QPainter &painter, const QRect &area, const QPixmap &tile);
