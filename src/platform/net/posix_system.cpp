/*
 * Carries out the System calls with POSIX sockets, poll and the standard clocks. The handle from
 * OpenUdp is passed back into the other socket calls, and nothing is remembered between them, so
 * closing it is up to the caller. Endpoints stay in host byte order outside and are swapped only
 * next to the socket calls. Failure comes back as a plain value with the reason left in errno, to
 * be read before another call overwrites it.
 */
#include "posix_system.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace net {
namespace {

// A descriptor always fits in int; the handle is wider for Winsock's sake.
int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

sockaddr_in ToSockaddr(Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.ip);
    return address;
}

}  // namespace

SocketHandle PosixSystem::OpenUdp() {
    // SOCK_CLOEXEC keeps a program started from this one from inheriting the socket and holding
    // its port.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? kNoSocket : fd;
}

bool PosixSystem::EnableBroadcast(SocketHandle socket) {
    const int on = 1;
    return ::setsockopt(Fd(socket), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

bool PosixSystem::BindAnyAddress(SocketHandle socket, std::uint16_t port) {
    const sockaddr_in address = ToSockaddr({INADDR_ANY, port});
    return ::bind(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool PosixSystem::SetNonBlocking(SocketHandle socket) {
    // The flags are read first so that adding O_NONBLOCK keeps those already set.
    const int flags = ::fcntl(Fd(socket), F_GETFL);
    return flags >= 0 && ::fcntl(Fd(socket), F_SETFL, flags | O_NONBLOCK) == 0;
}

int PosixSystem::SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const ssize_t sent = ::sendto(Fd(socket), bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

Received PosixSystem::ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) {
    sockaddr_in source{};
    socklen_t source_length = sizeof source;
    // MSG_TRUNC reports the datagram's real length, so one that does not fit is
    // recognised and dropped instead of being taken cut short.
    const ssize_t length =
        ::recvfrom(Fd(socket), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                   reinterpret_cast<sockaddr*>(&source), &source_length);
    Received received;
    // An error, an empty queue and a datagram of zero bytes all come back as kNothing.
    if (length <= 0) return received;
    received.from = {ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
    // With a 512-byte buffer, a 600-byte datagram gives length 600: the sender is reported, but
    // size stays 0.
    if (static_cast<std::size_t>(length) > buffer.size()) {
        received.status = ReceiveStatus::kTooLarge;
        return received;
    }
    received.status = ReceiveStatus::kDatagram;
    received.size = static_cast<std::size_t>(length);
    return received;
}

void PosixSystem::WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) {
    WaitAnyReadable({&socket, 1}, timeout_ms);
}

void PosixSystem::WaitAnyReadable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) {
    std::vector<pollfd> watched;
    for (const SocketHandle socket : sockets) {
        if (socket != kNoSocket) watched.push_back({Fd(socket), POLLIN, 0});
    }
    if (watched.empty()) {
        // With no socket to watch the time is still slept, so a caller that loops does not spin.
        SleepMs(timeout_ms);
        return;
    }
    // Fixed once, so that a wait resumed after a signal lasts only for the time left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Rounded up: 0.4 ms left becomes a 1 ms poll, not a zero one that would spin until the
        // deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
        // Only an interrupting signal repeats the wait. Data, timeout and other errors all return
        // alike, so the caller finds out by receiving.
        if (ready >= 0 || errno != EINTR) return;
    }
}

void PosixSystem::Close(SocketHandle socket) {
    ::close(Fd(socket));
}

std::string PosixSystem::LastErrorText() {
    return errno == 0 ? std::string() : std::strerror(errno);
}

bool PosixSystem::LastErrorWasAddressInUse() {
    return errno == EADDRINUSE;
}

std::uint32_t PosixSystem::TickMs() {
    const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits. Unsigned subtraction survives the wrap: from 4294967290 to 5 is 11
    // ms.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

void PosixSystem::SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalDateTime PosixSystem::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace net
