// Writes UDP datagrams into a classic pcap file (Ethernet, IPv4, UDP), so the
// dissector can be run on known frames without any network.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wireshark_test {

struct Datagram {
    std::uint32_t source = 0;       // IPv4 address, host order
    std::uint32_t destination = 0;  // IPv4 address, host order
    std::uint16_t source_port = 0;
    std::uint16_t destination_port = 0;
    std::vector<std::uint8_t> payload;
    // Bytes of the datagram's payload the capture kept, as a snap length cuts
    // it; unset keeps them all.
    std::optional<std::size_t> captured_payload = std::nullopt;
};

// Ethernet, IPv4 and UDP headers in front of every payload.
inline constexpr std::size_t kPacketHeaderLength = 14 + 20 + 8;

// One packet per datagram, in order; false when the file cannot be written.
bool WritePcap(const std::string& path, std::span<const Datagram> datagrams);

}  // namespace wireshark_test
