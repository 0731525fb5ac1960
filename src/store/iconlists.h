#pragma once

#include "store/cookitem.h"

#include <QList>
#include <QPixmap>

// The user icon bitmaps of the "Icon" folder: every ".bmp" (extension
// compared lower-cased), in listing order.
QStringList UserIconFileNames(const QString &iconDir);

// The recipe icon lists in their two sizes: the built-in icons first, then
// the user's bitmaps from the "Icon" folder, with the tables that tie those
// bitmaps' file names to their indexes.
class TIconLists {
public:
    static constexpr int BuiltInCount = 33;

    void loadBuiltIn();
    // Appends every ".bmp" of the folder (extension compared lower-cased),
    // in listing order. False with a message when a bitmap cannot be read;
    // the icons before it stay loaded.
    bool loadUserIcons(const QString &iconDir, QString *error);
    // Appends one bitmap as a user icon; returns its index.
    int addUserIcon(const QImage &image, const QString &fileName);

    int count() const { return ImageList32.size(); }
    QPixmap icon16(int index) const;
    QPixmap icon32(int index) const;

    QList<QPixmap> ImageList16;
    QList<QPixmap> ImageList32;
    TIconTables tables;
};
