// Secrets a peer must not guess (session cookies, subscribe keys) come from
// the operating system's own generator: getrandom on Linux, BCryptGenRandom
// on Windows. A generator seeded once gives its whole state away to whoever
// collects a few of its outputs, and with it every secret to come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace net {

inline constexpr std::size_t kRandomTokenBytes = 16;  // 128 bits

// Fills out from the system's generator; false when it cannot.
bool SystemRandom(std::span<std::uint8_t> out);

// kRandomTokenBytes from SystemRandom as lower-case hex digits; nothing
// when the system's generator fails.
std::optional<std::string> RandomToken();

}  // namespace net
