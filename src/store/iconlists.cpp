/*
 * Builds two pixmap lists, one at 16 and one at 32 pixels, that share one index. loadBuiltIn
 * appends the resource icons, then loadUserIcons reads each user bitmap and hands it to
 * addUserIcon. addUserIcon appends the bitmap's two scaled copies and records its file name and
 * index in the tables. Lookups by index give a null pixmap outside the lists.
 */
#include "store/iconlists.h"

#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

namespace {

// Bitmap icons carry no alpha: the colour of the top-left pixel is the
// transparent one, as with the reference image lists.
QPixmap iconFromBitmap(const QImage &source, int size)
{
    QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The alpha byte is forced on both sides of the comparison, so only the colour counts. For a
    // null source the scaled image is null too, and the loop below never runs.
    const QRgb key = source.isNull() ? 0 : source.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < scaled.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(scaled);
}

} // namespace

void TIconLists::loadBuiltIn()
{
    for (int i = 0; i < BuiltInCount; ++i) {
        const QString name = QStringLiteral("%1.png").arg(i, 2, 10, QLatin1Char('0'));
        ImageList16.append(QPixmap(QStringLiteral(":/icons/recipe16/") + name));
        ImageList32.append(QPixmap(QStringLiteral(":/icons/recipe32/") + name));
    }
}

int TIconLists::addUserIcon(const QImage &image, const QString &fileName)
{
    ImageList16.append(iconFromBitmap(image, 16));
    ImageList32.append(iconFromBitmap(image, 32));
    // The index comes from the 32-pixel list, so both lists have to grow together. With the 33
    // built-in icons loaded first, the first user icon gets index 33.
    const int index = ImageList32.size() - 1;
    tables.pImageFileNameTable.append(fileName);
    tables.pImageIndexTable.append(QString::number(index));
    return index;
}

QStringList UserIconFileNames(const QString &iconDir)
{
    QStringList names;
    ListRecipeNames(iconDir, &names);
    names.removeIf([](const QString &name) { return !name.toLower().endsWith(QLatin1String(".bmp")); });
    return names;
}

bool TIconLists::loadUserIcons(const QString &iconDir, QString *error)
{
    const QStringList names = UserIconFileNames(iconDir);
    for (const QString &name : names) {
        const QString path = QDir(iconDir).filePath(name);
        QImageReader reader(path);
        // The image format is taken from the file's bytes, not from its extension.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            if (error)
                *error = reader.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
            return false;
        }
        addUserIcon(image, name);
    }
    return true;
}

QPixmap TIconLists::icon16(int index) const
{
    // Any index outside the list, such as -1 for no icon, gives a null pixmap.
    return index >= 0 && index < ImageList16.size() ? ImageList16.at(index) : QPixmap();
}

QPixmap TIconLists::icon32(int index) const
{
    return index >= 0 && index < ImageList32.size() ? ImageList32.at(index) : QPixmap();
}
