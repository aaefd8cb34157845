/*
 * Binds an open socket to the IPv4 loopback address and returns the port it holds, or 0 on
 * failure.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "loopback.h"

namespace net {

std::uint16_t BindLoopback(SocketHandle socket, std::uint16_t port) {
    const int fd = static_cast<int>(socket);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopbackIp);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose a free port, which only getsockname after the bind can tell.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

}  // namespace net
