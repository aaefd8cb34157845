// A switcher as the search found it, in the form vaz-ctl prints and chooses
// from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/device_record.h"

namespace cli {

struct FoundDevice {
    std::string name;     // the bytes the switcher sent, ISO 8859-1
    std::string address;  // dotted quad
    std::uint8_t type = 0;
    std::uint8_t id = 0;
    std::uint8_t variant = 0;
};

// What a search found, in table order.
std::vector<FoundDevice> FoundDevices(std::span<const devlink::DeviceRecord> found);

}  // namespace cli
