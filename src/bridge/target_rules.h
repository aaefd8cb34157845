// Where the bridge may send: its feedback and tally targets, and the
// subscribers that ask for feedback. A datagram's source address is whatever
// its sender wrote, so a subscriber is held to the same rule as a target.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/system.h"

namespace bridge {

// Why nothing may be sent to target, or nothing when it may: port 0, "this
// network" (0.0.0.0/8), multicast, broadcast (255.255.255.255 or the
// broadcast address of one of this host's networks) and reserved addresses
// (240.0.0.0 and up), a network's own address, and this host's own OSC port
// (loopback or one of its addresses), which would feed the bridge's feedback
// back in as commands. host lists this host's addresses; without them only
// loopback counts as this host.
std::optional<std::string> RefusedTarget(net::Endpoint target, std::uint16_t osc_port,
                                         std::span<const net::InterfaceAddress> host);

// Why nothing may be sent to a subscriber at from: the target rules, and
// UDP port 7000 on any host, the switchers' own and this host's link's,
// where feedback would be taken for the switchers' traffic.
std::optional<std::string> RefusedSubscriber(net::Endpoint from, std::uint16_t osc_port,
                                             std::span<const net::InterfaceAddress> host);

// True when from is this host's own OSC port: a datagram the bridge sent to
// itself.
bool IsOwnOscEndpoint(net::Endpoint from, std::uint16_t osc_port,
                      std::span<const net::InterfaceAddress> host);

}  // namespace bridge
