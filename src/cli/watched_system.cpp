/*
 * Passes each socket step to the wrapped system and hands its result back unchanged, so the link
 * behaves as it would without the watching. Failures go through Note, which keeps the first and is
 * never reset, so one object covers one run.
 */
#include "watched_system.h"

#include "net/ipv4_text.h"

namespace cli {

// Later failures are dropped, as they are often just consequences of the first.
void WatchedSystem::Note(const std::string& what) {
    if (!failure_.empty()) return;
    failure_ = what;
    // Read straight after the failing step, because another system call could replace the error.
    const std::string reason = inner().LastErrorText();
    if (!reason.empty()) failure_ += ": " + reason;
}

bool WatchedSystem::Startup() {
    const bool started = inner().Startup();
    if (!started) Note("cannot start the network");
    return started;
}

net::SocketHandle WatchedSystem::OpenUdp() {
    const net::SocketHandle socket = inner().OpenUdp();
    if (socket == net::kNoSocket) Note("cannot open a UDP socket");
    return socket;
}

bool WatchedSystem::EnableBroadcast(net::SocketHandle socket) {
    const bool enabled = inner().EnableBroadcast(socket);
    if (!enabled) Note("cannot enable broadcasts on the socket");
    return enabled;
}

bool WatchedSystem::BindAnyAddress(net::SocketHandle socket, std::uint16_t port) {
    const bool bound = inner().BindAnyAddress(socket, port);
    if (bound) return true;
    // Asked first: finding the reason's words may reset the system's error.
    port_taken_ = failure_.empty() && inner().LastErrorWasAddressInUse();
    Note(port_taken_ ? "UDP port " + std::to_string(port) + " is held by another program"
                     : "cannot bind UDP port " + std::to_string(port));
    return false;
}

bool WatchedSystem::SetNonBlocking(net::SocketHandle socket) {
    const bool set = inner().SetNonBlocking(socket);
    if (!set) Note("cannot make the socket non-blocking");
    return set;
}

int WatchedSystem::SendTo(net::SocketHandle socket, std::span<const std::uint8_t> bytes,
                          net::Endpoint to) {
    const int sent = inner().SendTo(socket, bytes, to);
    // Only a negative result counts as a failure; any byte count, even zero, passes without a
    // note.
    if (sent < 0) Note("cannot send to " + net::FormatIpv4(to.ip));
    return sent;
}

}  // namespace cli
