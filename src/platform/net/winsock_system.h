// The real operating system on Windows: Winsock 2, the monotonic clock, a
// high-resolution timer for pauses, and local time.
#pragma once

#include "system.h"

namespace net {

class WinsockSystem final : public System {
  public:
    WinsockSystem() = default;
    ~WinsockSystem() override;
    WinsockSystem(const WinsockSystem&) = delete;
    WinsockSystem& operator=(const WinsockSystem&) = delete;

    // Winsock is started once, on the first call or the first socket, and
    // ended only when this object goes: the link calls Cleanup after a failed
    // open, which must not end Winsock for every later socket.
    bool Startup() override;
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

  private:
    bool started_ = false;
};

}  // namespace net
