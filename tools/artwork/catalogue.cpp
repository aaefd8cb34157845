/*
 * Pairs each bitmap id with a function that draws it at a requested scale. Nothing is drawn while
 * the list is built; the caller runs an entry's function once for each scale it wants. Captioned
 * keys mostly go through AddKey, which takes their colours from a lamp state, while art with other
 * colours or another painter is added directly. Entries stand in the order they were added, not in
 * order of id.
 */
#include "catalogue.h"

#include "backgrounds.h"
#include "key_painter.h"
#include "palette.h"
#include "resource.h"
#include "window_glyphs.h"

namespace vaz::artwork {
namespace {

enum class Lamp { Unlit, Green, Red };

// Unlit leaves the switch and shares the last return, so a value outside the enumerators gets a
// look too. With no default case, compilers can warn when a new state is not handled.
KeyLook LookOf(Lamp lamp) {
    switch (lamp) {
        case Lamp::Green:
            return {kGreenFace, kDarkLettering, kPanelGrey};
        case Lamp::Red:
            return {kRedFace, kLightLettering, kPanelGrey};
        case Lamp::Unlit:
            break;
    }
    return {kUnlitFace, kDarkLettering, kPanelGrey};
}

constexpr QSize kKeySize(58, 59);
constexpr QSize kFadeSize(58, 56);
constexpr QSize kDigitSize(68, 65);
constexpr QSize kBigKeySize(68, 67);
// The red AUTO image is two pixels taller than the unlit one at 68 x 67, so the two cannot share a
// size.
constexpr QSize kAutoRedSize(68, 69);
constexpr QSize kArrowSize(50, 50);

void AddKey(std::vector<BitmapEntry>& out, int id, QSize size, Lamp lamp, QString caption,
            int fontPx) {
    // Everything is captured by copy because the function runs long after AddKey has returned;
    // references to its parameters would dangle by then.
    out.push_back({id, [=](int scale) {
                       return DrawCaptionKey(size, scale, LookOf(lamp), caption, fontPx);
                   }});
}

void AddArrow(std::vector<BitmapEntry>& out, int id, Arrow arrow, bool lit) {
    out.push_back({id, [=](int scale) { return DrawArrowKey(kArrowSize, scale, arrow, lit); }});
}

void AddPanelKeys(std::vector<BitmapEntry>& out) {
    // Ids are reached by adding n, so each run of eight must stay consecutive in resource.h: F8 is
    // IDB_F1 + 7 and IDB_F1_GREEN + 7.
    for (int n = 0; n < 8; ++n) {
        const QString caption = QStringLiteral("F%1").arg(n + 1);
        AddKey(out, IDB_F1 + n, kKeySize, Lamp::Unlit, caption, 17);
        AddKey(out, IDB_F1_GREEN + n, kKeySize, Lamp::Green, caption, 17);
    }
    // The lit colour is part of the row because it differs: FTB lights red, the other keys green.
    struct Pair {
        int unlit;
        int lit;
        Lamp lamp;
        const char* caption;
    };
    const Pair keys[] = {
        {IDB_FTB, IDB_FTB_RED, Lamp::Red, "FTB"},
        {IDB_STILL, IDB_STILL_GREEN, Lamp::Green, "STILL"},
        {IDB_AFV, IDB_AFV_GREEN, Lamp::Green, "AFV"},
        {IDB_MIX, IDB_MIX_GREEN, Lamp::Green, "MIX"},
        {IDB_PIP, IDB_PIP_GREEN, Lamp::Green, "PIP"},
        {IDB_RATE1, IDB_RATE1_GREEN, Lamp::Green, "RATE1"},
        {IDB_RATE2, IDB_RATE2_GREEN, Lamp::Green, "RATE2"},
        {IDB_RATE3, IDB_RATE3_GREEN, Lamp::Green, "RATE3"},
    };
    for (const Pair& key : keys) {
        // Both images of a pair share size, caption and letter size, so only the colours change
        // when the key lights.
        AddKey(out, key.unlit, kKeySize, Lamp::Unlit, QString::fromLatin1(key.caption), 15);
        AddKey(out, key.lit, kKeySize, key.lamp, QString::fromLatin1(key.caption), 15);
    }
    AddKey(out, IDB_FADE, kFadeSize, Lamp::Unlit, QStringLiteral("FADE"), 15);
    AddKey(out, IDB_FADE_GREEN, kFadeSize, Lamp::Green, QStringLiteral("FADE"), 15);

    // The three id runs must be consecutive as well. With n = 2 the digit 3 goes to the third id
    // of each run: one unlit image, one red and one green.
    for (int n = 0; n < 4; ++n) {
        const QString digit = QString::number(n + 1);
        AddKey(out, IDB_SRC1 + n, kDigitSize, Lamp::Unlit, digit, 32);
        AddKey(out, IDB_PGM1_RED + n, kDigitSize, Lamp::Red, digit, 32);
        AddKey(out, IDB_PVW1_GREEN + n, kDigitSize, Lamp::Green, digit, 32);
    }
    AddKey(out, IDB_BAR, kBigKeySize, Lamp::Unlit, QStringLiteral("BAR"), 22);
    AddKey(out, IDB_PGM_BAR_RED, kBigKeySize, Lamp::Red, QStringLiteral("BAR"), 22);
    AddKey(out, IDB_PVW_BAR_GREEN, kBigKeySize, Lamp::Green, QStringLiteral("BAR"), 22);
    AddKey(out, IDB_CUT, kBigKeySize, Lamp::Unlit, QStringLiteral("CUT"), 20);
    AddKey(out, IDB_AUTO, kBigKeySize, Lamp::Unlit, QStringLiteral("AUTO"), 20);
    AddKey(out, IDB_AUTO_RED, kAutoRedSize, Lamp::Red, QStringLiteral("AUTO"), 20);

    // The last argument is the lit state, so each direction appears twice, first unlit and then
    // lit.
    AddArrow(out, IDB_WIPE_U, Arrow::Up, false);
    AddArrow(out, IDB_WIPE_L, Arrow::Left, false);
    AddArrow(out, IDB_WIPE_D, Arrow::Down, false);
    AddArrow(out, IDB_WIPE_R, Arrow::Right, false);
    AddArrow(out, IDB_WIPE_U_GREEN, Arrow::Up, true);
    AddArrow(out, IDB_WIPE_L_GREEN, Arrow::Left, true);
    AddArrow(out, IDB_WIPE_D_GREEN, Arrow::Down, true);
    AddArrow(out, IDB_WIPE_R_GREEN, Arrow::Right, true);

    // Its colours match none of the lamp states, so it is added without AddKey.
    out.push_back({IDB_SYNCHORN, [](int scale) {
                       return DrawCaptionKey({70, 50}, scale,
                                             {kDarkKeyFace, kLightLettering, kPanelGrey},
                                             QStringLiteral("SYNCHORN"), 12);
                   }});
    // The change key's button is 70 wide and the image starts 3 px in.
    out.push_back({IDB_CHANGE, [](int scale) {
                       return DrawCaptionKey({67, 30}, scale, LookOf(Lamp::Unlit),
                                             QStringLiteral("CHANGE"), 13);
                   }});
}

void AddMainWindowArt(std::vector<BitmapEntry>& out) {
    out.push_back({IDB_MINIMISE, [](int scale) {
                       return DrawTitleKey({44, 35}, scale, TitleGlyph::Minimise);
                   }});
    out.push_back({IDB_MAXIMISE, [](int scale) {
                       return DrawTitleKey({31, 35}, scale, TitleGlyph::Maximise);
                   }});
    out.push_back({IDB_CLOSE, [](int scale) {
                       return DrawTitleKey({39, 35}, scale, TitleGlyph::Close);
                   }});
    out.push_back({IDB_GEAR, [](int scale) { return DrawGearKey({25, 30}, scale); }});
    out.push_back({IDB_SCANNING, [](int scale) {
                       return DrawCaptionKey({135, 50}, scale,
                                             {kScanFace, kLightLettering, kPanelGrey},
                                             QStringLiteral("SCANNING"), 18);
                   }});
    // The background functions already take a scale and return an image, so they are stored as
    // they are, without a lambda.
    out.push_back({IDB_MAIN_BACKGROUND, DrawMainBackground});
    out.push_back({IDB_PANEL_BACKGROUND, DrawPanelBackground});
    out.push_back({IDB_PAGE_BACKGROUND, DrawPageBackground});
}

}  // namespace

std::vector<BitmapEntry> BitmapCatalogue() {
    std::vector<BitmapEntry> out;
    AddPanelKeys(out);
    AddMainWindowArt(out);
    return out;
}

}  // namespace vaz::artwork
