// Resources by number from the program's embedded resource file: bitmaps
// (bitmaps/<n>.png), icons (icons/<n>.png) and strings (strings/<n>.txt).
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// A loaded bitmap that remembers its resource number, so that whoever shows
// it can tell which one it is.
struct ResourceBitmap {
    int id = 0;  // 0: no bitmap
    QImage image;

    bool IsNull() const { return image.isNull(); }
};

// A bitmap that cannot be loaded comes back null (id 0).
ResourceBitmap LoadResourceBitmap(int id);
QIcon LoadResourceIcon(int id);
// Empty when the string does not exist.
QString LoadResourceString(int id);
