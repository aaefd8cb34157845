/*
 * Turns bytes from SystemRandom into hex text, two digits a byte, or passes its failure on as an
 * empty optional.
 */
#include "system_random.h"

#include <array>

namespace net {

std::optional<std::string> RandomToken() {
    std::array<std::uint8_t, kRandomTokenBytes> bytes{};
    if (!SystemRandom(bytes)) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    token.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        // High half first: 0xA7 becomes "a7".
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0xF];
    }
    return token;
}

}  // namespace net
