/*
 * Turns a picture file into a 32x32 icon bitmap and works out where it is stored.
 * LoadPictureAsBitmap picks a reader by extension and hands ".ico" files to readIcon; any
 * transparency is flattened onto white. MakeIconImage then squeezes that result to 32x32,
 * IconTargetPath names the ".bmp" file, and WriteIconBitmap encodes the icon in memory before
 * handing the bytes on to be written. CellPosition stands apart and gives the grid place of each
 * cell in the icon list.
 */
#include "tools/iconfiles.h"

#include "base/textcodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace IconFiles {

namespace {

// Painting onto a white-filled RGB32 canvas drops the alpha channel: fully transparent pixels come
// out white and half-transparent ones are blended with white.
QImage onWhite(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

QImage readIcon(const QString &fileName, QString *error)
{
    QImageReader reader(fileName, "ico");
    QImage best;
    // imageCount() can report 0 when the reader does not know the count, so at least one read is
    // still tried.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // An exact 32x32 image wins at once; otherwise the widest readable one is kept, e.g. of
        // 16x16 and 48x48 the 48x48 image.
        if (image.size() == QSize(32, 32))
            return onWhite(image);
        if (best.isNull() || image.width() > best.width())
            best = image;
    }
    // The error text is only set when no image could be read at all.
    if (best.isNull() && error)
        *error = reader.errorString();
    return best.isNull() ? best : onWhite(best);
}

} // namespace

QImage LoadPictureAsBitmap(const QString &fileName, QString *error)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf")) {
        if (error)
            *error = QStringLiteral("メタファイル(.emf, .wmf)はこのシステムでは読み込めません。");
        return {};
    }
    if (ext == QLatin1String("ico"))
        return readIcon(fileName, error);
    // An empty format lets QImageReader detect the format itself, which is how PNG, GIF and other
    // readable types get through.
    QByteArray format;
    if (ext == QLatin1String("bmp"))
        format = "bmp";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = "jpeg";
    QImageReader reader(fileName, format);
    // EXIF orientation is ignored, so the picture keeps its stored pixel layout.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    // Opaque pictures only change format; pictures with alpha are flattened onto white first.
    return image.hasAlphaChannel() ? onWhite(image) : image.convertToFormat(QImage::Format_RGB32);
}

QImage MakeIconImage(const QImage &source)
{
    // The aspect ratio is not kept: a 64x32 picture has its width halved and its height kept.
    return onWhite(source).scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QString IconTargetPath(const QString &iconDir, const QString &pickedFile)
{
    QString dir = iconDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // completeBaseName keeps everything before the last dot, so "a.b.png" gives "a.b.bmp", and
    // "cake.png" and "cake.jpg" both target "cake.bmp".
    return dir + QFileInfo(pickedFile).completeBaseName() + QStringLiteral(".bmp");
}

bool WriteIconBitmap(const QImage &icon, const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // RGB888 gives the 24-bit bitmap, and encoding into the memory buffer first means the target
    // path is not touched when encoding fails.
    if (!writer.write(icon.convertToFormat(QImage::Format_RGB888))) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    // Our own temporary name, which the next start clears away when a run
    // is killed meanwhile (QSaveFile's would stay for good).
    return TextCodec::writeBytes(path, bytes, error);
}

QPoint CellPosition(int k, int boxWidth)
{
    // Worked with boxWidth 241: cells 0 to 3 sit at x 5, 60, 115 and 170; at x 170, 170 + 105 =
    // 275 exceeds 241, so cell 4 starts a new row at (5, 60).
    QPoint pos(5, 5);
    for (int i = 0; i < k; ++i) {
        if (boxWidth < pos.x() + 105)
            pos = QPoint(5, pos.y() + 55);
        else
            pos.rx() += 55;
    }
    return pos;
}

} // namespace IconFiles
