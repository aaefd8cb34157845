// Reads a TSL UMD 5.0 packet back, as a tally receiver would, for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct ReadDisplay {
    std::uint16_t index = 0;
    int right = 0;  // tally 0 off, 1 red, 2 green, 3 amber
    int text = 0;
    int left = 0;
    int brightness = 0;
    std::string label;
};

struct ReadTslPacket {
    std::uint16_t screen = 0;
    std::vector<ReadDisplay> displays;
};

// Nothing when the byte count, version, flags or a display's length do not
// add up, or a display is a control message (bit 15).
std::optional<ReadTslPacket> ReadTsl(std::span<const std::uint8_t> packet);

}  // namespace testing_support
