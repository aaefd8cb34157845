// Resources by number from the program's embedded resource file: bitmaps
// (bitmaps/<n>.png), icons (icons/<n>.png) and strings (strings/<n>.txt).
// Bitmaps and icons also come as twins drawn at twice the scale
// (<n>@2x.png) for screens of more than one device pixel per logical pixel.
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
    // What to draw, at its logical size, on a device of this pixel ratio:
    // above 1 the bitmap's twin (device pixel ratio 2) where there is one,
    // otherwise image.
    QImage ImageFor(qreal devicePixelRatio) const;
};

// A bitmap that cannot be loaded comes back null (id 0).
ResourceBitmap LoadResourceBitmap(int id);
QIcon LoadResourceIcon(int id);
// Empty when the string does not exist.
QString LoadResourceString(int id);
