// What each of the switcher's sources shows on a tally: one TSL display per
// source, red while it is on program, green while it is on preview.
#pragma once

#include <optional>
#include <vector>

#include "link/switcher_state.h"
#include "tsl_umd.h"

namespace bridge {

inline constexpr std::uint16_t kTallyScreen = 0;

// Indexes 1-4 for inputs 1-4 and 5 for BAR, each labelled as the panel's key
// names the source. Program wins over preview for a source on both. With no
// state known yet, every tally is off.
std::vector<TslDisplay> SourceTallies(const std::optional<devlink::SwitcherAllData>& state);

}  // namespace bridge
