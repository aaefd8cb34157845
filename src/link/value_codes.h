// The device's codings of sources, wipe directions, audio sources, output
// formats and PIP settings, with the texts the panel shows for them. Tables
// are in list order: entry i of a list sends the code of row i.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "switcher_state.h"

namespace devlink {

struct CodedValue {
    std::string_view text;
    std::uint8_t code;
};

// Sources of the program and preview rows.
inline constexpr std::array<CodedValue, 5> kVideoSources = {
    {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"BAR", 9}}};

// Wipe directions: the payload of CMD_TRANS_WIPE is 0x23 + WipeType.
inline constexpr std::uint8_t kWipePayloadBase = 0x23;
inline constexpr std::array<CodedValue, 4> kWipeDirections = {
    {{"L", 0}, {"U", 2}, {"R", 4}, {"D", 6}}};

inline constexpr std::array<CodedValue, 7> kAudioSources = {
    {{"RCA", 7}, {"IN 1", 3}, {"IN 2", 4}, {"IN 3", 5}, {"IN 4", 6}, {"MIC1", 8}, {"MIC2", 0}}};

inline constexpr std::array<CodedValue, 7> kOutputFormats = {{{"1080p60", 0x07},
                                                              {"1080p50", 0x0B},
                                                              {"1080i60", 0x09},
                                                              {"1080i50", 0x01},
                                                              {"1080p30", 0x03},
                                                              {"1080p25", 0x0D},
                                                              {"1080p24", 0x05}}};

inline constexpr std::array<CodedValue, 2> kPipBorderEnable = {{{"Disable", 0}, {"Enable", 1}}};
inline constexpr std::array<CodedValue, 6> kPipBorderWidths = {
    {{"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}}};
inline constexpr std::array<CodedValue, 4> kPipBorderColors = {
    {{"White", 0}, {"Red", 1}, {"Blue", 2}, {"Green", 3}}};
inline constexpr std::array<CodedValue, 3> kPipSizes = {
    {{"small", 0}, {"medium", 1}, {"large", 2}}};

inline constexpr std::array<CodedValue, 3> kTransitionTypes = {
    {{"MIX", kTransTypeMix}, {"FADE", kTransTypeFade}, {"WIPE", kTransTypeWipe}}};
inline constexpr std::array<CodedValue, 2> kAudioModes = {
    {{"AFV", kAudioTypeAfv}, {"MIX", kAudioTypeMix}}};
inline constexpr std::array<CodedValue, 3> kRates = {{{"RATE1", 0}, {"RATE2", 1}, {"RATE3", 2}}};

// Lookups; nothing when the table has no such entry.
std::optional<std::uint8_t> CodeOf(std::span<const CodedValue> table, std::string_view text);
std::optional<std::string_view> TextOf(std::span<const CodedValue> table, std::uint8_t code);
// Row of a code, for selecting a list entry from the state.
std::optional<std::size_t> IndexOfCode(std::span<const CodedValue> table, std::uint8_t code);

}  // namespace devlink
