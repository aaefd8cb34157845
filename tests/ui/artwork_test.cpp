// The artwork: every bitmap the windows name exists at its size, with a twin
// drawn at twice the scale; keys are on the panel grey with the face colour
// of their lamp and never pure black.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <cstdlib>
#include <span>

#include "resource.h"
#include "resources.h"

namespace {

// The colour a key's face should have. It selects the comparison in
// PanelKeysSitOnPanelGreyWithTheirLampColour; Other means there is no colour to compare.
enum class Face { Unlit, Green, Red, Arrow, ArrowLit, Other };

// One expected bitmap: its resource number, its size in pixels at scale 1, and its lamp. The
// twin's size is not listed because the tests derive it by doubling.
struct Art {
    int id;
    int width;
    int height;
    Face face;
};

// Sizes and lamps as the windows' image tables give them.
const Art kKeys[] = {
    {137, 58, 59, Face::Unlit},
    {138, 58, 59, Face::Unlit},
    {139, 58, 59, Face::Unlit},
    {140, 58, 59, Face::Unlit},
    {141, 58, 59, Face::Unlit},
    {142, 58, 59, Face::Unlit},
    {143, 58, 59, Face::Unlit},
    {144, 58, 59, Face::Unlit},
    {177, 58, 59, Face::Green},
    {178, 58, 59, Face::Green},
    {179, 58, 59, Face::Green},
    {180, 58, 59, Face::Green},
    {181, 58, 59, Face::Green},
    {182, 58, 59, Face::Green},
    {183, 58, 59, Face::Green},
    {184, 58, 59, Face::Green},
    {145, 58, 59, Face::Unlit},
    {169, 58, 59, Face::Red},
    {146, 58, 59, Face::Unlit},
    {185, 58, 59, Face::Green},
    {147, 58, 59, Face::Unlit},
    {186, 58, 59, Face::Green},
    {150, 58, 59, Face::Unlit},
    {189, 58, 59, Face::Green},
    {151, 58, 59, Face::Unlit},
    {190, 58, 59, Face::Green},
    {152, 58, 59, Face::Unlit},
    {153, 58, 59, Face::Unlit},
    {154, 58, 59, Face::Unlit},
    {191, 58, 59, Face::Green},
    {192, 58, 59, Face::Green},
    {193, 58, 59, Face::Green},
    {159, 58, 56, Face::Unlit},
    {198, 58, 56, Face::Green},
    {155, 68, 65, Face::Unlit},
    {156, 68, 65, Face::Unlit},
    {157, 68, 65, Face::Unlit},
    {158, 68, 65, Face::Unlit},
    {170, 68, 65, Face::Red},
    {171, 68, 65, Face::Red},
    {172, 68, 65, Face::Red},
    {173, 68, 65, Face::Red},
    {194, 68, 65, Face::Green},
    {195, 68, 65, Face::Green},
    {196, 68, 65, Face::Green},
    {197, 68, 65, Face::Green},
    {136, 68, 67, Face::Unlit},
    {168, 68, 67, Face::Red},
    {176, 68, 67, Face::Green},
    {167, 68, 67, Face::Unlit},
    {166, 68, 67, Face::Unlit},
    {174, 68, 69, Face::Red},
    {162, 50, 50, Face::Arrow},
    {163, 50, 50, Face::Arrow},
    {164, 50, 50, Face::Arrow},
    {165, 50, 50, Face::Arrow},
    {201, 50, 50, Face::ArrowLit},
    {202, 50, 50, Face::ArrowLit},
    {203, 50, 50, Face::ArrowLit},
    {204, 50, 50, Face::ArrowLit},
    {216, 70, 50, Face::Other},
    {219, 67, 30, Face::Unlit},
    // Main window keys.
    {133, 44, 35, Face::Other},
    {132, 31, 35, Face::Other},
    {129, 39, 35, Face::Other},
    {134, 25, 30, Face::Other},
    {131, 135, 50, Face::Other},
};

// Kept apart from kKeys because the tests for black pixels and lamp colours walk kKeys alone,
// while the size and twin tests walk both tables.
const Art kBackgrounds[] = {
    {IDB_MAIN_BACKGROUND, 1280, 720, Face::Other},
    {IDB_PANEL_BACKGROUND, 1260, 585, Face::Other},
    {IDB_PAGE_BACKGROUND, 1280, 585, Face::Other},
};

// Compares each channel on its own and ignores alpha. The limit is inclusive: 241 with a tolerance
// of 14 accepts 227 to 255, and a tolerance of 0 asks for the exact colour.
bool Near(QRgb pixel, int r, int g, int b, int tolerance) {
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance;
}

// A missing bitmap ends the test at once, since its size would mean nothing. A wrong number or
// size is only recorded, so one run lists every such mismatch.
TEST(Artwork, EveryBitmapExistsAtItsSize) {
    for (const auto& table : {std::span<const Art>(kKeys), std::span<const Art>(kBackgrounds)}) {
        for (const Art& art : table) {
            const ResourceBitmap bitmap = LoadResourceBitmap(art.id);
            ASSERT_FALSE(bitmap.IsNull()) << art.id;
            EXPECT_EQ(bitmap.id, art.id);
            EXPECT_EQ(bitmap.image.size(), QSize(art.width, art.height)) << art.id;
        }
    }
}

// Every bitmap in the resources, whether or not a table above names it.
std::vector<int> EmbeddedBitmapIds() {
    LoadResourceBitmap(IDB_CUT);  // registers the resources
    // Only a name made of digits and one of the two extensions counts, so 137.png yields 137 while
    // a name with anything between the number and the dot is passed over. That keeps one entry per
    // 1x file.
    static const QRegularExpression oneX(QStringLiteral("^(\\d+)\\.(png|rgb32)$"));
    std::vector<int> ids;
    for (const QString& name : QDir(QStringLiteral(":/bitmaps")).entryList(QDir::Files)) {
        if (const QRegularExpressionMatch m = oneX.match(name); m.hasMatch())
            ids.push_back(m.captured(1).toInt());
    }
    return ids;
}

TEST(Artwork, EveryBitmapHasATwinOfTwiceItsSize) {
    const std::vector<int> ids = EmbeddedBitmapIds();
    // Without this, an empty listing would let the loop below pass with nothing checked.
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        const ResourceBitmap bitmap = LoadResourceBitmap(id);
        // Three linked properties are checked: the ratio is 2, the pixel size is doubled, and the
        // size on screen is unchanged. For a 58 x 59 key the twin has 116 x 118 pixels, and
        // dividing by the ratio gives 58 x 59 again.
        const QImage twin = bitmap.ImageFor(2);
        SCOPED_TRACE(id);
        EXPECT_EQ(twin.devicePixelRatio(), 2);
        EXPECT_EQ(twin.size(), bitmap.image.size() * 2);
        EXPECT_EQ(twin.deviceIndependentSize(), QSizeF(bitmap.image.size()));
    }
    const QIcon icon = LoadResourceIcon(IDI_MAINFRAME);
    // The second argument is the device pixel ratio, so the same 64 x 64 request must give 64
    // pixels a side at ratio 1 and 128 at ratio 2. QIcon may return a smaller pixmap than asked
    // for, which is why the size is worth checking.
    EXPECT_EQ(icon.pixmap(QSize(64, 64), 1).size(), QSize(64, 64));
    EXPECT_EQ(icon.pixmap(QSize(64, 64), 2).size(), QSize(128, 128));
}

