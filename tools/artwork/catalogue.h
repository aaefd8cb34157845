// Every bitmap of the program by resource number, with how to draw it.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

namespace vaz::artwork {

struct BitmapEntry {
    int id;
    // Draws the bitmap with scale times its pixels in each direction.
    std::function<QImage(int scale)> draw;
};

std::vector<BitmapEntry> BitmapCatalogue();

}  // namespace vaz::artwork
