#include "program_look.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace vaz::ui {
namespace {

constexpr char kStyle[] = "Fusion";
constexpr double kFontPointSize = 9.0;

void LoadShippedFonts() {
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
}

}  // namespace

void UseProgramLook() {
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(kStyle))) {
        QApplication::setStyle(style);  // the application takes it
        QApplication::setPalette(style->standardPalette());
    }
    LoadShippedFonts();
    QFont font(QString::fromLatin1(kProgramFontFamily));
    font.setPointSizeF(kFontPointSize);
    QApplication::setFont(font);
}

// Every function of Qt's font database may be called from any thread; the
// first call reads the fonts, and later ones wait for it.
FontDatabaseWarmUp::FontDatabaseWarmUp() : thread_([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
    thread_.join();
}

}  // namespace vaz::ui
