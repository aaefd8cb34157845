// The operating-system services the device link needs: UDP sockets, a 32-bit
// millisecond tick, sleep and the local date and time. One interface, so the
// link runs on the real network or on a scripted fake with the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace net {

// Pointer-sized: a Winsock SOCKET is, a POSIX descriptor fits. kNoSocket is
// both -1 and Winsock's INVALID_SOCKET.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// An IPv4 address and UDP port, both in host byte order.
struct Endpoint {
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// One of this host's IPv4 addresses and its network's mask, host byte order.
struct InterfaceAddress {
    std::uint32_t ip = 0;
    std::uint32_t netmask = 0;
    // The interface's name as the system gives it ("eth0", "Ethernet 2"),
    // and whether it is up with a broadcast address: a search reaches its
    // network.
    std::string name{};
    bool broadcast = false;
    friend bool operator==(const InterfaceAddress&, const InterfaceAddress&) = default;
};

struct LocalDateTime {
    int year = 2000;  // full year
    int month = 1;    // 1-12
    int day = 1;      // day of the month, 1-31
    int weekday = 0;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

enum class ReceiveStatus {
    kNothing,   // no datagram waiting (or the socket is unusable)
    kDatagram,  // one datagram copied whole into the buffer
    kTooLarge,  // one datagram was waiting but did not fit; it is consumed and dropped
};

struct Received {
    ReceiveStatus status = ReceiveStatus::kNothing;
    std::size_t size = 0;  // bytes copied, for kDatagram
    Endpoint from;
};

class System {
  public:
    virtual ~System() = default;

    // Sockets.
    virtual bool Startup() = 0;
    virtual void Cleanup() = 0;
    virtual SocketHandle OpenUdp() = 0;  // kNoSocket on failure
    virtual bool EnableBroadcast(SocketHandle socket) = 0;
    virtual bool BindAnyAddress(SocketHandle socket, std::uint16_t port) = 0;
    virtual bool SetNonBlocking(SocketHandle socket) = 0;
    // Bytes sent, or -1.
    virtual int SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) = 0;
    // Never blocks, whatever mode the socket is in.
    virtual Received ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) = 0;
    // Sleeps until a datagram is waiting on the socket or timeout_ms has passed.
    virtual void WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) = 0;
    // Sleeps until a datagram is waiting on any of the sockets or timeout_ms
    // has passed: a host that listens on more than one socket waits once.
    virtual void WaitAnyReadable(std::span<const SocketHandle> sockets,
                                 std::uint32_t timeout_ms) = 0;
    virtual void Close(SocketHandle socket) = 0;
    // Why the last socket step on this thread failed, in the system's words;
    // empty where the system gives no reason.
    virtual std::string LastErrorText() { return {}; }
    // Whether the last socket step on this thread failed because another
    // socket holds the address and port asked for (a bind).
    virtual bool LastErrorWasAddressInUse() { return false; }

    // This host's IPv4 addresses, loopback among them; empty when they cannot
    // be read. Unless overridden, the operating system's, read anew on each
    // call (src/platform/net/local_addresses_*.cpp).
    virtual std::vector<InterfaceAddress> LocalAddresses();

    // Time.
    virtual std::uint32_t TickMs() = 0;  // wraps after 2^32 ms
    virtual void SleepMs(std::uint32_t ms) = 0;
    virtual LocalDateTime Now() = 0;
};

}  // namespace net
