// The real socket layer, noting when the last frame left: the benchmarks'
// end mark for key-to-frame latency.
#pragma once

#include <chrono>

#include "net/posix_system.h"

class StampingSystem final : public net::System {
  public:
    using Clock = std::chrono::steady_clock;

    bool Startup() override { return real_.Startup(); }
    void Cleanup() override { real_.Cleanup(); }
    net::SocketHandle OpenUdp() override { return real_.OpenUdp(); }
    bool EnableBroadcast(net::SocketHandle s) override { return real_.EnableBroadcast(s); }
    bool BindAnyAddress(net::SocketHandle s, std::uint16_t p) override {
        return real_.BindAnyAddress(s, p);
    }
    bool SetNonBlocking(net::SocketHandle s) override { return real_.SetNonBlocking(s); }
    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        const int sent = real_.SendTo(s, b, to);
        last_send = Clock::now();
        return sent;
    }
    net::Received ReceiveFrom(net::SocketHandle s, std::span<std::uint8_t> b) override {
        return real_.ReceiveFrom(s, b);
    }
    void WaitReadable(net::SocketHandle s, std::uint32_t ms) override { real_.WaitReadable(s, ms); }
    void Close(net::SocketHandle s) override { real_.Close(s); }
    std::uint32_t TickMs() override { return real_.TickMs(); }
    void SleepMs(std::uint32_t ms) override { real_.SleepMs(ms); }
    net::LocalDateTime Now() override { return real_.Now(); }

    Clock::time_point last_send;

  private:
    net::PosixSystem real_;
};
