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

}  // namespace wireshark_test
