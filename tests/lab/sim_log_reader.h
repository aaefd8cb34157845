// Reads the simulator's log to learn what the simulator itself holds, so a
// test compares the link's view with the device's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "link/device_record.h"
#include "link/switcher_state.h"

namespace lab {

class SimLogReader {
  public:
    explicit SimLogReader(std::string path) : path_(std::move(path)) {}

    std::vector<std::string> Lines() const;
    // Lines whose event (the word after the time) is the one given.
    std::vector<std::string> Events(const std::string& event) const;

    // The device's state as the simulator has it now: its START state with
    // every STATE line since replayed onto it.
    std::optional<devlink::SwitcherAllData> DeviceState(const std::string& device) const;
    // The record a search would give for the device, at the given address.
    std::optional<devlink::DeviceRecord> DeviceRecordOf(const std::string& device,
                                                        const std::string& ip) const;

    // Lines holding the fragment.
    std::size_t Count(const std::string& fragment) const;
    // Polls until more than `seen` lines hold the fragment, at most ten
    // seconds: a bound for a lost event, not a measure of speed.
    bool WaitForMore(const std::string& fragment, std::size_t seen) const;

  private:
    std::string path_;
};

}  // namespace lab