// A twin drawn at scale 2 has edges and letters a pixel-doubled copy of the
// 1x image cannot have.
TEST(Artwork, TwinsAreDrawnAtTwiceTheScaleNotEnlarged) {
    for (const auto& table : {std::span<const Art>(kKeys), std::span<const Art>(kBackgrounds)}) {
        for (const Art& art : table) {
            if (art.id == IDB_PAGE_BACKGROUND) continue;  // plain grey at any scale
            const ResourceBitmap bitmap = LoadResourceBitmap(art.id);
            const QImage twin = bitmap.ImageFor(2);
            // The fast transformation takes the nearest pixel, so doubling turns each pixel into a
            // 2 x 2 block of the same colour. A twin made by plain enlargement would therefore
            // match this image pixel for pixel.
            const QImage enlarged = bitmap.image.scaled(
                bitmap.image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The pixel loops read both images at the same coordinates, so the sizes have to agree
            // before they start.
            ASSERT_EQ(twin.size(), enlarged.size()) << art.id;
            int differing = 0;
            for (int y = 0; y < twin.height(); ++y) {
                for (int x = 0; x < twin.width(); ++x)
                    differing += twin.pixel(x, y) != enlarged.pixel(x, y);
            }
            // One differing pixel is enough. The test shows that the twin is not a plain copy, not
            // how much finer it is.
            EXPECT_GT(differing, 0) << art.id;
        }
    }
}

// The button tests load keys with black as the transparent colour, so a pure black pixel in a key
// would show the background through it. Dark parts of the artwork must stay at least one step away
// from 0, 0, 0, in the twin as well.
TEST(Artwork, KeysHaveNoPureBlackPixelAtEitherScale) {
    for (const Art& art : kKeys) {
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = LoadResourceBitmap(art.id).ImageFor(ratio);
            // Counts over the whole image instead of stopping at the first hit, so that a failure
            // reports how many pixels are affected. The mask drops the alpha byte.
            int black = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    black += (image.pixel(x, y) & 0xFFFFFF) == 0;
            }
            EXPECT_EQ(black, 0) << "bitmap " << art.id << " at ratio " << ratio;
        }
    }
}

