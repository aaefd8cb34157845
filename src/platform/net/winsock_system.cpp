#include "winsock_system.h"

#include <winsock2.h>
// After winsock2.h: windows.h alone would bring in the old winsock.h.
#include <mswsock.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

// Windows 10 1803 and later; older headers lack the name.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace net {
namespace {

SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

sockaddr_in ToSockaddr(Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.ip);
    return address;
}

// One of the sockets readable within timeout_ms: 1 or more yes, 0 no,
// SOCKET_ERROR for a socket select will not watch (closed, or never bound).
int Readable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) {
    fd_set watched;
    FD_ZERO(&watched);
    for (const SocketHandle socket : sockets) FD_SET(Native(socket), &watched);
    timeval timeout{static_cast<long>(timeout_ms / 1000),
                    static_cast<long>(timeout_ms % 1000) * 1000};
    return ::select(0, &watched, nullptr, nullptr, &timeout);
}

}  // namespace

WinsockSystem::~WinsockSystem() {
    if (started_) ::WSACleanup();
}

bool WinsockSystem::Startup() {
    if (started_) return true;
    WSADATA data;
    const int error = ::WSAStartup(MAKEWORD(2, 2), &data);
    started_ = error == 0;
    // WSAStartup returns its error rather than setting it; LastErrorText reads it.
    if (!started_) ::WSASetLastError(error);
    return started_;
}

SocketHandle WinsockSystem::OpenUdp() {
    if (!Startup()) return kNoSocket;
    // Not inherited: a program this one starts must not keep port 7000 open.
    const SOCKET socket =
        ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) return kNoSocket;
    // No other program may bind the same port beside us (Windows would let
    // one that asks for SO_REUSEADDR), as on Linux.
    const BOOL exclusive = TRUE;
    // An ICMP "port unreachable" for an earlier send must not fail the next
    // receive with WSAECONNRESET.
    const BOOL report_reset = FALSE;
    DWORD returned = 0;
    if (::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                     reinterpret_cast<const char*>(&exclusive), sizeof exclusive) != 0 ||
        ::WSAIoctl(socket, SIO_UDP_CONNRESET, const_cast<BOOL*>(&report_reset), sizeof report_reset,
                   nullptr, 0, &returned, nullptr, nullptr) != 0) {
        const int error = ::WSAGetLastError();
        ::closesocket(socket);
        ::WSASetLastError(error);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(socket);
}

bool WinsockSystem::EnableBroadcast(SocketHandle socket) {
    const BOOL on = TRUE;
    return ::setsockopt(Native(socket), SOL_SOCKET, SO_BROADCAST,
                        reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

bool WinsockSystem::BindAnyAddress(SocketHandle socket, std::uint16_t port) {
    const sockaddr_in address = ToSockaddr({INADDR_ANY, port});
    return ::bind(Native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool WinsockSystem::SetNonBlocking(SocketHandle socket) {
    u_long on = 1;
    return ::ioctlsocket(Native(socket), FIONBIO, &on) == 0;
}

int WinsockSystem::SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const int sent = ::sendto(Native(socket), reinterpret_cast<const char*>(bytes.data()),
                              static_cast<int>(bytes.size()), 0,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent == SOCKET_ERROR ? -1 : sent;
}

Received WinsockSystem::ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) {
    Received received;
    // Winsock has no per-call MSG_DONTWAIT: look first, so a receive never
    // blocks on a socket left blocking.
    if (Readable({&socket, 1}, 0) != 1) return received;
    sockaddr_in source{};
    int source_length = sizeof source;
    const int length = ::recvfrom(Native(socket), reinterpret_cast<char*>(buffer.data()),
                                  static_cast<int>(buffer.size()), 0,
                                  reinterpret_cast<sockaddr*>(&source), &source_length);
    if (length == SOCKET_ERROR) {
        // The datagram did not fit: Winsock consumed it; it is dropped whole.
        if (::WSAGetLastError() != WSAEMSGSIZE) return received;
        received.from = {ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
        received.status = ReceiveStatus::kTooLarge;
        return received;
    }
    if (length == 0) return received;
    received.from = {ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
    received.status = ReceiveStatus::kDatagram;
    received.size = static_cast<std::size_t>(length);
    return received;
}

void WinsockSystem::WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) {
    WaitAnyReadable({&socket, 1}, timeout_ms);
}

void WinsockSystem::WaitAnyReadable(std::span<const SocketHandle> sockets,
                                    std::uint32_t timeout_ms) {
    // select() is never interrupted by a signal on Windows. A socket it
    // refuses (one whose bind failed) still waits out its time, so the
    // caller's deadline holds without spinning.
    std::vector<SocketHandle> watched;
    for (const SocketHandle socket : sockets) {
        if (socket != kNoSocket && watched.size() < FD_SETSIZE) watched.push_back(socket);
    }
    if (watched.empty() || Readable(watched, timeout_ms) == SOCKET_ERROR) SleepMs(timeout_ms);
}

void WinsockSystem::Close(SocketHandle socket) {
    ::closesocket(Native(socket));
}

std::string WinsockSystem::LastErrorText() {
    const int error = ::WSAGetLastError();
    if (error == 0) return {};
    char text[256] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return (reason.empty() ? std::string("Winsock error") : reason) + " (" + std::to_string(error) +
           ")";
}

bool WinsockSystem::LastErrorWasAddressInUse() {
    return ::WSAGetLastError() == WSAEADDRINUSE;
}

std::uint32_t WinsockSystem::TickMs() {
    const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

// Sleep() rounds up to the system tick, 15.6 ms by default: the 10 ms pause
// after a send would be 15.6 or more. A high-resolution waitable timer is
// precise for this one wait only, where timeBeginPeriod(1) would raise the
// timer rate (and the power drawn) for the whole process, on Windows before
// 10 2004 for the whole machine, for as long as it is in force. Before
// Windows 10 1803 the timer cannot be had and Sleep's rounding stays.
void WinsockSystem::SleepMs(std::uint32_t ms) {
    const HANDLE timer = ::CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (timer == nullptr) {
        ::Sleep(ms);
        return;
    }
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(ms) * 10'000;  // relative, in 100 ns
    if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        ::WaitForSingleObject(timer, INFINITE);
    } else {
        ::Sleep(ms);
    }
    ::CloseHandle(timer);
}

LocalDateTime WinsockSystem::Now() {
    SYSTEMTIME local;
    ::GetLocalTime(&local);
    return {local.wYear, local.wMonth,  local.wDay,   local.wDayOfWeek,
            local.wHour, local.wMinute, local.wSecond};
}

}  // namespace net
