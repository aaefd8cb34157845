#include "watched_system.h"

#include <cerrno>
#include <cstring>

#include "net/ipv4_text.h"

namespace cli {

void WatchedSystem::Note(const std::string& what, int error) {
    if (!failure_.empty()) return;
    failure_ = what;
    if (error != 0) failure_ += std::string(": ") + std::strerror(error);
}

bool WatchedSystem::Startup() {
    errno = 0;
    const bool started = inner().Startup();
    if (!started) Note("cannot start the network", errno);
    return started;
}

net::SocketHandle WatchedSystem::OpenUdp() {
    errno = 0;
    const net::SocketHandle socket = inner().OpenUdp();
    if (socket == net::kNoSocket) Note("cannot open a UDP socket", errno);
    return socket;
}

bool WatchedSystem::EnableBroadcast(net::SocketHandle socket) {
    errno = 0;
    const bool enabled = inner().EnableBroadcast(socket);
    if (!enabled) Note("cannot enable broadcasts on the socket", errno);
    return enabled;
}

bool WatchedSystem::BindAnyAddress(net::SocketHandle socket, std::uint16_t port) {
    errno = 0;
    const bool bound = inner().BindAnyAddress(socket, port);
    if (!bound) Note("cannot bind UDP port " + std::to_string(port), errno);
    return bound;
}

bool WatchedSystem::SetNonBlocking(net::SocketHandle socket) {
    errno = 0;
    const bool set = inner().SetNonBlocking(socket);
    if (!set) Note("cannot make the socket non-blocking", errno);
    return set;
}

int WatchedSystem::SendTo(net::SocketHandle socket, std::span<const std::uint8_t> bytes,
                          net::Endpoint to) {
    errno = 0;
    const int sent = inner().SendTo(socket, bytes, to);
    if (sent < 0) Note("cannot send to " + net::FormatIpv4(to.ip), errno);
    return sent;
}

}  // namespace cli
