// OSC 1.0 messages in and out, by our own small codec: a received datagram
// checked and taken apart, and the messages the bridge sends put together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

// An argument as the bridge uses it: OSC int32 and int64 as integers, float32
// and double as reals, string and symbol as text, T and F (which buttons send
// for press and release) as true and false. Other types are refused.
using OscValue = std::variant<std::int64_t, double, std::string, bool>;

struct OscMessage {
    std::string address;
    std::vector<OscValue> arguments;
    friend bool operator==(const OscMessage&, const OscMessage&) = default;
};

struct OscDecodeError {
    std::string reason;
};

// One plain OSC message filling the whole datagram. Bundles are refused:
// the show-control programs send single messages. The work is linear in the
// datagram's size, whatever it holds.
std::variant<OscMessage, OscDecodeError> DecodeOscMessage(std::span<const std::uint8_t> datagram);

// Integers are sent as int32, reals as float32, text as string (up to a NUL
// in it), true and false as T and F.
std::vector<std::uint8_t> EncodeOscMessage(const OscMessage& message);

// A message as the log shows it, at most this long, plus the count of the
// arguments left out.
inline constexpr std::size_t kShownMessageBytes = 120;
inline constexpr std::size_t kShownAddressBytes = 64;
inline constexpr std::size_t kShownStringBytes = 32;

// "/vaz/pgm 3", "/vaz/transition \"mix\"" for the log, made terminal-safe and
// cut short: long text ends in "...", arguments past kShownMessageBytes are
// counted ("/vaz/sync true true … 998 more arguments").
std::string ShownOscMessage(const OscMessage& message);

}  // namespace bridge
