#pragma once

#include <QImage>
#include <QWidget>

class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;

// A picture centred in its widget and scaled, up or down, to fit while
// keeping its proportions.
class TFitPicture : public QWidget {
    Q_OBJECT
public:
    explicit TFitPicture(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Where the picture is drawn inside the widget.
    QRect pictureRect() const;

Q_SIGNALS:
    void hovered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

// The small picture that pops up over a link (`TLinkThumbnailForm`): 115 by
// 100 pixels without a frame. It goes away when the program loses the focus
// or the mouse moves onto it.
class TLinkThumbnailForm : public QWidget {
    Q_OBJECT
public:
    explicit TLinkThumbnailForm(QWidget *parent = nullptr);
    // False when the file cannot be read as a picture.
    bool loadPicture(const QString &path);
    TFitPicture *Image1 = nullptr;
};

// The picture of a link at its full size or fitted to the window
// (`TLinkPictureForm`, "参照画像").
class TLinkPictureForm : public QWidget {
    Q_OBJECT
public:
    explicit TLinkPictureForm(QWidget *mainWindow);
    bool loadPicture(const QString &path);
    // Shows the window without making it modal; the first time it is centred
    // on the main window.
    void showPicture();

    QAction *tbtnFit = nullptr;    // "フォームのサイズで表示する"
    QAction *tbtnActual = nullptr; // "実際の大きさで表示する"
    QStackedWidget *Views = nullptr;
    TFitPicture *FitImage = nullptr;
    QScrollArea *ActualScroll = nullptr;
    QLabel *ActualImage = nullptr;

private:
    QWidget *m_mainWindow;
    bool m_placed = false;
};
