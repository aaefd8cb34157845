#include "pixel_file.h"

#include <QtEndian>
#include <bit>
#include <cstdint>
#include <cstring>

#include "pixel_file_format.h"

// The stored pixels are little-endian words, which an RGB32 image reads as
// they are only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace vaz::ui {

QImage ImageOverPixelFile(QByteArrayView bytes) {
    using vaz::res::kPixelFileHeaderBytes;
    using vaz::res::kPixelFileMagic;
    if (bytes.size() < kPixelFileHeaderBytes ||
        std::memcmp(bytes.data(), kPixelFileMagic, sizeof kPixelFileMagic) != 0) {
        return {};
    }
    const auto* header = reinterpret_cast<const uchar*>(bytes.data());
    const quint32 width = qFromLittleEndian<quint32>(header + 8);
    const quint32 height = qFromLittleEndian<quint32>(header + 12);
    // Both below 2^16, so that the product cannot overflow.
    constexpr quint32 kLargest = 1u << 16;
    if (width == 0 || height == 0 || width >= kLargest || height >= kLargest) return {};
    if (bytes.size() - kPixelFileHeaderBytes != qsizetype(width) * height * 4) return {};
    const uchar* pixels = header + kPixelFileHeaderBytes;
    const QImage image(pixels, int(width), int(height), qsizetype(width) * 4, QImage::Format_RGB32);
    const bool aligned = reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) == 0;
    return aligned ? image : image.copy();
}

}  // namespace vaz::ui
