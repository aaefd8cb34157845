// The simulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device_codec.h"
#include "fault_plan.h"
#include "link/switcher_state.h"
#include "switcher_model.h"

namespace sim {

struct DeviceConfig {
    std::string name;
    // Unset: the device answers on whatever local address it is reached at.
    std::optional<std::uint32_t> address;
    // Shares its address with a device listed before it, on purpose: two
    // switchers set to one address on a network, each answering.
    bool address_conflict = false;
    Identity identity;
};

// More junk before every answer only slows the simulator down.
inline constexpr std::uint32_t kMaxJunk = 10'000;

struct SimOptions {
    std::vector<DeviceConfig> devices;
    devlink::SwitcherAllData initial_state = DefaultSwitcherState();
    AutoDurations auto_durations = kDefaultAutoDurations;
    Faults faults;
    std::string log_path;      // empty: standard output
    std::string control_path;  // front-panel commands: a FIFO, "-" for standard input; empty: none
    bool help = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;  // unset on error
    std::string error;
    std::vector<std::string> warnings;
};

ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string HelpText();

}  // namespace sim
