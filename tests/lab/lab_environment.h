// What scripts/lab tells a command it runs: the devices' addresses and names,
// the simulator's log and process id, the spare addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lab {

struct LabEnvironment {
    std::vector<std::string> device_ips;
    std::vector<std::string> device_names;
    std::string sim_log;
    int sim_pid = 0;
    std::string panel_ip;
    std::string other_host_ip;
    std::string spare_ip;
    std::string sim_control;  // the simulator's front panel, a FIFO
};

// The lab's variables, or nothing when a variable is missing.
std::optional<LabEnvironment> ReadLabEnvironment();

// True when this process runs in the lab's panel namespace (VAZ_LAB_PANEL_NS),
// never the machine's own: the link's real sockets may only be used there.
bool InLabPanelNamespace();

// The environment of this run; only valid once main has checked it.
const LabEnvironment& Lab();
void SetLab(LabEnvironment environment);

}  // namespace lab
