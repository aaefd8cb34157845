// Fuzz target: the search parser of the link.
#include "received_datagram_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FeedDatagram(fuzzing::Exchange::kSearch, data, size);
    return 0;
}
