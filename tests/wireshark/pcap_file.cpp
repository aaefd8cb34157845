/*
 * Builds a complete capture in memory and writes it to disk in one go. Packet wraps a datagram in
 * its network headers, and WritePcap puts a record header with two lengths in front of it. The Put
 * helpers only append, so the order of the calls is the layout of the file. The network headers
 * describe the whole datagram even when its record is cut, so a reader can tell a short capture
 * from a short packet.
 */
#include "pcap_file.h"

#include <algorithm>
#include <fstream>

namespace wireshark_test {
namespace {

// Readers learn the file's byte order from this number. Written little-endian it is D4 C3 B2 A1.
constexpr std::uint32_t kPcapMagic = 0xA1B2C3D4;
constexpr std::uint16_t kPcapMajor = 2;
constexpr std::uint16_t kPcapMinor = 4;
constexpr std::uint32_t kSnapLength = 65535;
constexpr std::uint32_t kLinkTypeEthernet = 1;
constexpr std::uint16_t kEtherTypeIpv4 = 0x0800;
// Version 4 and a header of 5 four-byte words, which must agree with the 20 bytes of
// kIpv4HeaderLength.
constexpr std::uint8_t kIpv4NoOptions = 0x45;
constexpr std::uint8_t kTimeToLive = 64;
constexpr std::uint8_t kProtocolUdp = 17;
constexpr std::size_t kIpv4HeaderLength = 20;
constexpr std::size_t kUdpHeaderLength = 8;

using Bytes = std::vector<std::uint8_t>;

// pcap's own headers are in the writer's byte order; we write little-endian.
void PutLe16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(Bytes& out, std::uint32_t v) {
    PutLe16(out, static_cast<std::uint16_t>(v));
    PutLe16(out, static_cast<std::uint16_t>(v >> 16));
}
// Network headers are big-endian.
void PutBe16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void PutBe32(Bytes& out, std::uint32_t v) {
    PutBe16(out, static_cast<std::uint16_t>(v >> 16));
    PutBe16(out, static_cast<std::uint16_t>(v));
}

void PutMac(Bytes& out, std::uint32_t address) {
    // Locally administered, derived from the address so each host has its own.
    out.push_back(0x02);
    out.push_back(0x00);
    PutBe32(out, address);
}

// Adds the header as big-endian 16-bit words, folds the carries back in and inverts the result. A
// sum of 0x2C3D5 folds to 0xC3D7 and gives 0x3C28. The checksum field must still be zero when this
// runs.
std::uint16_t Ipv4HeaderChecksum(std::span<const std::uint8_t> header) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < header.size(); i += 2) sum += (header[i] << 8) | header[i + 1];
    while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

Bytes Packet(const Datagram& d, std::uint16_t identification) {
    Bytes packet;
    PutMac(packet, d.destination);
    PutMac(packet, d.source);
    PutBe16(packet, kEtherTypeIpv4);

    const std::size_t ip_start = packet.size();
    // Both length fields have 16 bits, so a payload may be at most 65,507 bytes: with 28 bytes of
    // headers that makes 65,535.
    const auto udp_length = static_cast<std::uint16_t>(kUdpHeaderLength + d.payload.size());
    packet.push_back(kIpv4NoOptions);
    packet.push_back(0);  // type of service
    PutBe16(packet, static_cast<std::uint16_t>(kIpv4HeaderLength + udp_length));
    PutBe16(packet, identification);
    PutBe16(packet, 0);  // flags, fragment offset
    packet.push_back(kTimeToLive);
    packet.push_back(kProtocolUdp);
    PutBe16(packet, 0);  // header checksum, filled below
    PutBe32(packet, d.source);
    PutBe32(packet, d.destination);
    const std::uint16_t checksum =
        Ipv4HeaderChecksum(std::span(packet).subspan(ip_start, kIpv4HeaderLength));
    // The checksum sits at bytes 10 and 11 of the IPv4 header, high byte first.
    packet[ip_start + 10] = static_cast<std::uint8_t>(checksum >> 8);
    packet[ip_start + 11] = static_cast<std::uint8_t>(checksum);

    PutBe16(packet, d.source_port);
    PutBe16(packet, d.destination_port);
    PutBe16(packet, udp_length);
    PutBe16(packet, 0);  // no UDP checksum, allowed over IPv4
    packet.insert(packet.end(), d.payload.begin(), d.payload.end());
    return packet;
}

}  // namespace

bool WritePcap(const std::string& path, std::span<const Datagram> datagrams) {
    Bytes file;
    PutLe32(file, kPcapMagic);
    PutLe16(file, kPcapMajor);
    PutLe16(file, kPcapMinor);
    PutLe32(file, 0);  // time zone
    PutLe32(file, 0);  // time stamp accuracy
    PutLe32(file, kSnapLength);
    PutLe32(file, kLinkTypeEthernet);

    std::uint32_t second = 0;
    for (const Datagram& d : datagrams) {
        const Bytes packet = Packet(d, static_cast<std::uint16_t>(second + 1));
        // The captured length counts payload only, so the 42 header bytes are added: 5 kept bytes
        // give a record of 47. The minimum stops a larger value from reading past the packet.
        const std::size_t kept =
            d.captured_payload ? std::min(packet.size(), kPacketHeaderLength + *d.captured_payload)
                               : packet.size();
        // Packets are one second apart, which keeps their time stamps in order.
        PutLe32(file, second++);
        PutLe32(file, 0);  // microseconds
        PutLe32(file, static_cast<std::uint32_t>(kept));
        PutLe32(file, static_cast<std::uint32_t>(packet.size()));
        file.insert(file.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(kept));
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace wireshark_test
