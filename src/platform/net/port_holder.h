// Which program holds a UDP port on this host, for telling the operator why
// the port cannot be had.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// The name and process number of a program with a socket bound to the UDP
// port, where the system lets this user see it (Linux: /proc, other users'
// processes only as root); nothing elsewhere or when none is seen.
std::optional<std::string> UdpPortHolder(std::uint16_t port);

}  // namespace net
