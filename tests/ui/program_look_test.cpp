// One look on every platform: whatever style, palette and font the desktop
// gives (Windows gives its own), the program draws with Fusion, Fusion's own
// palette and DejaVu Sans at 9 pt, which the skin's colours and layouts were
// made for.
#include "program_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QStyleFactory>

namespace {

TEST(ProgramLook, ReplacesTheDesktopsStylePaletteAndFont) {
    ASSERT_TRUE(QStyleFactory::keys().contains("Windows"));
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QApplication::setPalette(QPalette(Qt::darkRed));
    QApplication::setFont(QFont("DejaVu Serif", 14));

    vaz::ui::UseProgramLook();

    EXPECT_EQ(QApplication::style()->name(), "fusion");
    EXPECT_EQ(QApplication::palette(), QApplication::style()->standardPalette());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), vaz::ui::kProgramFontFamily);
    EXPECT_EQ(QApplication::font().pointSizeF(), 9.0);
}

// Run as a process of its own (ctest), the fonts are first read here: the
// window's first text is matched while the other thread reads them.
TEST(ProgramLook, TheFirstTextFindsItsFaceWhileTheFontsAreReadOnAnotherThread) {
    vaz::ui::UseProgramLook();
    const vaz::ui::FontDatabaseWarmUp fonts;
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), vaz::ui::kProgramFontFamily);
    EXPECT_TRUE(QFontDatabase::families().contains(vaz::ui::kProgramFontFamily));
}

}  // namespace
