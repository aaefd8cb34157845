// The real socket layer, noting when the last frame left: the benchmarks'
// end mark for key-to-frame latency.
#pragma once

#include <chrono>

#include "net/forwarding_system.h"
#include "net/posix_system.h"

class StampingSystem final : public net::ForwardingSystem {
  public:
    using Clock = std::chrono::steady_clock;

    StampingSystem() : net::ForwardingSystem(real_) {}

    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        const int sent = net::ForwardingSystem::SendTo(s, b, to);
        last_send = Clock::now();
        return sent;
    }

    Clock::time_point last_send;

  private:
    net::PosixSystem real_;
};
