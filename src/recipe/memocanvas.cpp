/*
 * Holds the memo as one RGB32 QImage whose size is also the widget's fixed size. reset makes a
 * fresh white image, and loadBitmap replaces it from a BMP file. toBitmap encodes it as BMP bytes,
 * which saveBitmap passes to TextCodec::writeBytes. paintEvent draws it unscaled at the top-left
 * corner.
 */
#include "recipe/memocanvas.h"

#include "base/textcodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

TMemoCanvas::TMemoCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgDraw"));
    setAccessibleName(QStringLiteral("手書きメモ"));
    reset(100, 100);
}

void TMemoCanvas::reset(int width, int height)
{
    // qMax keeps both sides at least 1, so reset(0, -5) gives a 1×1 white canvas rather than a
    // null image.
    m_image = QImage(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    setFixedSize(m_image.size());
    update();
}

bool TMemoCanvas::loadBitmap(const QString &path, QString *error)
{
    QImageReader reader(path, "bmp");
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    // On a failed read the old image stays. On success, converting to RGB32 gives the drawing
    // tools the same format through bitmap() as after reset.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    setFixedSize(m_image.size());
    update();
    return true;
}

bool TMemoCanvas::saveBitmap(const QString &path, QString *error) const
{
    // Our own temporary name, which opening the recipe clears away when a
    // run is killed meanwhile (QSaveFile's would stay for good).
    QByteArray bytes;
    return toBitmap(&bytes, error) && TextCodec::writeBytes(path, bytes, error);
}

bool TMemoCanvas::toBitmap(QByteArray *bytes, QString *error) const
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(m_image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    return true;
}

void TMemoCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}
