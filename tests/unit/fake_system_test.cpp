// The fake network with several sockets: a datagram sent to a port reaches
// only the socket bound to it, and closing one socket keeps another's.
#include "net/fake_system.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr net::Endpoint kSender{0x0A4D0001, 50000};

// A failed bind is recorded with EXPECT, because the ASSERT macros return without a value and
// can't be used in a function that returns a handle. The handle comes back even then.
net::SocketHandle Bound(net::FakeSystem& system, std::uint16_t port) {
    const net::SocketHandle socket = system.OpenUdp();
    EXPECT_TRUE(system.BindAnyAddress(socket, port));
    return socket;
}

// Takes one datagram off the socket and returns its first byte. Nothing received and a datagram
// too large for the 8 bytes both give 0, so the payloads in these tests must start with a nonzero
// byte to be told apart from silence.
std::uint8_t FirstByte(net::FakeSystem& system, net::SocketHandle socket) {
    std::array<std::uint8_t, 8> buffer{};
    const net::Received received = system.ReceiveFrom(socket, buffer);
    return received.status == net::ReceiveStatus::kDatagram ? buffer[0] : 0;
}

TEST(FakeSystem, ADatagramForAPortReachesOnlyTheSocketBoundToIt) {
    net::FakeSystem system;
    const net::SocketHandle link = Bound(system, 7000);
    const net::SocketHandle osc = Bound(system, 9000);
    system.DeliverTo(0, kSender, 9000, {0x90});
    system.DeliverTo(0, kSender, 7000, {0x70});
    system.DeliverIn(0, kSender, {0x01});  // for whichever socket looks first

    // The datagram for port 9000 was delivered first, yet the link reads 0x70, so the queue is
    // matched by port and not simply taken from the front.
    EXPECT_EQ(FirstByte(system, link), 0x70);
    EXPECT_EQ(FirstByte(system, link), 0x01);
    EXPECT_EQ(FirstByte(system, link), 0);
    EXPECT_EQ(FirstByte(system, osc), 0x90);
}

TEST(FakeSystem, AWaitEndsAtTheNextDatagramForThatSocket) {
    net::FakeSystem system;
    const net::SocketHandle link = Bound(system, 7000);
    const net::SocketHandle osc = Bound(system, 9000);
    system.DeliverTo(50, kSender, 7000, {0x70});
    system.DeliverTo(120, kSender, 9000, {0x90});
    // The link's datagram at 50 ms must not end this wait. The clock moves to 120, neither 50 nor
    // the 500 ms limit.
    system.WaitReadable(osc, 500);
    EXPECT_EQ(system.elapsed_ms(), 120u);
    system.WaitReadable(link, 500);
    EXPECT_EQ(system.elapsed_ms(), 120u) << "the link's datagram had arrived already";
}

TEST(FakeSystem, AWaitOnSeveralSocketsEndsAtTheFirstDatagramForAnyOfThem) {
    net::FakeSystem system;
    const net::SocketHandle link = Bound(system, 7000);
    const net::SocketHandle osc = Bound(system, 9000);
    const net::SocketHandle other = Bound(system, 9100);
    system.DeliverTo(40, kSender, 9100, {0x91});
    system.DeliverTo(120, kSender, 9000, {0x90});
    system.DeliverTo(200, kSender, 7000, {0x70});
    // kNoSocket in the middle of the list is passed over, and osc behind it is still watched.
    const std::array<net::SocketHandle, 3> watched{link, net::kNoSocket, osc};
    system.WaitAnyReadable(watched, 500);
    EXPECT_EQ(system.elapsed_ms(), 120u) << "the unwatched socket's datagram wakes nobody";
    // This read empties osc. Were 0x90 left in place, the next wait would end at once at 120
    // instead of running on to the link's datagram at 200.
    EXPECT_EQ(FirstByte(system, osc), 0x90);
    system.WaitAnyReadable(watched, 500);
    EXPECT_EQ(system.elapsed_ms(), 200u);
    system.WaitAnyReadable(std::span<const net::SocketHandle>{}, 30);
    EXPECT_EQ(system.elapsed_ms(), 230u) << "nothing to watch: the wait keeps its time";
    EXPECT_EQ(FirstByte(system, other), 0x91);
}

TEST(FakeSystem, ClosingOneSocketDropsOnlyWhatHadReachedIt) {
    net::FakeSystem system;
    const net::SocketHandle link = Bound(system, 7000);
    const net::SocketHandle osc = Bound(system, 9000);
    system.DeliverTo(0, kSender, 7000, {0x70});
    system.DeliverTo(0, kSender, 9000, {0x90});
    system.Close(link);
    // Both datagrams had arrived at time 0, so closing the link takes the count from 2 to 1.
    EXPECT_EQ(system.pending_datagram_count(), 1u);
    EXPECT_EQ(FirstByte(system, osc), 0x90);
}

}  // namespace
