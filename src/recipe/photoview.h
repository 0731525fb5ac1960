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

    bool isEmpty() const { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    const QByteArray &jpegBytes() const { return m_jpeg; }

    // Shows a JPEG file's picture; false with a message when it cannot be read.
    bool loadJpegFile(const QString &path, QString *error);
    // Shows a picture that has no JPEG form yet (bitmap, clipboard).
    void setImage(const QImage &image);
    void clear();
    // The bytes that "写真.jpg" gets: the original file, or a fresh encoding.
    QByteArray toJpeg() const;

    void setBackground(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QByteArray m_jpeg;
    QColor m_background;
};
