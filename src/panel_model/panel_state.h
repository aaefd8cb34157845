// The panel's own state, plain data and no Qt: which lamp of each group is
// lit, the key states, the timer counters and the pending address change.
// The main window holds it; the panel and the pages are given it.
#pragma once

#include <array>
#include <cstdint>

#include "link/frame.h"

// Which lamp of each one-of-many key group is lit, and the last slider
// positions of the volume sliders. Cleared for every new panel.
struct LampState {
    std::uint8_t pgmLamp = 0;    // source lit on the PGM row: 1-4, 9 BAR, 0 none
    std::uint8_t pvwLamp = 0;    // source lit on the PVW row
    std::uint8_t rateLamp = 0;   // 1-3, 0 none
    std::uint8_t autoLamp = 0;   // 1 while an AUTO transition runs
    std::uint8_t pageShown = 0;  // page kind last shown (PageKind), 0 none yet
    std::uint8_t wipeLamp = 0;   // 0 U, 1 D, 2 L, 3 R, 4 MIX, 5 FADE
    std::uint8_t transLamp = 0;  // 0 MIX, 1 FADE
    std::uint16_t vol1 = 0;
    std::uint16_t vol2 = 0;
};

// The FTB, PIP and STILL keys' states. Each key has its own "on" value; the
// state mirror marks a key the switcher reports as on with kOnByMirror, and the
// key's next press takes that as on.
enum class KeyState : std::uint8_t {
    kOff = 0,
    kFtbOn = 1,
    kPipOn = 2,
    kStillOn = 3,
    kOnByMirror = 10,
};

// The audio mode lamp: which of AFV and audio MIX is lit.
enum class AudioLamp : std::uint8_t {
    kNone = 0,
    kAfv = 1,
    kMix = 2,
};

// The kinds of page the panel's page area shows.
enum PageKind : std::uint8_t {
    kResolutionPage = 1,
    kSourcePage = 2,
    kPipPage = 3,
    kPlaceholderPage = 4,
};

struct PanelState {
    LampState m_lamp_state;
    AudioLamp audioLamp = AudioLamp::kNone;
    KeyState pipKey = KeyState::kOff;
    KeyState ftbKey = KeyState::kOff;
    KeyState stillKey = KeyState::kOff;
    std::uint8_t c_nb_auto = 0;   // AUTO progress, 0-100 in steps of 2
    std::uint8_t c_nb_fkey = 0;   // function key flash progress, 0-40 in steps of 2
    std::uint8_t c_fkey_lit = 0;  // the function key flashing, 1-8
    std::array<std::uint8_t, devlink::kSetIpPayloadLength> m_new_ip_payload{};
};
