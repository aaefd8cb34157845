/*
 * Draws 64 random bits and writes them as fixed-width hex, turning an exception from the random
 * source into an empty result.
 */
#include "subscribe_token.h"

#include <cstdint>
#include <exception>

namespace bridge {

std::optional<std::string> TokenSource::Next() {
    std::uint64_t bits = 0;
    try {
        // If opening throws, random_ stays empty and the next call tries again.
        if (!random_) random_.emplace();
        // random_device gives 32 bits at a time.
        bits = std::uint64_t{(*random_)()} << 32 | (*random_)();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token(kTokenLength, '0');
    for (std::size_t i = 0; i < kTokenLength; ++i) {
        // Filled from the last digit back, leading zeros kept: bits of 0x1F give fourteen zeros
        // and then "1f".
        token[kTokenLength - 1 - i] = kDigits[(bits >> (4 * i)) & 0xF];
    }
    return token;
}

}  // namespace bridge
