// The panel's keys as codes: the bitmaps each shows, the source each row key
// stands for and the direction each wipe key stands for. No Qt.
#pragma once

#include <array>
#include <cstdint>

#include "link/value_codes.h"
#include "resource.h"

struct KeyImages {
    int controlId;
    int unlit;
    int green;  // 0: the key never lights green
    int red;    // 0: the key never lights red
};

inline constexpr KeyImages kKeyImages[] = {
    {IDC_BTN_F1 + 0, IDB_F1 + 0, IDB_F1_GREEN + 0, 0},
    {IDC_BTN_F1 + 1, IDB_F1 + 1, IDB_F1_GREEN + 1, 0},
    {IDC_BTN_F1 + 2, IDB_F1 + 2, IDB_F1_GREEN + 2, 0},
    {IDC_BTN_F1 + 3, IDB_F1 + 3, IDB_F1_GREEN + 3, 0},
    {IDC_BTN_F1 + 4, IDB_F1 + 4, IDB_F1_GREEN + 4, 0},
    {IDC_BTN_F1 + 5, IDB_F1 + 5, IDB_F1_GREEN + 5, 0},
    {IDC_BTN_F1 + 6, IDB_F1 + 6, IDB_F1_GREEN + 6, 0},
    {IDC_BTN_F1 + 7, IDB_F1 + 7, IDB_F1_GREEN + 7, 0},
    {IDC_BTN_FTB, IDB_FTB, 0, IDB_FTB_RED},
    {IDC_BTN_STILL, IDB_STILL, IDB_STILL_GREEN, 0},
    {IDC_BTN_AFV, IDB_AFV, IDB_AFV_GREEN, 0},
    {IDC_BTN_AUDIO_MIX, IDB_MIX, IDB_MIX_GREEN, 0},
    {IDC_BTN_TRANS_MIX, IDB_MIX, IDB_MIX_GREEN, 0},
    {IDC_BTN_FADE, IDB_FADE, IDB_FADE_GREEN, 0},
    {IDC_BTN_PIP, IDB_PIP, IDB_PIP_GREEN, 0},
    {IDC_BTN_RATE1, IDB_RATE1, IDB_RATE1_GREEN, 0},
    {IDC_BTN_RATE2, IDB_RATE2, IDB_RATE2_GREEN, 0},
    {IDC_BTN_RATE3, IDB_RATE3, IDB_RATE3_GREEN, 0},
    {IDC_BTN_WIPE_U, IDB_WIPE_U, IDB_WIPE_U_GREEN, 0},
    {IDC_BTN_WIPE_L, IDB_WIPE_L, IDB_WIPE_L_GREEN, 0},
    {IDC_BTN_WIPE_D, IDB_WIPE_D, IDB_WIPE_D_GREEN, 0},
    {IDC_BTN_WIPE_R, IDB_WIPE_R, IDB_WIPE_R_GREEN, 0},
    {IDC_BTN_PGM1, IDB_SRC1 + 0, 0, IDB_PGM1_RED + 0},
    {IDC_BTN_PGM2, IDB_SRC1 + 1, 0, IDB_PGM1_RED + 1},
    {IDC_BTN_PGM3, IDB_SRC1 + 2, 0, IDB_PGM1_RED + 2},
    {IDC_BTN_PGM4, IDB_SRC1 + 3, 0, IDB_PGM1_RED + 3},
    {IDC_BTN_PGM_BAR, IDB_BAR, 0, IDB_PGM_BAR_RED},
    {IDC_BTN_PVW1, IDB_SRC1 + 0, IDB_PVW1_GREEN + 0, 0},
    {IDC_BTN_PVW2, IDB_SRC1 + 1, IDB_PVW1_GREEN + 1, 0},
    {IDC_BTN_PVW3, IDB_SRC1 + 2, IDB_PVW1_GREEN + 2, 0},
    {IDC_BTN_PVW4, IDB_SRC1 + 3, IDB_PVW1_GREEN + 3, 0},
    {IDC_BTN_PVW_BAR, IDB_BAR, IDB_PVW_BAR_GREEN, 0},
    {IDC_BTN_CUT, IDB_CUT, 0, 0},
    {IDC_BTN_AUTO, IDB_AUTO, 0, IDB_AUTO_RED},
    {IDC_BTN_SYNCHORN, IDB_SYNCHORN, 0, 0},
};

constexpr const KeyImages* FindKeyImages(int controlId) {
    for (const KeyImages& key : kKeyImages) {
        if (key.controlId == controlId) return &key;
    }
    return nullptr;
}

// Source keys of the two rows by source code (1-4, 9 BAR).
struct SourceKey {
    std::uint8_t code;
    int pgmId;
    int pvwId;
};
inline constexpr std::array<SourceKey, 5> kSourceKeys = {{
    {devlink::kVideoSources[0].code, IDC_BTN_PGM1, IDC_BTN_PVW1},
    {devlink::kVideoSources[1].code, IDC_BTN_PGM2, IDC_BTN_PVW2},
    {devlink::kVideoSources[2].code, IDC_BTN_PGM3, IDC_BTN_PVW3},
    {devlink::kVideoSources[3].code, IDC_BTN_PGM4, IDC_BTN_PVW4},
    {devlink::kVideoSources[4].code, IDC_BTN_PGM_BAR, IDC_BTN_PVW_BAR},
}};

constexpr const SourceKey* FindSourceKey(std::uint8_t code) {
    for (const SourceKey& key : kSourceKeys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

// The transition group's lamps: the four wipe keys (0 U, 1 D, 2 L, 3 R), then
// MIX (4) and FADE (5). The transition type lamp: 0 MIX, 1 FADE.
inline constexpr std::uint8_t kMixLamp = 4;
inline constexpr std::uint8_t kFadeLamp = 5;
inline constexpr std::uint8_t kTransitionGroupLamps = 6;
inline constexpr std::array<int, 2> kTransitionTypeKeys = {IDC_BTN_TRANS_MIX, IDC_BTN_FADE};

// Each wipe key with its lamp and its direction code: the code the state
// record reports in WipeType and the request carries as kWipePayloadBase + code.
struct WipeKey {
    int controlId;
    std::uint8_t lamp;
    std::uint8_t wipeType;
};
inline constexpr std::array<WipeKey, 4> kWipeKeys = {{
    {IDC_BTN_WIPE_U, 0, devlink::kWipeDirections[1].code},
    {IDC_BTN_WIPE_D, 1, devlink::kWipeDirections[3].code},
    {IDC_BTN_WIPE_L, 2, devlink::kWipeDirections[0].code},
    {IDC_BTN_WIPE_R, 3, devlink::kWipeDirections[2].code},
}};

constexpr const WipeKey* FindWipeKey(int controlId) {
    for (const WipeKey& key : kWipeKeys) {
        if (key.controlId == controlId) return &key;
    }
    return nullptr;
}

constexpr const WipeKey* FindWipeKeyOfType(std::uint8_t wipeType) {
    for (const WipeKey& key : kWipeKeys) {
        if (key.wipeType == wipeType) return &key;
    }
    return nullptr;
}

// The key a transition group lamp lights: a wipe key, MIX or FADE.
constexpr int TransitionGroupKey(std::uint8_t lamp) {
    if (lamp < kWipeKeys.size()) return kWipeKeys[lamp].controlId;
    return lamp == kMixLamp ? IDC_BTN_TRANS_MIX : IDC_BTN_FADE;
}
