// Where the operator finds the controls on the screen: the main window at
// 0, 0, the panel at 20, 110 inside it, the page area at 920, 100 of the
// panel, the Configure window at 340, 100.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "screen_geometry.h"

namespace e2e::layout {

struct Control {
    const char* name;
    ScreenRect rect;
};

constexpr int kPanelX = 20, kPanelY = 110;
constexpr ScreenRect OnPanel(int x, int y, int width, int height) {
    return ScreenRect{x, y, width, height}.Offset(kPanelX, kPanelY);
}
constexpr int kPageX = kPanelX + 920, kPageY = kPanelY + 100;
constexpr ScreenRect OnPage(int x, int y, int width, int height) {
    return ScreenRect{x, y, width, height}.Offset(kPageX, kPageY);
}
constexpr int kConfigureX = 340, kConfigureY = 100;
constexpr ScreenRect OnConfigure(int x, int y, int width, int height) {
    return ScreenRect{x, y, width, height}.Offset(kConfigureX, kConfigureY);
}

// Main window.
constexpr Control kScanning = {"SCANNING", {580, 55, 138, 50}};
constexpr Control kDeviceList = {"device list", {90, 68, 480, 20}};
constexpr Control kGear = {"gear", {2, 690, 25, 30}};

// Panel keys.
constexpr Control kF1 = {"F1", OnPanel(30, 50, 57, 58)};
constexpr Control kF2 = {"F2", OnPanel(102, 50, 57, 58)};
constexpr Control kFtb = {"FTB", OnPanel(661, 50, 57, 58)};
constexpr Control kAfv = {"AFV", OnPanel(37, 140, 57, 58)};
constexpr Control kAudioMix = {"audio MIX", OnPanel(37, 200, 57, 58)};
constexpr Control kTransMix = {"transition MIX", OnPanel(365, 140, 57, 58)};
constexpr Control kFade = {"FADE", OnPanel(365, 200, 57, 58)};
constexpr Control kWipeUp = {"U", OnPanel(440, 147, 50, 50)};
constexpr Control kWipeLeft = {"L", OnPanel(495, 147, 50, 50)};
constexpr Control kWipeDown = {"D", OnPanel(440, 197, 50, 50)};
constexpr Control kWipeRight = {"R", OnPanel(495, 197, 50, 50)};
constexpr Control kPip = {"PIP", OnPanel(660, 140, 57, 58)};
constexpr Control kStill = {"STILL", OnPanel(660, 200, 57, 58)};
constexpr Control kRates[] = {{"RATE1", OnPanel(650, 315, 58, 56)},
                              {"RATE2", OnPanel(730, 315, 58, 56)},
                              {"RATE3", OnPanel(810, 315, 58, 56)}};
constexpr Control kCut = {"CUT", OnPanel(650, 425, 68, 65)};
constexpr Control kAuto = {"AUTO", OnPanel(800, 425, 68, 65)};
constexpr Control kSynchorn = {"SYNCHORN", OnPanel(770, 140, 72, 50)};

// Source codes in key order: inputs 1-4 and BAR.
constexpr std::uint8_t kSources[] = {1, 2, 3, 4, 9};
constexpr Control kPgmKeys[] = {{"PGM 1", OnPanel(60, 315, 68, 65)},
                                {"PGM 2", OnPanel(170, 315, 68, 65)},
                                {"PGM 3", OnPanel(280, 315, 68, 65)},
                                {"PGM 4", OnPanel(390, 315, 68, 65)},
                                {"PGM BAR", OnPanel(500, 315, 68, 65)}};
constexpr Control kPvwKeys[] = {{"PVW 1", OnPanel(60, 432, 68, 65)},
                                {"PVW 2", OnPanel(170, 432, 68, 65)},
                                {"PVW 3", OnPanel(280, 432, 68, 65)},
                                {"PVW 4", OnPanel(390, 432, 68, 65)},
                                {"PVW BAR", OnPanel(500, 432, 68, 65)}};

// The key of a source code on a row.
inline const Control& SourceKey(const Control (&row)[5], std::uint8_t source) {
    for (int i = 0; i < 5; ++i) {
        if (kSources[i] == source) return row[i];
    }
    throw std::out_of_range("no key for source " + std::to_string(source));
}

// A slider's handle at a value: Qt's Fusion style draws it 15 px long and
// runs its centre from half a handle inside one end to the other.
constexpr int kSliderHandleLength = 15;
constexpr ScreenPoint SliderHandle(const ScreenRect& slider, int value, int maximum) {
    const int track = slider.width - kSliderHandleLength;
    return {slider.x + kSliderHandleLength / 2 + value * track / maximum,
            slider.y + slider.height / 2};
}

// Audio.
constexpr Control kChannel2List = {"CH2 list", OnPanel(110, 220, 60, 20)};
constexpr Control kVolume2 = {"VOL2", OnPanel(180, 220, 100, 30)};

// Pages.
constexpr Control kResoList = {"format list", OnPage(130, 152, 99, 20)};
constexpr Control kPipBorderColourList = {"border colour list", OnPage(70, 170, 70, 20)};
constexpr Control kPipHorizontal = {"horizontal position", OnPage(60, 250, 120, 20)};

// Configure window.
constexpr Control kAddressField = {"address field", OnConfigure(141, 125, 156, 19)};
constexpr Control kChange = {"change", OnConfigure(180, 150, 70, 30)};

}  // namespace e2e::layout
