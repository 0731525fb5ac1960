/*
 * Turns the thumbnail strip into numbers and images: which entries get a thumbnail, the fixed
 * geometry of thumbnail k, the size a photo is shown at, and the photo itself, read from disk
 * already shrunk to that size.
 */
#include "list/thumbnails.h"

#include "store/recipefiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace Thumbnails {

bool Wanted(const TCookItem &item, const QString &group, const QString &allGroups)
{
    // An entry hidden by refinement or belonging to another group gets no thumbnail, whatever its
    // photo.
    if (!item.Visible || (group != allGroups && group != item.Group))
        return false;
    return item.ExistStr == u"○";
}

QList<int> Entries(const TCookItems &items, const QString &group, const QString &allGroups)
{
    QList<int> out;
    for (int i = 0; i < items.size(); ++i)
        if (Wanted(items.at(i), group, allGroups))
            out.append(i);
    return out;
}

QRect ImageRect(int k)
{
    // Each thumbnail starts Pitch (85) pixels below the one before: thumbnail 2 has its picture at
    // y=175.
    return QRect(5, 5 + Pitch * k, Size, Size);
}

QRect LabelRect(int k, int labelWidth)
{
    // The label sits at y=65+85k, directly under the 60-pixel box whose top is at 5+85k.
    return QRect(5, 65 + Pitch * k, labelWidth, 12);
}

int StripHeight(int n)
{
    // For n=1 the last label's bottom is 76, giving 85; for n=2 it gives 170, which leaves eight
    // pixels below the last name.
    return n > 0 ? LabelRect(n - 1, 0).bottom() + 1 + 8 : 0;
}

QSize FittedSize(const QSize &picture, const QSize &box)
{
    if (picture.isEmpty())
        return QSize();
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // The aspect is kept: 1200x900 becomes 60x45. The 1-pixel floor stops a very long side from
    // rounding the other down to 0, as 6000x10 would otherwise give 60x0.
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage Load(const QString &path, QString *error)
{
    // One read of the whole file, then decoding from memory: cheaper than
    // the decoder's many small reads.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // The size may be unknown before decoding; then no early scaling is asked for, and the picture
    // is shrunk after it is read.
    const QSize full = reader.size();
    if (full.isValid()) {
        const QSize shown = FittedSize(full);
        if (shown != full)
            reader.setScaledSize(shown);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    // A reader without scaling of its own gives the whole picture.
    const QSize shown = FittedSize(image.size());
    if (image.size() != shown)
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString PhotoPath(const QString &cookDir, const TCookItem &item)
{
    // Folders copied from Windows may spell the name in another case.
    const QString dir = JoinPath(cookDir, item.Caption);
    // An empty result (no match) falls back to the usual spelling, so a failed Load names that
    // path.
    const QString found = FindFileNoCase(dir, RecipeFiles::PhotoFile);
    return found.isEmpty() ? JoinPath(dir, RecipeFiles::PhotoFile) : found;
}

} // namespace Thumbnails
