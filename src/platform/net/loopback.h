// For the socket layer's own tests: a socket bound to 127.0.0.1 on a port the
// system picks, so that nothing they send can leave the machine.
#pragma once

#include <cstdint>

#include "system.h"

namespace net {

inline constexpr std::uint32_t kLoopbackIp = 0x7F000001;

// Binds socket (opened by the real system) to 127.0.0.1 on port, or on a free
// port for 0, and returns the port bound; 0 when the bind failed.
std::uint16_t BindLoopback(SocketHandle socket, std::uint16_t port = 0);

}  // namespace net
