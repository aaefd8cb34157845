// SipHash-2-4 (Aumasson and Bernstein), a keyed hash short enough to write
// here: no crypto library builds both on Debian and for MinGW, and the
// bridge needs only a MAC that a peer without the key cannot forge within a
// few seconds.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bridge {

using SipKey = std::array<std::uint8_t, 16>;

// The 64-bit output, as the reference reads it: its eight bytes little-endian.
std::uint64_t SipHash24(const SipKey& key, std::span<const std::uint8_t> message);

}  // namespace bridge
