#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// Turning a picture file into a user icon bitmap, without the dialog.
namespace IconFiles {

// Loads a picture by its extension: ".bmp", ".ico" (the 32x32 image when
// the file has one), ".jpg"/".jpeg", and any other format the system can
// read, such as PNG. Metafiles (".emf", ".wmf") cannot be read here. A null
// image and a message when the file cannot be read.
QImage LoadPictureAsBitmap(const QString &fileName, QString *error);
// The picture squeezed to exactly 32x32, transparent parts on white.
QImage MakeIconImage(const QImage &source);
// Where the icon of a picked file goes: the icon folder, the file's name
// without its extension, ".bmp".
QString IconTargetPath(const QString &iconDir, const QString &pickedFile);
// Writes the icon as a 24-bit Windows bitmap; the old file stays whole when
// writing fails.
bool WriteIconBitmap(const QImage &icon, const QString &path, QString *error);

// Cell k of the icon list: from (5, 5), 55 pixels to the right each time,
// and to a new row 55 pixels lower once the box is narrower than the
// current left + 105.
QPoint CellPosition(int k, int boxWidth);

} // namespace IconFiles
