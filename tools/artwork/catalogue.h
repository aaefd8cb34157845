// Every bitmap of the program by resource number, with how to draw it.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

namespace vaz::artwork {

struct BitmapEntry {
    int id;
    std::function<QImage()> draw;
};

std::vector<BitmapEntry> BitmapCatalogue();

}  // namespace vaz::artwork
