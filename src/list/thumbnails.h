#pragma once

#include "store/cookitem.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The thumbnail strip as data: which recipes get a thumbnail, where the
// k-th picture and its name go, and the picture itself.
namespace Thumbnails {

constexpr int Size = 60;     // the picture box is Size x Size
constexpr int Pitch = 85;    // from one thumbnail to the next

// Whether an entry gets a thumbnail: it is listed (refinement flag and group
// filter) and has its photo ("○").
bool Wanted(const TCookItem &item, const QString &group, const QString &allGroups);
// Catalogue indexes, in catalogue order, of the entries that get one.
QList<int> Entries(const TCookItems &items, const QString &group, const QString &allGroups);

// The picture box and the name label of thumbnail k.
QRect ImageRect(int k);
QRect LabelRect(int k, int labelWidth);
// The height the strip needs for n thumbnails.
int StripHeight(int n);

// The size a picture of this size is shown at in the box: shrunk to fit
// with its aspect kept, never enlarged.
QSize FittedSize(const QSize &picture, const QSize &box = QSize(Size, Size));

// The photo read at the size it is shown at. A JPEG is scaled while it is
// decoded, far cheaper than decoding every pixel of a large photo. A null
// image (with the reason in *error) when the file cannot be read.
QImage Load(const QString &path, QString *error = nullptr);

// The photo file of a recipe under the recipe folder.
QString PhotoPath(const QString &cookDir, const TCookItem &item);

} // namespace Thumbnails
