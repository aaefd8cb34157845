// Text and JSON forms of what the controller prints.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "link/device_record.h"
#include "link/switcher_state.h"

namespace cli {

struct FoundDevice {
    int index;
    std::string name;
    devlink::DeviceRecord record;
};

void PrintDevices(std::ostream& out, const std::vector<FoundDevice>& devices, bool json);
void PrintState(std::ostream& out, const devlink::SwitcherAllData& state, bool json);

std::string JsonString(std::string_view text);

}  // namespace cli
