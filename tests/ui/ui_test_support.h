// Helpers shared by the window tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <ostream>

namespace vaz::ui_test {

// What the widget shows, with its children.
inline QImage Snapshot(QWidget* widget) {
    // One fixed format without transparency lets snapshots of different widgets be compared pixel
    // by pixel.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

struct Pixel {
    QRgb value;
    // Alpha is left out: 0x00102030 equals 0xFF102030.
    bool operator==(const Pixel& other) const {
        return qRed(value) == qRed(other.value) && qGreen(value) == qGreen(other.value) &&
               qBlue(value) == qBlue(other.value);
    }
};

// GoogleTest uses this operator to print a failed comparison as colours.
inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "rgb(" << qRed(p.value) << "," << qGreen(p.value) << "," << qBlue(p.value) << ")";
}

inline Pixel At(const QImage& image, int x, int y) {
    // The point counts in image pixels and must lie inside the image.
    return {image.pixel(x, y)};
}

}  // namespace vaz::ui_test
