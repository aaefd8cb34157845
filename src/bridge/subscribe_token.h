// Tokens that a subscriber returns to show that it receives at the address
// its subscribe came from. Each is 64 bits straight from std::random_device,
// the system's entropy source, one per bridge: a generator seeded once, such
// as std::mt19937, would give its whole state away to whoever collects a few
// hundred of its tokens, and with it every token to come.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>

namespace bridge {

inline constexpr std::size_t kTokenLength = 16;  // hex digits

class TokenSource {
  public:
    // kTokenLength lower-case hex digits; nothing when the random source fails.
    std::optional<std::string> Next();

  private:
    // Opened at the first token: a source that cannot be had refuses
    // subscribers, not the bridge.
    std::optional<std::random_device> random_;
};

}  // namespace bridge
