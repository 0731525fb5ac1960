#pragma once

#include "list/sidepanel.h"
#include "store/cookitem.h"

#include <QImage>
#include <QPointer>
#include <functional>

class QProgressBar;
class QScrollArea;
class TProgressForm;
class TRecipeListPanel;

// One thumbnail picture ("MkImg" + k): the photo centred in its box, the
// recipe name as tooltip. A click (or Space/Enter) asks for the recipe.
class TThumbnailImage : public QWidget {
    Q_OBJECT
public:
    TThumbnailImage(const QImage &image, const QString &caption, QWidget *parent);
    const QImage &image() const { return m_image; }

Q_SIGNALS:
    void clicked(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_image;
};

// The thumbnail panel ("ｻﾑﾈｲﾙ数：n") left of the recipe list: a strip of the
// listed recipes' photos with their names, in catalogue order.
class TThumbnailPanel : public TSidePanel {
    Q_OBJECT
public:
    struct Services {
        TProgressForm *progress = nullptr;
        QLabel *statusPanel = nullptr;        // panel 1 of the status bar
        QProgressBar *progressBar = nullptr;  // the status bar's progress bar
        std::function<QPixmap()> background;  // the tile behind the strip
        std::function<QString()> cookDir;
    };

    TThumbnailPanel(TRecipeListPanel &list, const TCookItems &items, Services services,
                    QWidget *parent = nullptr);

    // Builds the strip for the recipes listed now. A photo that cannot be
    // read ends the build there, with an error box; the thumbnails made so
    // far stay.
    void MakeThumbnailStrip();
    void FreeThumbnailStrip();
    // Selects the first listed recipe of that name, if there is one.
    void ThumbnailClick(const QString &caption);

    int fTotalPictureCount = 0;
    QLabel *Panel6 = nullptr;          // title with the count
    QLabel *Panel5 = nullptr;          // close box
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *PaintBox1 = nullptr;      // the strip, tiled with the background

private:
    void setStatus(const QString &text);

    TRecipeListPanel &m_list;
    const TCookItems &m_items;
    Services m_services;
    // Thumbnail k's picture and label.
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> m_thumbs;
};
