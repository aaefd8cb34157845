// One switcher's state and what every command does to it. Pure: time comes
// in as an argument, so the AUTO transition is tested without waiting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_codec.h"
#include "link/switcher_state.h"

namespace sim {

// How long AUTO takes at RATE1, RATE2 and RATE3.
using AutoDurations = std::array<std::uint32_t, 3>;
inline constexpr AutoDurations kDefaultAutoDurations = {1000, 2000, 3000};

// A believable switcher at power-on: input 1 on program, 2 on preview, MIX,
// PIP small at 640,360 in the 1080p60 picture.
devlink::SwitcherAllData DefaultSwitcherState();

enum class ReplyKind { kNone, kSearchAnswer, kStateReply, kAcknowledgement };

struct Outcome {
    ReplyKind reply = ReplyKind::kNone;
    std::uint8_t status = 0;      // acknowledgement: 0 taken (perhaps clamped), 1 refused
    std::uint16_t value = 0;      // acknowledgement: the value now in force
    bool two_byte_value = false;  // the PIP position
    std::optional<std::uint32_t> new_address;  // the address change, host byte order
    std::string note;                          // why a request changed nothing
};

class SwitcherModel {
  public:
    SwitcherModel(const devlink::SwitcherAllData& initial, const AutoDurations& auto_durations);

    Outcome Apply(const Request& request, std::uint64_t now_ms);
    // Ends an AUTO whose time has come; true when it did.
    bool Advance(std::uint64_t now_ms);
    // When the running AUTO ends, if one runs.
    std::optional<std::uint64_t> AutoDue() const { return auto_due_; }
    // The switcher's own panel swapped program and preview.
    void SwapBuses();
    // One field changed from outside, whatever its value (the front panel's set).
    void Set(std::uint8_t devlink::SwitcherAllData::*field, std::uint8_t value) {
        state_.*field = value;
    }

    const devlink::SwitcherAllData& state() const { return state_; }

  private:
    Outcome ApplyAcked(const Request& request);
    void ClampPipPosition();

    devlink::SwitcherAllData state_;
    AutoDurations auto_durations_;
    std::optional<std::uint64_t> auto_due_;
};

// One "field old -> new" text per changed field, in record order.
std::vector<std::string> DescribeChanges(const devlink::SwitcherAllData& before,
                                         const devlink::SwitcherAllData& after);

}  // namespace sim
