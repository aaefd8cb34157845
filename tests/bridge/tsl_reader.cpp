/*
 * Walks a packet from front to back: the six-byte header first, then one display after another,
 * each a six-byte header and its label. A failed check anywhere discards the whole packet,
 * including displays already read.
 */
#include "tsl_reader.h"

namespace testing_support {
namespace {

// Low byte first: 04 03 gives 0x0304. The caller must have checked that at + 1 is inside the
// packet.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::optional<ReadTslPacket> ReadTsl(std::span<const std::uint8_t> packet) {
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kDisplayHeader = 6;
    // The size test has to come first, as the others index the header. The count leaves out its
    // own two bytes.
    if (packet.size() < kHeader || Word(packet, 0) != packet.size() - 2 || packet[2] != 0 ||
        packet[3] != 0) {
        return std::nullopt;
    }
    ReadTslPacket read;
    read.screen = Word(packet, 4);
    std::size_t at = kHeader;
    while (at < packet.size()) {
        if (packet.size() - at < kDisplayHeader) return std::nullopt;
        const std::uint16_t control = Word(packet, at + 2);
        const std::size_t length = Word(packet, at + 4);
        // The check above keeps this subtraction from wrapping below zero.
        if ((control & 0x8000) != 0 || packet.size() - at - kDisplayHeader < length) {
            return std::nullopt;
        }
        ReadDisplay display;
        display.index = Word(packet, at);
        // Control 0x79 gives right 1, text 2, left 3 and brightness 1.
        display.right = control & 3;
        display.text = (control >> 2) & 3;
        display.left = (control >> 4) & 3;
        display.brightness = (control >> 6) & 3;
        const auto* text = reinterpret_cast<const char*>(packet.data() + at + kDisplayHeader);
        display.label.assign(text, length);
        read.displays.push_back(std::move(display));
        at += kDisplayHeader + length;
    }
    return read;
}

}  // namespace testing_support
