/*
 * Plays a network and a clock in memory. Scripted datagrams wait in one list shared by the
 * sockets, each with an absolute arrival time, and a receive takes the earliest one its socket may
 * have once the clock has reached it. Waits move the clock forward instead of blocking. A send is
 * recorded and then handed to the responder, which can script the answers.
 */
#include "fake_system.h"

#include <algorithm>

namespace net {

FakeSystem::FakeSystem(std::uint32_t start_tick) : start_tick_(start_tick) {}

void FakeSystem::DeliverIn(std::uint64_t delay_ms, Endpoint from, std::vector<std::uint8_t> bytes) {
    // The delay becomes an absolute time here: 5 ms scripted at 100 arrives at 105, however the
    // clock moves later. The port left out stays 0, which Reaches takes as any socket.
    incoming_.push_back({now_ms_ + delay_ms, next_order_++, from, std::move(bytes)});
}

void FakeSystem::DeliverTo(std::uint64_t delay_ms, Endpoint from, std::uint16_t port,
                           std::vector<std::uint8_t> bytes) {
    incoming_.push_back({now_ms_ + delay_ms, next_order_++, from, std::move(bytes), port});
}

void FakeSystem::SetResponder(std::function<void(const SentDatagram&)> responder) {
    responder_ = std::move(responder);
}

bool FakeSystem::Startup() {
    ++startup_count_;
    return !fail_startup;
}

SocketHandle FakeSystem::OpenUdp() {
    if (fail_open) return kNoSocket;
    // Handles count up and are not reused, so a handle kept after Close does not come to mean a
    // later socket.
    const SocketHandle handle = next_handle_++;
    sockets_[handle] = {};
    return handle;
}

bool FakeSystem::EnableBroadcast(SocketHandle socket) {
    if (!IsOpen(socket)) return false;
    sockets_[socket].broadcast = true;
    return true;
}

bool FakeSystem::BindAnyAddress(SocketHandle socket, std::uint16_t port) {
    if (!IsOpen(socket) || fail_bind) return false;
    sockets_[socket].bound = true;
    sockets_[socket].port = port;
    // Binding again moves this time forward, which also shuts out datagrams for the port that
    // arrived before the new bind.
    sockets_[socket].bound_at_ms = now_ms_;
    return true;
}

bool FakeSystem::SetNonBlocking(SocketHandle socket) {
    // Nothing is stored, because ReceiveFrom returns at once in either mode.
    return IsOpen(socket);
}

int FakeSystem::SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) {
    if (!IsOpen(socket) || fail_send) return -1;
    const SocketState& state = sockets_[socket];
    sent_.push_back(
        {socket, {bytes.begin(), bytes.end()}, to, now_ms_, state.bound, state.broadcast});
    // Runs before SendTo returns, so an answer scripted with no delay is ready for the very next
    // receive. The responder gets a reference into sent_, which is good only until another send
    // makes that vector grow.
    if (responder_) responder_(sent_.back());
    return static_cast<int>(bytes.size());
}

bool FakeSystem::Reaches(const Incoming& datagram, SocketHandle socket) const {
    // at() throws for a handle that is not open, so callers check IsOpen first.
    const SocketState& state = sockets_.at(socket);
    // For a socket bound at 50, a datagram to its port at 40 is lost to it and one at 50 is
    // received.
    return datagram.to_port == 0 ||
           (state.bound && state.port == datagram.to_port && datagram.at_ms >= state.bound_at_ms);
}

// The list is in script order, not time order, so the whole of it is searched; at equal times the
// one scripted first wins.
std::vector<FakeSystem::Incoming>::iterator FakeSystem::EarliestIncoming(SocketHandle socket) {
    auto earliest = incoming_.end();
    for (auto it = incoming_.begin(); it != incoming_.end(); ++it) {
        if (!Reaches(*it, socket)) continue;
        if (earliest == incoming_.end() || it->at_ms < earliest->at_ms ||
            (it->at_ms == earliest->at_ms && it->order < earliest->order)) {
            earliest = it;
        }
    }
    return earliest;
}

Received FakeSystem::ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) {
    Received received;
    if (!IsOpen(socket)) return received;
    const auto next = EarliestIncoming(socket);
    // A datagram still on its way stays in the list, and the caller gets the default result.
    if (next == incoming_.end() || next->at_ms > now_ms_) return received;
    received.from = next->from;
    // A datagram larger than the buffer is used up without copying any of it. An empty one is used
    // up too, with only its sender filled in.
    if (next->bytes.size() > buffer.size()) {
        received.status = ReceiveStatus::kTooLarge;
    } else if (!next->bytes.empty()) {
        received.status = ReceiveStatus::kDatagram;
        received.size = next->bytes.size();
        std::copy(next->bytes.begin(), next->bytes.end(), buffer.begin());
    }
    incoming_.erase(next);
    return received;
}

void FakeSystem::WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) {
    WaitAnyReadable({&socket, 1}, timeout_ms);
}

void FakeSystem::WaitAnyReadable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) {
    // The timeout is the latest wake time. At 100 with a timeout of 50, a datagram due at 120
    // stops the clock at 120; with none due it goes to 150.
    std::uint64_t wake = now_ms_ + timeout_ms;
    for (const SocketHandle socket : sockets) {
        if (!IsOpen(socket)) continue;
        const auto next = EarliestIncoming(socket);
        if (next != incoming_.end()) wake = std::min(wake, next->at_ms);
    }
    // A datagram that arrived earlier would give a wake time in the past; the clock must not run
    // backwards, so it stays put.
    now_ms_ = std::max(now_ms_, wake);
}

void FakeSystem::Close(SocketHandle socket) {
    if (!IsOpen(socket)) return;
    // Whatever had reached the socket goes with it.
    std::erase_if(incoming_, [this, socket](const Incoming& datagram) {
        return datagram.at_ms <= now_ms_ && Reaches(datagram, socket);
    });
    // Comes after the clearing above, since Reaches needs the socket's entry. Datagrams still to
    // arrive are kept for other sockets.
    sockets_.erase(socket);
}

std::uint32_t FakeSystem::TickMs() {
    // Wraps at 32 bits as a real tick does: a start of 0xFFFFFFF0 reads 0x10 after 32 ms, while
    // now_ms_ keeps counting.
    return static_cast<std::uint32_t>(start_tick_ + now_ms_);
}

}  // namespace net
