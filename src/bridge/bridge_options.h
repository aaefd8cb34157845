// How the bridge is set up: its OSC port, where feedback and tally go, and
// how often it reads the switcher's state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "midi_options.h"
#include "net/system.h"
#include "web/web_server.h"

namespace bridge {

inline constexpr std::uint16_t kDefaultOscPort = 9000;
inline constexpr std::uint32_t kDefaultFollowMs = 500;
inline constexpr std::uint32_t kMinFollowMs = 50;
inline constexpr std::uint32_t kMaxFollowMs = 60'000;
// Targets of each kind at most: each one costs a datagram per change.
inline constexpr std::size_t kMaxTargets = 16;
// A PIN of fewer characters is too easily guessed, even with the lock-out.
inline constexpr std::size_t kMinWebPinLength = 4;
inline constexpr std::size_t kMaxWebPinLength = 32;

struct BridgeOptions {
    std::uint16_t osc_port = kDefaultOscPort;
    std::vector<net::Endpoint> feedback;         // OSC feedback targets
    std::vector<net::Endpoint> tsl;              // TSL UMD 5.0 tally targets
    std::uint32_t follow_ms = kDefaultFollowMs;  // between state reads; 0: none but the first
    // The web panel and its API: off while web_port is 0.
    std::uint16_t web_port = 0;
    std::uint32_t web_bind = 0;  // host order; 0 for every IPv4 address
    web::PinCheck web_pin;       // none: no PIN asked
    // A MIDI control surface: off while none.
    std::optional<MidiSetup> midi;
};

// "A.B.C.D:PORT": an IPv4 address other than 0.0.0.0 and a port 1-65535.
std::optional<net::Endpoint> ParseTarget(std::string_view text);
std::string FormatEndpoint(net::Endpoint endpoint);

// What is wrong with a PIN for the web panel, or nothing. An empty one is
// wrong too: a script's unset variable must not serve without a PIN.
std::optional<std::string> CheckWebPin(std::string_view pin);

// What is wrong with the options, or nothing. A target that is none to send
// to (target_rules.h) is refused; here only loopback counts as this host,
// Bridge::Open checks the targets against all of its addresses.
std::optional<std::string> CheckOptions(const BridgeOptions& options);

// Why one of the targets may not be sent to, against this host's addresses.
std::optional<std::string> RefusedTargets(const BridgeOptions& options,
                                          std::span<const net::InterfaceAddress> host);

}  // namespace bridge
