// A blank image to draw a bitmap on in its logical coordinates, at a scale:
// at 2 the painter draws every line and letter with twice the pixels, so the
// twin of a bitmap is sharp rather than an enlarged copy.
#pragma once

#include <QImage>

namespace vaz::artwork {

QImage NewCanvas(QSize logicalSize, int scale, QImage::Format format = QImage::Format_RGB32);

}  // namespace vaz::artwork
