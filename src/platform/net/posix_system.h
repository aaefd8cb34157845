// The real operating system: BSD sockets, the monotonic clock and local time.
#pragma once

#include "system.h"

namespace net {

// Holds no data of its own: a socket's state lives behind its handle and the last error in the
// thread's errno. LocalAddresses is not overridden, so the one in System serves.
class PosixSystem final : public System {
  public:
    // POSIX sockets need no process-wide start, so this succeeds every time and Cleanup has
    // nothing to undo.
    bool Startup() override { return true; }
    void Cleanup() override {}
    SocketHandle OpenUdp() override;
    bool EnableBroadcast(SocketHandle socket) override;
    bool BindAnyAddress(SocketHandle socket, std::uint16_t port) override;
    bool SetNonBlocking(SocketHandle socket) override;
    int SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) override;
    Received ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) override;
    void WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) override;
    void WaitAnyReadable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) override;
    void Close(SocketHandle socket) override;
    std::string LastErrorText() override;
    bool LastErrorWasAddressInUse() override;

    std::uint32_t TickMs() override;
    void SleepMs(std::uint32_t ms) override;
    LocalDateTime Now() override;
};

}  // namespace net