TEST(Artwork, PanelKeysSitOnPanelGreyWithTheirLampColour) {
    for (const Art& art : kKeys) {
        // Other has no lamp colour to compare, which also leaves out the main window keys at the
        // end of the table.
        if (art.face == Face::Other || art.id == IDB_CHANGE) continue;
        const QImage image = LoadResourceBitmap(art.id).image;
        SCOPED_TRACE(art.id);
        // Two opposite corners must be exactly the grey that PageBackgroundIsPlainPanelGrey
        // expects, so that a key shows no visible edge on the panel. The face colours below are
        // given some tolerance instead.
        EXPECT_TRUE(Near(image.pixel(0, 0), 58, 58, 58, 0));
        EXPECT_TRUE(Near(image.pixel(art.width - 1, art.height - 1), 58, 58, 58, 0));
        // The face left of and below the caption.
        const QRgb face = image.pixel(8, art.height / 2 + 13);
        // The middle of an arrow pictogram.
        const QRgb arrow = image.pixel(art.width / 2, art.height / 2);
        // The samples depend on the key's size. On a 58 x 59 key the face is read at 8, 42 (59 / 2
        // + 13) and on a 68 x 65 key at 8, 45. On a 50 x 50 arrow key it is read at 8, 38 and the
        // pictogram at 25, 25.
        switch (art.face) {
            case Face::Unlit:
                EXPECT_TRUE(Near(face, 241, 241, 241, 14));
                break;
            case Face::Green:
                EXPECT_TRUE(Near(face, 1, 240, 46, 14));
                break;
            case Face::Red:
                EXPECT_TRUE(Near(face, 175, 1, 3, 14));
                break;
            // Arrow keys keep the same mid grey face whether lit or not, so only the pictogram's
            // colour tells the two states apart.
            case Face::Arrow:
                EXPECT_TRUE(Near(face, 128, 128, 128, 14));
                EXPECT_TRUE(Near(arrow, 236, 236, 236, 14));
                break;
            case Face::ArrowLit:
                EXPECT_TRUE(Near(face, 128, 128, 128, 14));
                EXPECT_TRUE(Near(arrow, 1, 240, 46, 14));
                break;
            // Skipped at the top of the loop; listed so that the switch covers every Face.
            case Face::Other:
                break;
        }
    }
}

TEST(Artwork, PageBackgroundIsPlainPanelGrey) {
    const QImage image = LoadResourceBitmap(IDB_PAGE_BACKGROUND).image;
    // Samples every seventh pixel each way, 183 x 84 points on the 1280 x 585 page, which keeps
    // the test quick. The first wrong point ends it and prints its place.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            ASSERT_TRUE(Near(image.pixel(x, y), 58, 58, 58, 0)) << x << "," << y;
        }
    }
}

TEST(Artwork, IconAndAboutStringAreEmbedded) {
    EXPECT_FALSE(LoadResourceIcon(IDI_MAINFRAME).isNull());
    // The & that marks the menu mnemonic is part of the stored text and has to come back
    // unchanged.
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), QStringLiteral("关于 VA_ZERIDIVE(&A)..."));
    // An unknown string number gives an empty string, not an error.
    EXPECT_TRUE(LoadResourceString(4711).isEmpty());
}

}  // namespace
