/*
 * Turns target text into endpoints and back, and checks the bridge's options and the web PIN. Each
 * check returns the text of the first fault it meets, or nothing, so the order of the tests
 * decides which fault is told. CheckOptions runs RefusedTargets with no host addresses; the same
 * function takes the real ones from a caller that has them.
 */
#include "bridge_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "link/device_link.h"
#include "net/ipv4_text.h"
#include "target_rules.h"

namespace bridge {

std::optional<net::Endpoint> ParseTarget(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto address = net::ParseIpv4(text.substr(0, colon));
    const std::string_view port_text = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (!address || *address == 0 || port_text.empty() || error != std::errc{} ||
        end != port_text.data() + port_text.size() || port == 0 || port > 0xFFFF) {
        return std::nullopt;
    }
    return net::Endpoint{*address, static_cast<std::uint16_t>(port)};
}

std::string FormatEndpoint(net::Endpoint endpoint) {
    return net::FormatIpv4(endpoint.ip) + ":" + std::to_string(endpoint.port);
}

std::optional<std::string> RefusedTargets(const BridgeOptions& options,
                                          std::span<const net::InterfaceAddress> host) {
    for (const auto& [kind, targets] :
         {std::pair{"feedback to ", &options.feedback}, std::pair{"TSL tally to ", &options.tsl}}) {
        for (const net::Endpoint& target : *targets) {
            if (const auto why = RefusedTarget(target, options.osc_port, host)) {
                return kind + FormatEndpoint(target) + ": " + *why;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckOptions(const BridgeOptions& options) {
    // The upper bound of 65535 is held by the port's 16-bit type, so only 0 needs a test.
    if (options.osc_port == 0 || options.osc_port == devlink::kSwitcherPort) {
        return "the OSC port must be 1-65535 and not the switchers' port " +
               std::to_string(devlink::kSwitcherPort);
    }
    if (const auto refused = RefusedTargets(options, {})) return refused;
    if (options.feedback.size() > kMaxTargets || options.tsl.size() > kMaxTargets) {
        return "at most " + std::to_string(kMaxTargets) + " feedback and " +
               std::to_string(kMaxTargets) + " TSL targets";
    }
    // 0 passes as off; with the limits 50 and 60000, both ends are accepted and 49 is refused.
    if (options.follow_ms != 0 &&
        (options.follow_ms < kMinFollowMs || options.follow_ms > kMaxFollowMs)) {
        return "the follow interval must be 0 (off) or " + std::to_string(kMinFollowMs) + "-" +
               std::to_string(kMaxFollowMs) + " ms";
    }
    return std::nullopt;
}

std::optional<std::string> CheckWebPin(std::string_view pin) {
    if (pin.size() < kMinWebPinLength || pin.size() > kMaxWebPinLength ||
        !std::all_of(pin.begin(), pin.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
        return "the web PIN must be " + std::to_string(kMinWebPinLength) + " to " +
               std::to_string(kMaxWebPinLength) + " letters and digits";
    }
    return std::nullopt;
}

}  // namespace bridge
