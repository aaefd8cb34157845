// Images over bitmaps kept as plain pixels (the layout is in
// pixel_file_format.h).
#pragma once

#include <QByteArrayView>
#include <QImage>

namespace vaz::ui {

// An RGB32 image over bytes laid out as a pixel file, null when they are not
// one: a wrong magic, no pixels, or a length other than the header's sizes
// call for. The image draws from the bytes themselves where they are 4-byte
// aligned, so they must outlive it (embedded resources do); otherwise it
// holds a copy.
QImage ImageOverPixelFile(QByteArrayView bytes);

}  // namespace vaz::ui
