/*
 * Turns hex text into bytes and back for tests; what ToHex writes, FromHex reads.
 */
#include "hex.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

std::vector<std::uint8_t> FromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair, or -1 between pairs. White space is skipped even inside a pair,
    // so "4 2" gives 0x42.
    int high = -1;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not hex");
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit left without a partner is an error, not a short byte.
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Two digits, a space and the terminator.
    char digits[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace testing_support
