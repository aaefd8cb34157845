#include "resources.h"

#include <QFile>
#include <QResource>
#include <map>

#include "artwork_resources.h"
#include "pixel_file.h"

namespace {

// ending: what follows the number, ".png" or the twin's "@2x.png".
QString ResourcePath(const char* folder, int id, const char* ending) {
    vaz::res::InitArtworkResources();
    return QStringLiteral(":/%1/%2%3")
        .arg(QLatin1String(folder))
        .arg(id)
        .arg(QLatin1String(ending));
}

// A bitmap kept as plain pixels (stored uncompressed, so that its bytes are
// the program's own) is drawn from those bytes; the others, and every twin,
// are PNG files.
QImage ReadBitmap(int id, const char* ending) {
    if (qstrcmp(ending, ".png") == 0) {
        const QResource pixels(ResourcePath("bitmaps", id, ".rgb32"));
        if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression) {
            return vaz::ui::ImageOverPixelFile(
                QByteArrayView(pixels.data(), qsizetype(pixels.size())));
        }
    }
    return QImage(ResourcePath("bitmaps", id, ending)).convertToFormat(QImage::Format_RGB32);
}

// Decoded images are kept: every lamp change loads a bitmap, and QImage
// copies share their pixels. A bitmap that does not exist is kept as null.
// The cache of twins fills only on a high-density screen.
QImage CachedBitmap(std::map<int, QImage>& cache, int id, const char* ending, qreal ratio) {
    auto found = cache.find(id);
    if (found == cache.end()) {
        QImage image = ReadBitmap(id, ending);
        // Qt's reader reads the ratio from "@2x" too, unless told not to.
        image.setDevicePixelRatio(ratio);
        found = cache.emplace(id, image).first;
    }
    return found->second;
}

}  // namespace

ResourceBitmap LoadResourceBitmap(int id) {
    static std::map<int, QImage> cache;
    const QImage image = CachedBitmap(cache, id, ".png", 1);
    if (image.isNull()) return {};
    return {id, image};
}

QImage ResourceBitmap::ImageFor(qreal devicePixelRatio) const {
    if (devicePixelRatio <= 1 || IsNull()) return image;
    static std::map<int, QImage> twins;
    const QImage twin = CachedBitmap(twins, id, "@2x.png", 2);
    return twin.isNull() ? image : twin;
}

QIcon LoadResourceIcon(int id) {
    // QIcon picks the "@2x" file up by itself only when the application's
    // ratio is above 1 at this moment; naming both serves every screen.
    QIcon icon;
    icon.addFile(ResourcePath("icons", id, ".png"));
    icon.addFile(ResourcePath("icons", id, "@2x.png"));
    return icon;
}

QString LoadResourceString(int id) {
    QFile file(ResourcePath("strings", id, ".txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}
