#pragma once

#include <QImage>

// The picture as an opaque image: where it is transparent (or partly so) it
// lies on white, the ground the program's JPEG pictures and bitmaps have.
// A picture without an alpha channel only changes its format.
QImage OnWhite(const QImage &image);
