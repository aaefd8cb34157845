#include "resources.h"

#include <QFile>
#include <map>

#include "artwork_resources.h"

namespace {

QString ResourcePath(const char* folder, int id, const char* suffix) {
    vaz::res::InitArtworkResources();
    return QStringLiteral(":/%1/%2.%3")
        .arg(QLatin1String(folder))
        .arg(id)
        .arg(QLatin1String(suffix));
}

}  // namespace

// Decoded images are kept: every lamp change loads a bitmap, and QImage
// copies share their pixels.
ResourceBitmap LoadResourceBitmap(int id) {
    static std::map<int, QImage> cache;
    auto found = cache.find(id);
    if (found == cache.end()) {
        QImage image(ResourcePath("bitmaps", id, "png"));
        if (image.isNull()) return {};
        found = cache.emplace(id, image.convertToFormat(QImage::Format_RGB32)).first;
    }
    return {id, found->second};
}

QIcon LoadResourceIcon(int id) {
    return QIcon(ResourcePath("icons", id, "png"));
}

QString LoadResourceString(int id) {
    QFile file(ResourcePath("strings", id, "txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}
