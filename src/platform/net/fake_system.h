// A scripted stand-in for the operating system, for deterministic tests of
// everything that talks to a switcher: datagrams arrive at given times from
// given senders, every send is recorded, and any step can be made to fail.
// Time only moves when the code under test sleeps or waits.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "system.h"

namespace net {

class FakeSystem final : public System {
  public:
    struct SentDatagram {
        SocketHandle socket = kNoSocket;
        std::vector<std::uint8_t> bytes;
        Endpoint to;
        std::uint64_t at_ms = 0;  // time since the fake started
        bool from_bound_port = false;
        bool broadcast_enabled = false;
    };

    // start_tick lets a test begin just below the wrap of the 32-bit tick.
    explicit FakeSystem(std::uint32_t start_tick = 0);

    // Script: a datagram that arrives after delay_ms from now, for whichever
    // socket looks first.
    void DeliverIn(std::uint64_t delay_ms, Endpoint from, std::vector<std::uint8_t> bytes);
    // The same for a datagram that only a socket bound to the port receives,
    // where a program holds several sockets.
    void DeliverTo(std::uint64_t delay_ms, Endpoint from, std::uint16_t port,
                   std::vector<std::uint8_t> bytes);
    // Called for every datagram sent; it may script answers with DeliverIn.
    void SetResponder(std::function<void(const SentDatagram&)> responder);
    void SetLocalTime(const LocalDateTime& now) { local_time_ = now; }
    void AdvanceMs(std::uint64_t ms) { now_ms_ += ms; }

    // What LocalAddresses reports: by default loopback alone.
    std::vector<InterfaceAddress> local_addresses = {{0x7F000001, 0xFF000000}};

    bool fail_startup = false;
    bool fail_open = false;
    bool fail_bind = false;
    bool fail_send = false;

    // Observations.
    const std::vector<SentDatagram>& sent() const { return sent_; }
    std::uint64_t elapsed_ms() const { return now_ms_; }
    std::size_t open_socket_count() const { return sockets_.size(); }
    int cleanup_count() const { return cleanup_count_; }
    int startup_count() const { return startup_count_; }
    std::size_t pending_datagram_count() const { return incoming_.size(); }

    bool Startup() override;
    void Cleanup() override { ++cleanup_count_; }
    SocketHandle OpenUdp() override;
    bool EnableBroadcast(SocketHandle socket) override;
    bool BindAnyAddress(SocketHandle socket, std::uint16_t port) override;
    bool SetNonBlocking(SocketHandle socket) override;
    int SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) override;
    Received ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) override;
    void WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) override;
    void WaitAnyReadable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) override;
    void Close(SocketHandle socket) override;
    std::vector<InterfaceAddress> LocalAddresses() override { return local_addresses; }
    // A bind that fails here fails as a port another program holds.
    bool LastErrorWasAddressInUse() override { return fail_bind; }

    std::uint32_t TickMs() override;
    void SleepMs(std::uint32_t ms) override { now_ms_ += ms; }
    LocalDateTime Now() override { return local_time_; }

  private:
    struct Incoming {
        std::uint64_t at_ms;
        std::uint64_t order;  // keeps datagrams of the same instant in script order
        Endpoint from;
        std::vector<std::uint8_t> bytes;
        std::uint16_t to_port = 0;  // 0: any socket
    };
    struct SocketState {
        bool bound = false;
        bool broadcast = false;
        std::uint16_t port = 0;
        // A datagram for the port that came before the socket was bound to
        // it found no socket there, and is gone.
        std::uint64_t bound_at_ms = 0;
    };

    bool IsOpen(SocketHandle socket) const { return sockets_.count(socket) != 0; }
    bool Reaches(const Incoming& datagram, SocketHandle socket) const;
    // The next datagram for the socket, arrived or not; incoming_.end() when none.
    std::vector<Incoming>::iterator EarliestIncoming(SocketHandle socket);

    std::uint32_t start_tick_;
    std::uint64_t now_ms_ = 0;
    std::uint64_t next_order_ = 0;
    SocketHandle next_handle_ = 3;
    LocalDateTime local_time_;
    std::map<SocketHandle, SocketState> sockets_;
    std::vector<Incoming> incoming_;
    std::vector<SentDatagram> sent_;
    std::function<void(const SentDatagram&)> responder_;
    int cleanup_count_ = 0;
    int startup_count_ = 0;
};

}  // namespace net
