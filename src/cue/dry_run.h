// A cue's step rehearsed: what it would change on the switcher, from the
// state as the steps before it would leave it, and the state it would leave.
// Nothing is sent; a scene's file is read as a run would read it.
#pragma once

#include <filesystem>
#include <string>

#include "cue_list.h"
#include "link/switcher_state.h"

namespace cue {

struct DryStep {
    // "PVW 2 would change preview 1 to 2", "CUT would change nothing";
    // refused: why the step could not run ("scene sermon: line 3: ...").
    std::string said;
    bool refused = false;
};

// state: as the steps before would leave it; the step's changes are made to it.
DryStep RehearseStep(const CueStep& step, const std::filesystem::path& scenes,
                     devlink::SwitcherAllData& state);

}  // namespace cue
