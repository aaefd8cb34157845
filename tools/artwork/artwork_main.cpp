// Draws the program's artwork into <res>/bitmaps/<n>.png and
// <res>/icons/<n>.png, each with its twin <n>@2x.png drawn at twice the
// scale for high-density screens, and writes the resource file
// <res>/artwork.qrc that embeds them together with the strings.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "catalogue.h"
#include "resource.h"
#include "window_glyphs.h"

namespace {

// Scale 1 and its twin at 2; Qt's own suffix marks the twin, so that its
// image reader gives it a device pixel ratio of 2.
struct Scale {
    int factor;
    const char* suffix;
};
constexpr Scale kScales[] = {{1, ""}, {2, "@2x"}};

// Qt's PNG quality 66 is zlib's level 3: files a third larger than at the
// default level, decoded in less than half the time (the main window's
// background, 1280x720, in 3.6 ms where it took 8.6), and the first paint
// waits for that decoding.
constexpr int kPngQuality = 66;

QString ArtworkName(const char* folder, int id, const Scale& scale) {
    return QStringLiteral("%1/%2%3.png")
        .arg(QLatin1String(folder))
        .arg(id)
        .arg(QLatin1String(scale.suffix));
}

bool WriteQrc(const QDir& res, const std::vector<int>& bitmapIds) {
    QFile file(res.filePath(QStringLiteral("artwork.qrc")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<!-- Written by tools/artwork; regenerate with the vaz_artwork target. -->\n";
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (int id : bitmapIds) {
        for (const Scale& scale : kScales)
            out << "    <file>" << ArtworkName("bitmaps", id, scale) << "</file>\n";
    }
    for (const Scale& scale : kScales)
        out << "    <file>" << ArtworkName("icons", IDI_MAINFRAME, scale) << "</file>\n";
    for (const QString& name : QDir(res.filePath(QStringLiteral("strings")))
                                   .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        out << "    <file>strings/" << name << "</file>\n";
    }
    out << "  </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <res folder>\n", argv[0]);
        return 2;
    }
    const QDir res(QString::fromLocal8Bit(argv[1]));
    res.mkpath(QStringLiteral("bitmaps"));
    res.mkpath(QStringLiteral("icons"));

    std::vector<int> ids;
    for (const vaz::artwork::BitmapEntry& entry : vaz::artwork::BitmapCatalogue()) {
        for (const Scale& scale : kScales) {
            // 24-bit, as the program's bitmaps are.
            const QImage image = entry.draw(scale.factor).convertToFormat(QImage::Format_RGB888);
            const QString path = res.filePath(ArtworkName("bitmaps", entry.id, scale));
            if (!image.save(path, "PNG", kPngQuality)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        ids.push_back(entry.id);
    }
    std::sort(ids.begin(), ids.end());
    for (const Scale& scale : kScales) {
        const QString iconPath = res.filePath(ArtworkName("icons", IDI_MAINFRAME, scale));
        if (!vaz::artwork::DrawProgramIcon(scale.factor).save(iconPath, "PNG", kPngQuality)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(iconPath));
            return 1;
        }
    }
    if (!WriteQrc(res, ids)) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    std::printf("%zu bitmaps and the icon, each with its @2x twin, and artwork.qrc written to %s\n",
                ids.size(), argv[1]);
    return 0;
}
