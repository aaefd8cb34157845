// The switcher's whole state as the state read returns it: 23 bytes, field
// for field in the device's own order and naming.
#pragma once

#include <array>
#include <cstdint>

namespace devlink {

// The codes of AudioType and TransType.
inline constexpr std::uint8_t kAudioTypeAfv = 0;  // audio follows video
inline constexpr std::uint8_t kAudioTypeMix = 1;  // the audio mixer
inline constexpr std::uint8_t kTransTypeMix = 1;
inline constexpr std::uint8_t kTransTypeFade = 2;
inline constexpr std::uint8_t kTransTypeWipe = 4;

struct SwitcherAllData {
    std::uint8_t pgmCh = 0;      // program source: 1-4 inputs, 9 BAR
    std::uint8_t pvwCh = 0;      // preview source, same coding
    std::uint8_t AudioType = 0;  // 0 audio follows video, 1 mixer
    std::uint8_t AudioCh1 = 0;   // 0 MIC2, 3-6 IN 1-4, 7 RCA, 8 MIC1
    std::uint8_t AudioVol1 = 0;  // 0-100
    std::uint8_t AudioCh2 = 0;
    std::uint8_t AudioVol2 = 0;
    std::uint8_t TransType = 0;  // 1 MIX, 2 FADE, 4 WIPE
    std::uint8_t WipeType = 0;   // 0 left, 2 up, 4 right, 6 down
    std::uint8_t FTB = 0;
    std::uint8_t PIP_State = 0;
    std::uint8_t PIP_Bor_En = 0;
    std::uint8_t PIP_Bor_Color = 0;  // 0 White, 1 Red, 2 Blue, 3 Green
    std::uint8_t PIP_Bor_Width = 0;  // 2-7
    std::uint8_t PIP_Size = 0;       // 0 small, 1 medium, 2 large
    std::uint8_t PIP_Rect_X_H = 0;
    std::uint8_t PIP_Rect_X_L = 0;
    std::uint8_t PIP_Rect_Y_H = 0;
    std::uint8_t PIP_Rect_Y_L = 0;
    std::uint8_t StillState = 0;
    std::uint8_t Rate = 0;        // 0-2 for RATE1-3
    std::uint8_t outputReso = 0;  // output format code
    std::uint8_t RtdSource = 0;   // carried, no meaning to the panel

    friend bool operator==(const SwitcherAllData&, const SwitcherAllData&) = default;
};
inline constexpr std::size_t kSwitcherStateSize = 23;
static_assert(sizeof(SwitcherAllData) == kSwitcherStateSize);

// Name and place of each field, in record order, for the log and the codecs.
struct SwitcherField {
    const char* name;
    std::uint8_t SwitcherAllData::*member;
    bool hex;  // the position bytes are logged in hexadecimal
};
extern const std::array<SwitcherField, kSwitcherStateSize> kSwitcherFields;

inline std::uint16_t PipPosition(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high * 256 + low);
}

// FTB is a toggle: each request takes the switcher to the other side of black.
inline std::uint8_t FtbAfterToggle(std::uint8_t ftb) {
    return ftb == 0 ? 1 : 0;
}

// The PIP window's position: the record is its one keeper.
inline std::uint16_t PipX(const SwitcherAllData& state) {
    return PipPosition(state.PIP_Rect_X_H, state.PIP_Rect_X_L);
}
inline std::uint16_t PipY(const SwitcherAllData& state) {
    return PipPosition(state.PIP_Rect_Y_H, state.PIP_Rect_Y_L);
}

}  // namespace devlink
