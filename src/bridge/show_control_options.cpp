/*
 * Declares the show-control options as a table and turns their text values into BridgeOptions. A
 * command line looks up its option in ShowControlOptions and hands the value to
 * ShowControlChoice::Take, which runs that row's function and notes what was given. Each such
 * function either stores the value or returns a complaint without it. CheckShowControl comes last,
 * because some options depend on others that may appear later on the line.
 */
#include "show_control_options.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "net/ipv4_text.h"

namespace bridge {
namespace {

// Digits only, 1 to 65535: no sign, blank or base prefix.
std::optional<std::uint16_t> PortNumber(std::string_view text) {
    // from_chars for an unsigned type takes no sign or blank, and the end check refuses trailing
    // text such as "80x". "70000" parses but exceeds 0xFFFF. Zero is refused too: a web_port of 0
    // is how CheckShowControl tells that no web panel was asked for.
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 ||
        value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// Both ports are taken alike, into their own member.
template <std::uint16_t BridgeOptions::*kPort>
std::optional<std::string> TakePort(std::string_view value, BridgeOptions& options,
                                    const char* name) {
    // The member is a template argument, so the callers below stay plain functions that fit the
    // table's take pointer. The option is written only after the whole text has passed.
    const auto port = PortNumber(value);
    if (!port) return std::string(name) + " needs a port from 1 to 65535";
    options.*kPort = *port;
    return std::nullopt;
}

std::optional<std::string> TakeOscPort(std::string_view value, BridgeOptions& options) {
    return TakePort<&BridgeOptions::osc_port>(value, options, "--osc-port");
}

std::optional<std::string> TakeFeedback(std::string_view value, BridgeOptions& options) {
    const auto target = ParseTarget(value);
    if (!target) return "--feedback needs A.B.C.D:PORT";
    // Appended rather than assigned, since the option may be repeated and each value adds a
    // target.
    options.feedback.push_back(*target);
    return std::nullopt;
}

std::optional<std::string> TakeTally(std::string_view value, BridgeOptions& options) {
    const auto target = ParseTarget(value);
    if (!target) return "--tsl needs A.B.C.D:PORT";
    options.tsl.push_back(*target);
    return std::nullopt;
}

std::optional<std::string> TakeWebPort(std::string_view value, BridgeOptions& options) {
    return TakePort<&BridgeOptions::web_port>(value, options, "--web-port");
}

std::optional<std::string> TakeWebBind(std::string_view value, BridgeOptions& options) {
    const auto address = net::ParseIpv4(value);
    if (!address) return "--web-bind needs an IPv4 address: A.B.C.D";
    options.web_bind = *address;
    return std::nullopt;
}

std::optional<std::string> TakeWebPin(std::string_view value, BridgeOptions& options) {
    // The value is checked as typed, before SamePin makes the form that is stored. The check's own
    // text goes into the complaint, so it must not quote the PIN.
    if (const auto problem = CheckWebPin(value)) return "--web-pin: " + *problem;
    options.web_pin = web::SamePin(std::string(value));
    return std::nullopt;
}

// In each row the first flag is repeats and the second web_detail. A new option needs a row here
// and a function of its own that takes the value.
constexpr std::array kOptions{
    ShowControlOption{"--osc-port", "P", "OSC on UDP port P (9000)", false, false, TakeOscPort},
    ShowControlOption{"--feedback", "A.B.C.D:PORT", "OSC feedback there (repeat)", true, false,
                      TakeFeedback},
    ShowControlOption{"--tsl", "A.B.C.D:PORT", "TSL UMD 5.0 tally there (repeat)", true, false,
                      TakeTally},
    ShowControlOption{"--web-port", "P", "the web panel on TCP port P", false, false, TakeWebPort},
    ShowControlOption{"--web-bind", "A.B.C.D",
                      "the web panel on this address only (every IPv4 address)", false, true,
                      TakeWebBind},
    ShowControlOption{"--web-pin", "PIN",
                      "ask the web panel's users for this PIN (letters, digits)", false, true,
                      TakeWebPin},
};

}  // namespace

std::span<const ShowControlOption> ShowControlOptions() {
    // The span points into kOptions, which lives as long as the program, so callers may keep it
    // and pointers to its rows.
    return kOptions;
}

std::optional<std::string> ShowControlChoice::Take(const ShowControlOption& option,
                                                   std::string_view value) {
    // A refused value returns before the flags change, so a failed option doesn't count as asking
    // for the bridge. option.repeats is not looked at here; limiting an option to one value is
    // left to the caller.
    if (auto problem = option.take(value, options)) return problem;
    asked = true;
    web_detail_given = web_detail_given || option.web_detail;
    return std::nullopt;
}

std::optional<std::string> CheckShowControl(const ShowControlChoice& choice) {
    // Can't be tested while options are being taken: --web-pin may come before its --web-port. It
    // is done here because CheckOptions gets the options alone and not web_detail_given.
    if (choice.web_detail_given && choice.options.web_port == 0) {
        return "--web-bind and --web-pin go with --web-port";
    }
    return CheckOptions(choice.options);
}

}  // namespace bridge
