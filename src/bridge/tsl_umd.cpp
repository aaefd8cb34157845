/*
 * Builds a tally packet as bytes: the display's body is written first, and its finished size then
 * goes in front of it. The 16-bit fields pass through one helper that fixes their byte order, and
 * the tallies and brightness share a single control word.
 */
#include "tsl_umd.h"

#include <algorithm>

namespace bridge {
namespace {

constexpr std::uint8_t kVersion = 0;
constexpr std::uint8_t kAsciiFlags = 0;
// CONTROL: bits 0-1 RH tally, 2-3 text tally, 4-5 LH tally, 6-7 brightness;
// bit 15 clear for display data.
constexpr int kTextTallyShift = 2;
constexpr int kLeftTallyShift = 4;
constexpr int kBrightnessShift = 6;

void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

std::uint16_t Control(const TslDisplay& display) {
    const auto bits = [](Tally tally) { return static_cast<unsigned>(tally) & 3u; };
    // Right red, text off, left green and brightness 3 give 1 | 2 << 4 | 3 << 6 = 0xE1. The
    // two-bit masks keep a larger value out of its neighbour's bits.
    return static_cast<std::uint16_t>(bits(display.right) | bits(display.text) << kTextTallyShift |
                                      bits(display.left) << kLeftTallyShift |
                                      (display.brightness & 3u) << kBrightnessShift);
}

}  // namespace

std::vector<std::uint8_t> EncodeTslPacket(std::uint16_t screen, const TslDisplay& display) {
    std::vector<std::uint8_t> body = {kVersion, kAsciiFlags};
    PutWord(body, screen);
    // LENGTH must count the cut text, not the whole label. Ten bytes of fields and at most 64 of
    // text keep the body within 74.
    const std::size_t length = std::min(display.label.size(), kMaxTslLabel);
    PutWord(body, display.index);
    PutWord(body, Control(display));
    PutWord(body, length);
    body.insert(body.end(), display.label.begin(),
                display.label.begin() + static_cast<std::ptrdiff_t>(length));
    std::vector<std::uint8_t> packet;
    packet.reserve(2 + body.size());
    PutWord(packet, body.size());  // PBC: the bytes after it
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

}  // namespace bridge
