// FTB and STILL: keys that toggle, whose state the switcher's record shows.
// Feedback names that state (/vaz/ftb 1), so a message that carries a state
// must set it, never press the key: fed back in by a second bridge, a press
// would undo what it reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "link/operator_commands.h"
#include "link/switcher_state.h"

namespace bridge {

struct StateToggle {
    std::string_view word;  // its OSC address after /vaz/
    std::string_view name;  // for the log
    std::uint8_t devlink::SwitcherAllData::*member;
};

// The toggle of a word, or null.
const StateToggle* FindStateToggle(std::string_view word);

bool IsOn(const StateToggle& toggle, const devlink::SwitcherAllData& state);
// What its key sends.
devlink::OperatorRequest KeyRequest(const StateToggle& toggle);

}  // namespace bridge
