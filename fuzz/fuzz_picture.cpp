// The pictures the program reads from outside through its own paths: user
// icons (".bmp", ".ico", ".jpg") and the memo bitmap. The decoders are
// Qt's; this holds what our code does around them (sizes, conversions).
#include "fuzztarget.h"

#include "tools/iconfiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

UL_FUZZ_TARGET(picture)
{
    // A header may claim any size; Qt refuses past its allocation limit
    // (256 MB). A lower one here keeps the runs quick and finds the same.
    static const bool limited = (QImageReader::setAllocationLimit(16), true);
    Q_UNUSED(limited);
    QByteArray bytes = FuzzBytes(data, size);
    static const char *const names[] = {"icon.bmp", "icon.ico", "icon.jpg"};
    const char *name = names[0];
    if (!bytes.isEmpty()) {
        name = names[uchar(bytes.at(0)) % std::size(names)];
        bytes.remove(0, 1);
    }
    const QString path = FuzzScratchFile(QString::fromLatin1(name), bytes);
    QString error;
    const QImage image = IconFiles::LoadPictureAsBitmap(path, &error);
    if (!image.isNull()) {
        const QImage icon = IconFiles::MakeIconImage(image);
        FUZZ_CHECK(icon.size() == QSize(32, 32));
    }
    // The memo: a bitmap read as the recipe window reads it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QImage memo = reader.read();
    if (!memo.isNull() && memo.width() * memo.height() <= 1 << 20) {
        // Saved as the memo is saved, it reads back pixel for pixel.
        const QImage canvas = memo.convertToFormat(QImage::Format_RGB32);
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        FUZZ_CHECK(QImageWriter(&out, "bmp").write(canvas));
        QBuffer in(&saved);
        in.open(QIODevice::ReadOnly);
        FUZZ_CHECK(QImageReader(&in, "bmp").read().convertToFormat(QImage::Format_RGB32) == canvas);
    }
    return 0;
}
