// The real socket layer, noting when the last frame left: the benchmarks'
// end mark for key-to-frame latency. It also notes when the last socket was
// opened and bound and when the last send began, so a slow key can be
// split into the program's share and the kernel's, and when the last
// datagram left for each port (the switcher's, OSC feedback, TSL) and the
// last frame of each command code, and when a datagram was last received.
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
            frame_sending = sending;
            last_frame_of[b[devlink::kCodeOffset]] = last_send;
        }
        return sent;
    }

    net::Received ReceiveFrom(net::SocketHandle s, std::span<std::uint8_t> buffer) override {
        const net::Received received = net::ForwardingSystem::ReceiveFrom(s, buffer);
        if (received.status == net::ReceiveStatus::kDatagram) last_receive = Clock::now();
        return received;
    }

    Clock::time_point opening;
    Clock::time_point bound;
    Clock::time_point sending;
    Clock::time_point frame_sending;  // the start of the last send to the switcher
    Clock::time_point last_send;
    Clock::time_point last_receive;
    std::map<std::uint16_t, Clock::time_point> last_send_to;
    std::map<std::uint8_t, Clock::time_point> last_frame_of;

  private:
    net::PosixSystem real_;
};
