// The real socket layer, noting when the last frame left: the benchmarks'
// end mark for key-to-frame latency. It also notes when the last socket was
// opened and bound and when the last send began, so a slow key can be
// split into the program's share and the kernel's, and when the last
// datagram left for each port (the switcher's, OSC feedback, TSL) and the
// last frame of each command code.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>

#include "link/device_link.h"
#include "link/frame.h"
#include "net/forwarding_system.h"
#include "net/posix_system.h"

class StampingSystem final : public net::ForwardingSystem {
  public:
    using Clock = std::chrono::steady_clock;

    StampingSystem() : net::ForwardingSystem(real_) {}

    net::SocketHandle OpenUdp() override {
        opening = Clock::now();
        return net::ForwardingSystem::OpenUdp();
    }

    bool BindAnyAddress(net::SocketHandle s, std::uint16_t port) override {
        const bool done = net::ForwardingSystem::BindAnyAddress(s, port);
        bound = Clock::now();
        return done;
    }

    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        sending = Clock::now();
        const int sent = net::ForwardingSystem::SendTo(s, b, to);
        last_send = Clock::now();
        last_send_to[to.port] = last_send;
        if (to.port == devlink::kSwitcherPort && b.size() > devlink::kCodeOffset) {
            last_frame_of[b[devlink::kCodeOffset]] = last_send;
        }
        return sent;
    }

    Clock::time_point opening;
    Clock::time_point bound;
    Clock::time_point sending;
    Clock::time_point last_send;
    std::map<std::uint16_t, Clock::time_point> last_send_to;
    std::map<std::uint8_t, Clock::time_point> last_frame_of;

  private:
    net::PosixSystem real_;
};
