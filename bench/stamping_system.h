// The real socket layer, noting when the last frame left: the benchmarks'
// end mark for key-to-frame latency. It also notes when the last socket was
// opened and bound and when the last send began, so a slow key can be
// split into the program's share and the kernel's, and when the last
// datagram left for each port (the switcher's, OSC feedback, TSL) and the
// last frame of each command code, and when a datagram was last received.
// Each socket asks the kernel to stamp its datagrams as the network device
// takes them, so a frame's time on the wire can be told apart from
// the time its sendto took to return (the kernel may go on delivering and
// waking the receiver inside the call).
#pragma once

#include <linux/errqueue.h>
#include <linux/net_tstamp.h>
#include <sys/socket.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstring>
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
        const net::SocketHandle s = net::ForwardingSystem::OpenUdp();
        const int stamps =
            SOF_TIMESTAMPING_TX_SOFTWARE | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_TSONLY;
        ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_TIMESTAMPING, &stamps, sizeof stamps);
        return s;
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
        stamped_before_send_to_[to.port] = stamping_;
        const Clock::time_point on_wire = WireStamp(s);
        if (to.port == devlink::kSwitcherPort && b.size() > devlink::kCodeOffset) {
            frame_sending = sending;
            last_frame_of[b[devlink::kCodeOffset]] = last_send;
            stamped_before_frame_of_[b[devlink::kCodeOffset]] = stamping_;
            frame_on_wire = on_wire;
        }
        stamping_ += Clock::now() - last_send;
        return sent;
    }

    // From the last frame of this code to the last datagram to this port, less
    // the time this class spent reading transmit stamps in between: the
    // program's own time, as a system without the stamps would see it.
    Clock::duration ProgramTimeFromFrameTo(std::uint8_t code, std::uint16_t port) {
        return last_send_to[port] - last_frame_of[code] -
               (stamped_before_send_to_[port] - stamped_before_frame_of_[code]);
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
    // When the last frame to the switcher went to the network device, by the
    // kernel's stamp; the epoch where the kernel gave none.
    Clock::time_point frame_on_wire;

  private:
    // How long the stamps took to read, in all, and that sum as each send began.
    Clock::duration stamping_{};
    std::map<std::uint16_t, Clock::duration> stamped_before_send_to_;
    std::map<std::uint8_t, Clock::duration> stamped_before_frame_of_;

    // The latest transmit stamp the network device left on the socket's
    // error queue, drained after every send: a stamp left there would wake
    // every wait on the socket as an error.
    static Clock::time_point WireStamp(net::SocketHandle s) {
        timespec latest{};
        for (;;) {
            char control[256];
            msghdr message{};
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (::recvmsg(static_cast<int>(s), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPING) continue;
                scm_timestamping stamps{};
                std::memcpy(&stamps, CMSG_DATA(c), sizeof stamps);
                if (stamps.ts[0].tv_sec > latest.tv_sec ||
                    (stamps.ts[0].tv_sec == latest.tv_sec && stamps.ts[0].tv_nsec > latest.tv_nsec))
                    latest = stamps.ts[0];
            }
        }
        if (latest.tv_sec == 0) return {};
        timespec wall{};
        ::clock_gettime(CLOCK_REALTIME, &wall);
        const Clock::time_point now = Clock::now();
        const auto ago = std::chrono::seconds(wall.tv_sec - latest.tv_sec) +
                         std::chrono::nanoseconds(wall.tv_nsec - latest.tv_nsec);
        return now - std::chrono::duration_cast<Clock::duration>(ago);
    }

    net::PosixSystem real_;
};
