// Fuzz target: the acknowledgement parser of the link.
#include "received_datagram_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FeedDatagram(fuzzing::Exchange::kAcknowledged, data, size);
    return 0;
}
