// Reads a byte of a received datagram by offset. Offsets past the datagram's
// end read as 0, so a short datagram never exposes bytes of an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace devlink {

inline std::uint8_t ByteAt(std::span<const std::uint8_t> datagram, std::size_t offset) {
    return offset < datagram.size() ? datagram[offset] : 0;
}

}  // namespace devlink
