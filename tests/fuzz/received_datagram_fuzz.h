// The link's receiving exchanges fed one arbitrary datagram, for the fuzz
// targets: the first input byte picks when it arrives and whether it comes
// from the device or another host; the rest is the datagram.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link_harness.h"

namespace fuzzing {

enum class Exchange { kSearch, kAcknowledged, kStateRead };

void FeedDatagram(Exchange exchange, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
