// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <limits>

#include "system_random.h"

namespace net {

bool SystemRandom(std::span<std::uint8_t> out) {
    // A span past ULONG's range would be cut by the cast and left partly unfilled, yet reported as
    // filled.
    if (out.size() > std::numeric_limits<ULONG>::max()) return false;
    return BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

}  // namespace net
