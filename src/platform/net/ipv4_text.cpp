/*
 * Converts between dotted text and a 32-bit number whose top byte is the first field.
 */
#include "ipv4_text.h"

#include <charconv>

namespace net {

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t ip = 0;
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (cursor == end || *cursor != '.') return std::nullopt;
            ++cursor;
        }
        const char* const field_start = cursor;
        unsigned value = 0;
        const auto [next, error] = std::from_chars(cursor, end, value);
        // Refuses a field with no digits, one above 255 and one longer than three characters, so
        // "0001" fails although its value is 1. Leading zeros do not mean octal: "010" is 10.
        if (error != std::errc{} || value > 255 || next - field_start > 3) return std::nullopt;
        cursor = next;
        ip = (ip << 8) | value;
    }
    // Text left after the fourth field, even a space, makes the whole address invalid.
    if (cursor != end) return std::nullopt;
    return ip;
}

std::string FormatIpv4(std::uint32_t ip) {
    return std::to_string(ip >> 24) + '.' + std::to_string((ip >> 16) & 0xFF) + '.' +
           std::to_string((ip >> 8) & 0xFF) + '.' + std::to_string(ip & 0xFF);
}

}  // namespace net
