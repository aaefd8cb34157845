// The frames the simulator received, read from the RX lines of its log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim_log_reader.h"

namespace e2e {

struct ReceivedFrame {
    std::string to;  // the address it was sent to
    std::vector<std::uint8_t> bytes;

    std::uint8_t Code() const;
    // The bytes between the command code and the checksum.
    std::vector<std::uint8_t> Payload() const;
};

// Every frame received so far, in order.
std::vector<ReceivedFrame> ReceivedFrames(const lab::SimLogReader& log);

}  // namespace e2e
