// The simulator's one UDP socket, bound to every local address. It learns
// the address each datagram was sent to, so one process can stand in for
// several devices, and it can answer from any address the host holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/system.h"

namespace sim {

struct Datagram {
    std::vector<std::uint8_t> bytes;
    net::Endpoint from;
    std::uint32_t to = 0;     // destination address in the IP header
    std::uint32_t local = 0;  // local address of the receiving interface
    bool truncated = false;   // longer than the receive buffer
};

class PktinfoSocket {
  public:
    // Binds 0.0.0.0:port; the error text says why it could not.
    static std::optional<PktinfoSocket> Bind(std::uint16_t port, std::string& error);
    PktinfoSocket(PktinfoSocket&& other) noexcept;
    PktinfoSocket& operator=(PktinfoSocket&&) = delete;
    ~PktinfoSocket();

    int fd() const { return fd_; }
    // Never blocks; nothing when no datagram is waiting.
    std::optional<Datagram> Receive();
    bool SendFrom(std::uint32_t from, net::Endpoint to, std::span<const std::uint8_t> bytes);

  private:
    explicit PktinfoSocket(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace sim
