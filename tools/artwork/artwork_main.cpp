// Draws the program's artwork into <res>/bitmaps/<n>.png and
// <res>/icons/<n>.png, each with its twin <n>@2x.png drawn at twice the
// scale for high-density screens, and writes the resource file
// <res>/artwork.qrc that embeds them together with the strings. What the
// main window's first paint draws is kept as plain pixels instead of a PNG
// at scale 1 (<n>.rgb32, see pixel_file_format.h), in
// <res>/artwork_pixels.qrc, stored uncompressed.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

#include "catalogue.h"
#include "pixel_file_format.h"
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
// default level, decoded in less than half the time (a 1280x720 background
// in 3.6 ms where it took 8.6).
constexpr int kPngQuality = 66;

// What the main window's first paint draws, kept as plain pixels at scale 1:
// decoding the background alone took longer than the rest of the window's
// start-up after Qt's own, and with none of them a PNG, no image reader is
// set up before the window is on the screen. Their twins, drawn only on
// high-density screens, stay PNG files.
constexpr int kStoredAsPixels[] = {IDB_CLOSE,    IDB_MAIN_BACKGROUND, IDB_SCANNING,
                                   IDB_MAXIMISE, IDB_MINIMISE,        IDB_GEAR};

bool StoredAsPixels(int id, const Scale& scale) {
    return scale.factor == 1 && std::ranges::find(kStoredAsPixels, id) != std::end(kStoredAsPixels);
}

QString ArtworkName(const char* folder, int id, const Scale& scale, const char* extension = "png") {
    return QStringLiteral("%1/%2%3.%4")
        .arg(QLatin1String(folder))
        .arg(id)
        .arg(QLatin1String(scale.suffix))
        .arg(QLatin1String(extension));
}

QString BitmapName(int id, const Scale& scale) {
    return ArtworkName("bitmaps", id, scale, StoredAsPixels(id, scale) ? "rgb32" : "png");
}

void AppendLittleEndian(QByteArray& bytes, quint32 value) {
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, sizeof word);
}

bool WritePixelFile(const QImage& drawn, const QString& path) {
    const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(vaz::res::kPixelFileMagic, sizeof vaz::res::kPixelFileMagic);
    AppendLittleEndian(bytes, quint32(image.width()));
    AppendLittleEndian(bytes, quint32(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) AppendLittleEndian(bytes, row[x]);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool SaveBitmap(const QImage& drawn, int id, const Scale& scale, const QString& path) {
    if (StoredAsPixels(id, scale)) return WritePixelFile(drawn, path);
    // 24-bit, as the program's bitmaps are.
    return drawn.convertToFormat(QImage::Format_RGB888).save(path, "PNG", kPngQuality);
}

// A resource file with these <file> elements, as they stand.
bool WriteResourceFile(const QString& path, const QStringList& entries) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<!-- Written by tools/artwork; regenerate with the vaz_artwork target. -->\n";
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString& entry : entries) out << "    " << entry << "\n";
    out << "  </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

QString FileEntry(const QString& name) {
    return QStringLiteral("<file>%1</file>").arg(name);
}

bool WriteQrc(const QDir& res, const std::vector<int>& bitmapIds) {
    QStringList entries;
    for (int id : bitmapIds) {
        for (const Scale& scale : kScales) {
            if (!StoredAsPixels(id, scale)) entries << FileEntry(BitmapName(id, scale));
        }
    }
    for (const Scale& scale : kScales)
        entries << FileEntry(ArtworkName("icons", IDI_MAINFRAME, scale));
    for (const QString& name : QDir(res.filePath(QStringLiteral("strings")))
                                   .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        entries << FileEntry(QStringLiteral("strings/") + name);
    }
    return WriteResourceFile(res.filePath(QStringLiteral("artwork.qrc")), entries);
}

// The pixel files in a resource file of their own, uncompressed. The
// resource compiler lays each file's bytes behind a 4-byte length, and each
// pixel file is 16 + 4N bytes: with nothing else between them, every file's
// pixels stay 4-byte aligned wherever the first one is (the compiler aligns
// an array this large; the reader copies where it was not).
bool WritePixelsQrc(const QDir& res) {
    QStringList entries;
    for (int id : kStoredAsPixels) {
        entries << QStringLiteral("<file compression-algorithm=\"none\">%1</file>")
                       .arg(BitmapName(id, kScales[0]));
    }
    return WriteResourceFile(res.filePath(QStringLiteral("artwork_pixels.qrc")), entries);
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
            const QString path = res.filePath(BitmapName(entry.id, scale));
            if (!SaveBitmap(entry.draw(scale.factor), entry.id, scale, path)) {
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
    if (!WriteQrc(res, ids) || !WritePixelsQrc(res)) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    std::printf(
        "%zu bitmaps and the icon, each with its @2x twin, artwork.qrc and artwork_pixels.qrc "
        "written to %s\n",
        ids.size(), argv[1]);
    return 0;
}
