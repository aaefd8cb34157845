// Runs tshark with the project's dissector over a capture file and returns
// the chosen fields of every packet.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace wireshark_test {

// Field name -> value; several occurrences of a field are joined by '|'.
using PacketFields = std::map<std::string, std::string>;

struct TsharkResult {
    int exit_code = -1;
    std::vector<PacketFields> packets;
    std::string error_output;
};

TsharkResult RunTshark(const std::string& tshark, const std::string& dissector,
                       const std::string& capture, const std::vector<std::string>& fields);

// Limits of a run over hostile captures, far above what a sound dissector
// needs (tshark itself takes about 160 MB): one that runs away is ended
// instead of taking the machine's memory or the suite's time.
inline constexpr unsigned kTsharkAddressSpaceKiB = 768 * 1024;
inline constexpr unsigned kTsharkTimeLimitSeconds = 300;

struct TsharkDetails {
    int exit_code = -1;  // 124 when the time ran out; a signal's when memory did
    std::string text;    // the packets' full dissection (-V)
    std::string error_output;
};

TsharkDetails RunTsharkDetails(const std::string& tshark, const std::string& dissector,
                               const std::string& capture);

}  // namespace wireshark_test
