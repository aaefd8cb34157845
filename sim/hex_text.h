// Bytes as hexadecimal text for the log and the command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sim {

// "A5 6C 14 00"
std::string HexSpaced(std::span<const std::uint8_t> bytes);
// "A56C1400", the form --state takes
std::string HexPacked(std::span<const std::uint8_t> bytes);

}  // namespace sim
