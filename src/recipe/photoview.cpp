/*
 * Shows one picture as a QImage and, when it came from a JPEG file or a Picture, also keeps that
 * JPEG's bytes; setImage and clear drop those bytes. JpegOf returns a Picture's stored bytes or,
 * lacking them, encodes its image after OnWhite at quality 90. paintEvent fills the background,
 * draws the picture centred and, with focus, adds a frame.
 */
#include "recipe/photoview.h"

#include "base/picture.h"
#include "store/recipefolderreader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

TPhotoView::TPhotoView(QWidget *parent) : QWidget(parent), m_background(255, 255, 225)
{
    setObjectName(QStringLiteral("Image1"));
    setAccessibleName(QStringLiteral("画像"));
    setMinimumSize(40, 40);
    // Its menu (load, paste, delete) has no other way in from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
}

bool TPhotoView::loadJpegFile(const QString &path, QString *error)
{
    // Any "*.jpg" of the folder comes here: a FIFO would block the program,
    // a huge file fill its memory.
    const QFileInfo info(path);
    // Only an existing path is checked here; a missing one fails at open below. isFile chooses the
    // problem reported: TooLarge for an oversized regular file, NotRegular otherwise.
    if (info.exists() && (!info.isFile() || info.size() > MaxRecipePictureBytes)) {
        if (error)
            *error = RecipeFileProblemText(info.isFile() ? RecipeFileRead::TooLarge : RecipeFileRead::NotRegular,
                                           path, MaxRecipePictureBytes);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    // Decoding from the bytes read once means m_jpeg holds exactly the data that decoded, with no
    // second read of the file.
    QByteArray bytes = f.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    m_image = image;
    m_jpeg = bytes;
    update();
    return true;
}

void TPhotoView::setImage(const QImage &image)
{
    m_image = OnWhite(image);
    // The bytes of any earlier JPEG no longer match the new image.
    m_jpeg.clear();
    update();
}

void TPhotoView::setPicture(const Picture &picture)
{
    m_image = picture.image;
    m_jpeg = picture.jpeg;
    update();
}

void TPhotoView::clear()
{
    m_image = QImage();
    m_jpeg.clear();
    update();
}

QByteArray TPhotoView::JpegOf(const Picture &picture)
{
    // Stored bytes take precedence; with neither bytes nor an image the result is empty.
    if (!picture.jpeg.isEmpty() || picture.image.isNull())
        return picture.jpeg;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(OnWhite(picture.image));
    return bytes;
}

void TPhotoView::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void TPhotoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    if (!m_image.isNull()) {
        QSize size = m_image.size();
        // Pictures only shrink to fit, never grow: 800×600 in a 400×400 view becomes 400×300 at
        // (0, 50), while 200×100 keeps its size, centred.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }
    if (hasFocus()) {
        // A dotted black and white frame shows on the blue ground and on
        // any picture; the style's focus tint would cover the whole photo.
        const QRect frame = rect().adjusted(1, 1, -2, -2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(frame);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(frame);
    }
}
