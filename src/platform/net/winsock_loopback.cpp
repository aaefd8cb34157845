/*
 * Binds an open Winsock socket to the IPv4 loopback address and returns the port it holds, or 0 on
 * failure.
 */
#include <winsock2.h>

#include "loopback.h"

namespace net {

std::uint16_t BindLoopback(SocketHandle socket, std::uint16_t port) {
    const auto native = static_cast<SOCKET>(socket);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopbackIp);
    address.sin_port = htons(port);
    int length = sizeof address;
    // Asked for port 0, bind picks a free one that getsockname then reads.
    if (::bind(native, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(native, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

}  // namespace net
