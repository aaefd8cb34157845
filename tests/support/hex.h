// Hex text <-> bytes for readable golden frames in tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// "A5 6C 14 00" -> {0xA5, 0x6C, 0x14, 0x00}; blanks are ignored.
std::vector<std::uint8_t> FromHex(std::string_view text);
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace testing_support
