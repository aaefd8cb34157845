// Bitmaps kept as plain pixels: what is read from the bytes, what is
// refused, and that the main window's background is drawn from the
// program's own bytes rather than from a copy.
#include "pixel_file.h"

#include <gtest/gtest.h>

#include <QResource>
#include <QtEndian>
#include <cstring>
#include <vector>

#include "pixel_file_format.h"
#include "resource.h"
#include "resources.h"

namespace {

// A 4-byte aligned buffer holding a pixel file of the given header sizes
// and pixel count.
struct PixelFile {
    std::vector<quint32> words;

    PixelFile(quint32 width, quint32 height, size_t pixels) : words(4 + pixels) {
        auto* bytes = reinterpret_cast<char*>(words.data());
        std::memcpy(bytes, vaz::res::kPixelFileMagic, 8);
        qToLittleEndian(width, bytes + 8);
        qToLittleEndian(height, bytes + 12);
        for (size_t i = 0; i < pixels; ++i)
            words[4 + i] = qToLittleEndian(0xff000000u | quint32(i));
    }
    // All of it, or without its last trim bytes.
    QByteArrayView Bytes(qsizetype trim = 0) const {
        const auto* bytes = reinterpret_cast<const char*>(words.data());
        return {bytes, qsizetype(words.size() * 4) - trim};
    }
};

TEST(PixelFile, ReadsRowsOfPixelsInOrder) {
    const PixelFile file(3, 2, 6);
    const QImage image = vaz::ui::ImageOverPixelFile(file.Bytes());
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), 0xff000000u);
    EXPECT_EQ(image.pixel(2, 0), 0xff000002u);
    EXPECT_EQ(image.pixel(0, 1), 0xff000003u);
    EXPECT_EQ(image.pixel(2, 1), 0xff000005u);
    // Aligned bytes are drawn from where they are.
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(file.words.data() + 4));
}

TEST(PixelFile, RefusesWhatIsNotOne) {
    struct Case {
        const char* what;
        quint32 width;
        quint32 height;
        size_t pixels;
        qsizetype trim;
    };
    const Case cases[] = {
        {"a pixel short", 3, 2, 5, 0},
        {"a pixel over", 3, 2, 7, 0},
        {"a byte short", 3, 2, 6, 1},
        {"no width", 0, 2, 0, 0},
        {"no height", 3, 0, 0, 0},
        {"sizes whose product overflows 32 bits", 0x10000, 0x10000, 0, 0},
        {"the header cut short", 3, 2, 0, 1},
    };
    for (const Case& c : cases) {
        const PixelFile file(c.width, c.height, c.pixels);
        EXPECT_TRUE(vaz::ui::ImageOverPixelFile(file.Bytes(c.trim)).isNull()) << c.what;
    }
    PixelFile wrongMagic(3, 2, 6);
    reinterpret_cast<char*>(wrongMagic.words.data())[0] = 'X';
    EXPECT_TRUE(vaz::ui::ImageOverPixelFile(wrongMagic.Bytes()).isNull());
    EXPECT_TRUE(vaz::ui::ImageOverPixelFile({}).isNull());
}

TEST(PixelFile, MisalignedBytesAreCopied) {
    // Two bytes into a buffer: the file's own bytes start there.
    const PixelFile file(1, 1, 1);
    std::vector<quint32> buffer(file.words.size() + 1);
    auto* shifted = reinterpret_cast<char*>(buffer.data()) + 2;
    std::memcpy(shifted, file.words.data(), file.words.size() * 4);
    const QImage image =
        vaz::ui::ImageOverPixelFile(QByteArrayView(shifted, qsizetype(file.words.size() * 4)));
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xff000000u);
    EXPECT_NE(image.constBits(), reinterpret_cast<const uchar*>(shifted + 16));
}

TEST(PixelFile, MainBackgroundIsDrawnFromTheEmbeddedBytes) {
    const QImage image = LoadResourceBitmap(IDB_MAIN_BACKGROUND).image;
    const QResource pixels(QStringLiteral(":/bitmaps/%1.rgb32").arg(IDB_MAIN_BACKGROUND));
    ASSERT_TRUE(pixels.isValid());
    EXPECT_EQ(pixels.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_EQ(image.constBits(), pixels.data() + vaz::res::kPixelFileHeaderBytes);
}

}  // namespace
