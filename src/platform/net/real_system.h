// The operating system's own implementation of net::System for the platform
// being built: Winsock on Windows, POSIX sockets elsewhere.
#pragma once

#if defined(_WIN32)
#include "winsock_system.h"
namespace net {
using RealSystem = WinsockSystem;
}
#else
#include "posix_system.h"
namespace net {
using RealSystem = PosixSystem;
}
#endif
