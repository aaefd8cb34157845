/*
 * Decides whether a datagram may go to an IPv4 endpoint and gives the reason when it may not. A
 * subscriber passes one more port check and then the same rule as a target, and that rule ends by
 * asking whether the endpoint is this host's own OSC port. Addresses are compared as 32-bit
 * numbers with the first octet in the top byte, and nothing is kept between calls.
 */
#include "target_rules.h"

#include <algorithm>

#include "link/device_link.h"

namespace bridge {
namespace {

constexpr std::uint32_t kFirstOctet = 0xFF000000;
constexpr std::uint32_t kThisNetwork = 0x00000000;
constexpr std::uint32_t kLoopbackNet = 0x7F000000;
constexpr std::uint32_t kFirstMulticast = 0xE0000000;
constexpr std::uint32_t kFirstReserved = 0xF0000000;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
// On a /31 or /32 every address is a host's own.
constexpr std::uint32_t kWidestHostMask = 0xFFFFFFFE;

bool IsThisHost(std::uint32_t ip, std::span<const net::InterfaceAddress> host) {
    return (ip & kFirstOctet) == kLoopbackNet ||
           std::any_of(host.begin(), host.end(),
                       [ip](const net::InterfaceAddress& own) { return own.ip == ip; });
}

}  // namespace

std::optional<std::string> RefusedTarget(net::Endpoint target, std::uint16_t osc_port,
                                         std::span<const net::InterfaceAddress> host) {
    if (target.port == 0) return "port 0";
    if ((target.ip & kFirstOctet) == kThisNetwork) return "not an address to send to";
    if (target.ip == kLimitedBroadcast) return "a broadcast address";
    if (target.ip >= kFirstReserved) return "a reserved address";
    if (target.ip >= kFirstMulticast) return "a multicast address";
    for (const net::InterfaceAddress& own : host) {
        // A netmask of 0 would match every target and so says nothing about a network.
        if (own.netmask == 0 || own.netmask >= kWidestHostMask) continue;
        if ((target.ip & own.netmask) != (own.ip & own.netmask)) continue;
        // With the mask 0xFFFFFF00, a last octet of 255 fills the host bits and the OR gives
        // 0xFFFFFFFF; a last octet of 0 leaves none set and is caught below.
        if ((target.ip | own.netmask) == kLimitedBroadcast) return "a broadcast address";
        if ((target.ip & ~own.netmask) == 0) return "a network's own address";
    }
    if (IsOwnOscEndpoint(target, osc_port, host)) {
        return "this host's own OSC port: it would come back in as commands";
    }
    return std::nullopt;
}

std::optional<std::string> RefusedSubscriber(net::Endpoint from, std::uint16_t osc_port,
                                             std::span<const net::InterfaceAddress> host) {
    if (from.port == devlink::kSwitcherPort) return "the switchers' port 7000";
    return RefusedTarget(from, osc_port, host);
}

bool IsOwnOscEndpoint(net::Endpoint from, std::uint16_t osc_port,
                      std::span<const net::InterfaceAddress> host) {
    return from.port == osc_port && IsThisHost(from.ip, host);
}

}  // namespace bridge
