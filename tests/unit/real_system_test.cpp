// The real socket layer (POSIX, or Winsock when built for Windows), on
// loopback only: datagrams that do not fit are dropped whole, receives never
// block, waits keep their time, and Cleanup after a failed open does not
// take the network away from later sockets.
#include "net/real_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/loopback.h"

namespace {

using net::kLoopbackIp;

// A socket of the system under test, bound to 127.0.0.1.
struct LoopbackSocket {
    explicit LoopbackSocket(net::System& real, std::uint16_t wanted_port = 0)
        : system(real), handle(real.OpenUdp()), port(net::BindLoopback(handle, wanted_port)) {}
    ~LoopbackSocket() { system.Close(handle); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    net::System& system;
    net::SocketHandle handle;
    std::uint16_t port;
};

TEST(RealSystem, ReceivesWholeDatagramsWithTheirSender) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    LoopbackSocket sender(system), receiver(system);
    ASSERT_NE(sender.port, 0);
    ASSERT_NE(receiver.port, 0);
    const std::vector<std::uint8_t> small(20, 0x49);
    ASSERT_EQ(system.SendTo(sender.handle, small, {kLoopbackIp, receiver.port}), 20);
    system.WaitReadable(receiver.handle, 1000);

    std::vector<std::uint8_t> buffer(128);
    const net::Received received = system.ReceiveFrom(receiver.handle, buffer);
    EXPECT_EQ(received.status, net::ReceiveStatus::kDatagram);
    EXPECT_EQ(received.size, 20u);
    EXPECT_EQ(received.from, (net::Endpoint{kLoopbackIp, sender.port}));
    EXPECT_EQ(buffer[19], 0x49);
}

TEST(RealSystem, DropsADatagramTooLargeForTheBuffer) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    LoopbackSocket sender(system), receiver(system);
    ASSERT_TRUE(system.SetNonBlocking(receiver.handle));
    const std::vector<std::uint8_t> large(129, 0x2D), small(22, 0x11);
    system.SendTo(sender.handle, large, {kLoopbackIp, receiver.port});
    system.SendTo(sender.handle, small, {kLoopbackIp, receiver.port});
    system.WaitReadable(receiver.handle, 1000);

    std::vector<std::uint8_t> buffer(128);
    const net::Received dropped = system.ReceiveFrom(receiver.handle, buffer);
    EXPECT_EQ(dropped.status, net::ReceiveStatus::kTooLarge);
    EXPECT_EQ(dropped.size, 0u);
    system.WaitReadable(receiver.handle, 1000);
    const net::Received next = system.ReceiveFrom(receiver.handle, buffer);
    EXPECT_EQ(next.status, net::ReceiveStatus::kDatagram);
    EXPECT_EQ(next.size, 22u);
    EXPECT_EQ(buffer[0], 0x11);
}

TEST(RealSystem, ReceiveOnABlockingSocketReturnsAtOnceWhenEmpty) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    LoopbackSocket receiver(system);  // never switched to non-blocking
    std::vector<std::uint8_t> buffer(128);
    EXPECT_EQ(system.ReceiveFrom(receiver.handle, buffer).status, net::ReceiveStatus::kNothing);
}

// The link's socket when its bind failed: receives return at once and a wait
// still lasts its time, so the link's loop neither blocks nor spins.
TEST(RealSystem, ASocketNeverBoundNeitherBlocksNorCutsAWaitShort) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    const net::SocketHandle unbound = system.OpenUdp();
    ASSERT_NE(unbound, net::kNoSocket);
    std::vector<std::uint8_t> buffer(128);
    EXPECT_EQ(system.ReceiveFrom(unbound, buffer).status, net::ReceiveStatus::kNothing);
    const std::uint32_t start = system.TickMs();
    system.WaitReadable(unbound, 30);
    EXPECT_GE(static_cast<std::uint32_t>(system.TickMs() - start), 30u);
    system.Close(unbound);
}

// The link calls Cleanup after a socket could not be opened and opens its
// next socket without a new Startup.
TEST(RealSystem, SocketsStillWorkAfterCleanup) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    system.Cleanup();
    LoopbackSocket sender(system), receiver(system);
    ASSERT_NE(receiver.handle, net::kNoSocket);
    ASSERT_NE(receiver.port, 0);
    const std::vector<std::uint8_t> bytes(4, 0x7E);
    EXPECT_EQ(system.SendTo(sender.handle, bytes, {kLoopbackIp, receiver.port}), 4);
    system.WaitReadable(receiver.handle, 1000);
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(system.ReceiveFrom(receiver.handle, buffer).status, net::ReceiveStatus::kDatagram);
}

TEST(RealSystem, APortAlreadyTakenIsRefusedWithTheSystemsReason) {
    net::RealSystem system;
    ASSERT_TRUE(system.Startup());
    LoopbackSocket holder(system);
    ASSERT_NE(holder.port, 0);
    LoopbackSocket second(system, holder.port);
    EXPECT_EQ(second.port, 0);
    EXPECT_NE(system.LastErrorText(), "");
}

TEST(RealSystem, TicksAdvanceWithSleep) {
    net::RealSystem system;
    const std::uint32_t start = system.TickMs();
    system.SleepMs(20);
    EXPECT_GE(static_cast<std::uint32_t>(system.TickMs() - start), 20u);
}

TEST(RealSystem, LocalTimeIsADate) {
    net::RealSystem system;
    const net::LocalDateTime now = system.Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.weekday, 0);
    EXPECT_LE(now.weekday, 6);
}

}  // namespace
