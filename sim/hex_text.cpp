/*
 * Writes each byte as two upper-case digits, high half first, with or without blanks between
 * bytes.
 */
#include "hex_text.h"

namespace sim {
namespace {

std::string Hex(std::span<const std::uint8_t> bytes, bool spaced) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a blank per byte at most, so the text never has to grow.
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
        if (spaced && !text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

}  // namespace

std::string HexSpaced(std::span<const std::uint8_t> bytes) {
    return Hex(bytes, true);
}

std::string HexPacked(std::span<const std::uint8_t> bytes) {
    return Hex(bytes, false);
}

}  // namespace sim
