// TSL UMD protocol 5.0 display messages over UDP: the tally standard that
// tally hubs, multiviewers and camera tally lights take. No Debian library
// speaks it, so the few bytes are written here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bridge {

enum class Tally : std::uint8_t { kOff = 0, kRed = 1, kGreen = 2, kAmber = 3 };

inline constexpr std::uint8_t kFullBrightness = 3;

struct TslDisplay {
    std::uint16_t index = 0;
    Tally right = Tally::kOff;  // RH tally
    Tally text = Tally::kOff;   // text tally
    Tally left = Tally::kOff;   // LH tally
    std::uint8_t brightness = kFullBrightness;
    std::string label;  // ASCII
    friend bool operator==(const TslDisplay&, const TslDisplay&) = default;
};

// Longest label sent; the rest is cut off so a packet stays small.
inline constexpr std::size_t kMaxTslLabel = 64;

// One packet for one display: PBC (the byte count after it), VER 0, FLAGS 0
// (ASCII text), SCREEN, then the display's INDEX, CONTROL, LENGTH and text;
// every 16-bit field low byte first. A packet may carry several displays, but
// receivers in use read only the first of them, so each goes alone.
std::vector<std::uint8_t> EncodeTslPacket(std::uint16_t screen, const TslDisplay& display);

}  // namespace bridge
