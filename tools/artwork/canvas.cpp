/*
 * Allocates scaled, uninitialised pixels whose device ratio keeps painter coordinates logical.
 */
#include "canvas.h"

namespace vaz::artwork {

QImage NewCanvas(QSize logicalSize, int scale, QImage::Format format) {
    QImage image(logicalSize * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace vaz::artwork
