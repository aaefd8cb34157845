// Draws the program's artwork into <res>/bitmaps/<n>.png and
// <res>/icons/<n>.png, and writes the resource file <res>/artwork.qrc that
// embeds them together with the strings.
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

bool WriteQrc(const QDir& res, const std::vector<int>& bitmapIds) {
    QFile file(res.filePath(QStringLiteral("artwork.qrc")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<!-- Written by tools/artwork; regenerate with the vaz_artwork target. -->\n";
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (int id : bitmapIds) out << "    <file>bitmaps/" << id << ".png</file>\n";
    out << "    <file>icons/" << IDI_MAINFRAME << ".png</file>\n";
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
        // 24-bit, as the program's bitmaps are.
        const QImage image = entry.draw().convertToFormat(QImage::Format_RGB888);
        const QString path = res.filePath(QStringLiteral("bitmaps/%1.png").arg(entry.id));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ids.push_back(entry.id);
    }
    std::sort(ids.begin(), ids.end());
    const QString iconPath = res.filePath(QStringLiteral("icons/%1.png").arg(IDI_MAINFRAME));
    if (!vaz::artwork::DrawProgramIcon(64).save(iconPath) || !WriteQrc(res, ids)) {
        std::fprintf(stderr, "cannot write the icon or the resource file\n");
        return 1;
    }
    std::printf("%zu bitmaps, icon and artwork.qrc written to %s\n", ids.size(), argv[1]);
    return 0;
}
