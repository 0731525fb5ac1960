#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

// The recipe photo pane (`Image1`): the picture centred and scaled down to
// fit, never enlarged. A picture read from a JPEG file keeps that file's
// bytes, so saving an untouched photo writes it back unchanged instead of
// compressing it once more.
class TPhotoView : public QWidget {
    Q_OBJECT
public:
    explicit TPhotoView(QWidget *parent = nullptr);

    // What the pane shows: the picture and, when it came from a JPEG file,
    // that file's bytes.
    struct Picture {
        QImage image;
        QByteArray jpeg;
    };

    bool isEmpty() const { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    const QByteArray &jpegBytes() const { return m_jpeg; }

    // Shows a JPEG file's picture; false with a message when it cannot be read.
    bool loadJpegFile(const QString &path, QString *error);
    // Shows a picture that has no JPEG form yet (bitmap, clipboard). JPEG
    // knows no transparency: a transparent part is shown and kept white.
    void setImage(const QImage &image);
    void clear();
    Picture picture() const { return {m_image, m_jpeg}; }
    void setPicture(const Picture &picture);
    // The bytes that "写真.jpg" gets: the original file, or a fresh encoding.
    QByteArray toJpeg() const { return JpegOf(picture()); }
    static QByteArray JpegOf(const Picture &picture);

    void setBackground(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QByteArray m_jpeg;
    QColor m_background;
};
