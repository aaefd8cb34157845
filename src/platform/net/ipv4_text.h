// Dotted-quad text for IPv4 addresses, in both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// "192.168.1.20" -> 0xC0A80114; nothing for anything but four fields 0-255.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);
std::string FormatIpv4(std::uint32_t ip);

}  // namespace net
