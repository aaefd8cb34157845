// Which lamp of each one-of-many key group is lit, and the last slider
// positions. Held by the main window; cleared for every new panel.
#pragma once

#include <cstdint>

struct LampState {
    std::uint8_t pgmLamp = 0;    // source lit on the PGM row: 1-4, 9 BAR, 0 none
    std::uint8_t pvwLamp = 0;    // source lit on the PVW row
    std::uint8_t rateLamp = 0;   // 1-3, 0 none
    std::uint8_t autoLamp = 0;   // 1 while an AUTO transition runs
    std::uint8_t pageShown = 0;  // page kind last shown: 1 reso, 2 source, 3 PIP, 4 placeholder
    std::uint8_t wipeLamp = 0;   // 0 U, 1 D, 2 L, 3 R, 4 MIX, 5 FADE
    std::uint8_t transLamp = 0;  // 0 MIX, 1 FADE
    std::uint16_t pipHPos = 0;
    std::uint16_t pipVPos = 0;
    std::uint16_t vol1 = 0;
    std::uint16_t vol2 = 0;
};
