// The operating system as vaz-ctl lends it to the link, noting every socket
// step that fails. The link carries on after a failed bind or send and ends
// its wait at the deadline; this lets vaz-ctl report the failure itself
// instead of an empty search or a silent switcher.
#pragma once

#include <string>

#include "net/system.h"

namespace cli {

class WatchedSystem final : public net::System {
  public:
    explicit WatchedSystem(net::System& system) : system_(system) {}

    // The first socket step that failed ("cannot bind UDP port 7000: ..."),
    // empty while none has.
    const std::string& failure() const { return failure_; }

    bool Startup() override;
    void Cleanup() override { system_.Cleanup(); }
    net::SocketHandle OpenUdp() override;
    bool EnableBroadcast(net::SocketHandle socket) override;
    bool BindAnyAddress(net::SocketHandle socket, std::uint16_t port) override;
    bool SetNonBlocking(net::SocketHandle socket) override;
    int SendTo(net::SocketHandle socket, std::span<const std::uint8_t> bytes,
               net::Endpoint to) override;
    net::Received ReceiveFrom(net::SocketHandle socket, std::span<std::uint8_t> buffer) override {
        return system_.ReceiveFrom(socket, buffer);
    }
    void WaitReadable(net::SocketHandle socket, std::uint32_t timeout_ms) override {
        system_.WaitReadable(socket, timeout_ms);
    }
    void Close(net::SocketHandle socket) override { system_.Close(socket); }
    std::string LastErrorText() override { return system_.LastErrorText(); }

    std::uint32_t TickMs() override { return system_.TickMs(); }
    void SleepMs(std::uint32_t ms) override { system_.SleepMs(ms); }
    net::LocalDateTime Now() override { return system_.Now(); }

  private:
    // Notes what failed, with the system's reason when it gave one.
    void Note(const std::string& what);

    net::System& system_;
    std::string failure_;
};

}  // namespace cli
