// Skin colours on a settings page: light blue on dark grey for static, edit
// and list controls; buttons keep their own look. The panel background is
// stretched without blending; a background is drawn from the bitmap made for
// the device's pixel ratio.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QSet>

#include "artwork_resources.h"
#include "background_painter.h"
#include "pixel_file.h"
#include "resource.h"
#include "resources.h"
#include "settings_page.h"

namespace {

// These tests compare the skin's results with known references: palette colours on a real settings
// page, and painted pixels in an image held in memory. The two colours here serve the palette
// test. Both background tests fill their target with magenta first, so that an area the painter
// leaves out counts as a wrong pixel. Their reference pixels come from the program's own bitmaps,
// so the tests follow the artwork when it changes.
const QColor kText(60, 180, 255);
const QColor kGrey(58, 58, 58);

TEST(SkinColors, PipPageControlsTakeTheSkinColoursByKind) {
    CSettingsPage page(IDD_PAGE_PIP);
    ASSERT_TRUE(page.Create(nullptr));
    auto* combo = page.GetDlgItemAs<QComboBox>(IDC_COMBO_PIP_SIZE);
    struct Case {
        const char* name;
        QWidget* control;
        QPalette::ColorRole textRole;
        QPalette::ColorRole backRole;
        bool skinned;
    };
    // Each kind of widget draws with its own pair of palette roles, so each row names the pair to
    // look at. A combo box has two rows because its drop-down list is a separate widget with a
    // palette of its own.
    const Case cases[] = {
        {"label", page.GetDlgItem(IDC_STATIC_PIP_TITLE), QPalette::WindowText, QPalette::Window,
         true},
        {"read-only edit", page.GetDlgItem(IDC_EDIT_PIP_X), QPalette::Text, QPalette::Base, true},
        {"combo field", combo, QPalette::Text, QPalette::Base, true},
        {"combo list", combo->view(), QPalette::Text, QPalette::Base, true},
        {"trackbar", page.GetDlgItem(IDC_SLIDER_PIP_X), QPalette::WindowText, QPalette::Window,
         true},
        {"button", page.GetDlgItem(IDC_BTN_PIP_SET), QPalette::ButtonText, QPalette::Button, false},
    };
    for (const Case& c : cases) {
        const QPalette pal = c.control->palette();
        // Both comparisons are matched against the flag, so the button row fails as soon as either
        // of its colours equals the skin's.
        EXPECT_EQ(pal.color(c.textRole) == kText, c.skinned) << c.name;
        EXPECT_EQ(pal.color(c.backRole) == kGrey, c.skinned) << c.name;
    }
    // A child widget fills itself with its Window colour when this flag is set. The palette check
    // above would pass even if the grey were not drawn.
    EXPECT_TRUE(page.GetDlgItem(IDC_STATIC_PIP_TITLE)->autoFillBackground());
}

TEST(SkinBackground, PanelBitmapShrinksWithoutBlending) {
    const QImage source = LoadResourceBitmap(IDB_PANEL_BACKGROUND).image;
    QImage target(1250, 580, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    EXPECT_TRUE(vaz::skin::PaintBackground(painter, target.rect(), IDB_PANEL_BACKGROUND));
    painter.end();
    // Blending makes colours between those of neighbouring pixels, so a target colour missing from
    // this set gives it away. The set says nothing about where a colour belongs.
    QSet<QRgb> sourceColours;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) sourceColours.insert(source.pixel(x, y));
    }
    int foreign = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x)
            foreign += !sourceColours.contains(target.pixel(x, y));
    }
    EXPECT_EQ(foreign, 0) << "blended or unpainted pixels";
}

TEST(SkinBackground, PaintsTheFileMadeForTheDevicesPixelRatio) {
    struct Case {
        int ratio;
        const char* file;
        QImage expected;
    };
    vaz::res::InitArtworkResources();
    const QResource pixels(QStringLiteral(":/bitmaps/130.rgb32"));
    const Case cases[] = {
        {1, ":/bitmaps/130.rgb32",
         vaz::ui::ImageOverPixelFile(QByteArrayView(pixels.data(), qsizetype(pixels.size())))},
        {2, ":/bitmaps/130@2x.png", QImage(QStringLiteral(":/bitmaps/130@2x.png"))},
    };
    const QRect client(0, 0, 1280, 720);  // the main window, the bitmap's own size
    for (const Case& c : cases) {
        // At ratio 2 the target has 2560 x 1440 pixels. With the ratio set before the painter
        // starts, the 1280 x 720 client rectangle still covers all of it.
        QImage target(client.size() * c.ratio, QImage::Format_RGB32);
        target.setDevicePixelRatio(c.ratio);
        target.fill(Qt::magenta);
        QPainter painter(&target);
        vaz::skin::PaintBackground(painter, client, IDB_MAIN_BACKGROUND);
        painter.end();
        const QImage& expected = c.expected;
        // The loops read the expected image at the target's coordinates, so a difference in size
        // has to end the test here. They then compare red, green and blue and mask out the top
        // byte.
        ASSERT_EQ(expected.size(), target.size()) << c.file;
        int differing = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x)
                differing += (target.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << c.file;
    }
}

}  // namespace
