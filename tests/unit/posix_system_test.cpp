// The real socket layer, on loopback only: datagrams that do not fit are
// dropped whole, receives never block, and a wait ends when data arrives.
#include "net/posix_system.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// A socket bound to an ephemeral loopback port.
struct LoopbackSocket {
    // The socket is opened with plain system calls and left in its default blocking mode, which
    // the empty-receive test relies on. The zeroed address asks for port 0, so the kernel picks a
    // free port and getsockname reads it back.
    LoopbackSocket() {
        handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(kLoopback);
        ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname reads this as the size of the buffer and then overwrites it, so it must be
        // set before the call.
        socklen_t length = sizeof address;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { ::close(handle); }
    int handle;
    std::uint16_t port;
};

TEST(PosixSystem, ReceivesWholeDatagramsWithTheirSender) {
    net::PosixSystem system;
    LoopbackSocket sender, receiver;
    const std::vector<std::uint8_t> small(20, 0x49);
    // ASSERT stops the test if the send fails, as there would be nothing to receive and the checks
    // below would only add noise.
    ASSERT_EQ(system.SendTo(sender.handle, small, {kLoopback, receiver.port}), 20);
    system.WaitReadable(receiver.handle, 1000);

    std::vector<std::uint8_t> buffer(128);
    const net::Received received = system.ReceiveFrom(receiver.handle, buffer);
    EXPECT_EQ(received.status, net::ReceiveStatus::kDatagram);
    EXPECT_EQ(received.size, 20u);
    EXPECT_EQ(received.from, (net::Endpoint{kLoopback, sender.port}));
}

TEST(PosixSystem, DropsADatagramTooLargeForTheBuffer) {
    net::PosixSystem system;
    LoopbackSocket sender, receiver;
    // 129 bytes is one more than the 128-byte buffer, the smallest datagram that can't fit.
    const std::vector<std::uint8_t> large(129, 0x2D), small(22, 0x11);
    system.SendTo(sender.handle, large, {kLoopback, receiver.port});
    system.SendTo(sender.handle, small, {kLoopback, receiver.port});
    system.WaitReadable(receiver.handle, 1000);

    std::vector<std::uint8_t> buffer(128);
    EXPECT_EQ(system.ReceiveFrom(receiver.handle, buffer).status, net::ReceiveStatus::kTooLarge);
    // The oversized datagram was used up by the receive before, so this one gets the 22-byte
    // datagram and no leftover tail of the large one.
    const net::Received next = system.ReceiveFrom(receiver.handle, buffer);
    EXPECT_EQ(next.status, net::ReceiveStatus::kDatagram);
    EXPECT_EQ(next.size, 22u);
}

TEST(PosixSystem, ReceiveOnABlockingSocketReturnsAtOnceWhenEmpty) {
    net::PosixSystem system;
    LoopbackSocket receiver;  // never switched to non-blocking
    std::vector<std::uint8_t> buffer(128);
    // A receive that waited for data would hang the test here, since nothing is ever sent to this
    // socket.
    EXPECT_EQ(system.ReceiveFrom(receiver.handle, buffer).status, net::ReceiveStatus::kNothing);
}

TEST(PosixSystem, TicksAdvanceWithSleep) {
    net::PosixSystem system;
    const std::uint32_t start = system.TickMs();
    system.SleepMs(20);
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x00000010
    // is 32 ms. Only a lower bound is checked, because a sleep may run longer than asked.
    EXPECT_GE(static_cast<std::uint32_t>(system.TickMs() - start), 20u);
}

}  // namespace
