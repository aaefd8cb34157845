// Fuzz target: the state reply parser of the link.
#include "received_datagram_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FeedDatagram(fuzzing::Exchange::kStateRead, data, size);
    return 0;
}
