// A cue word carried out on the session's cue show, as the intake answers
// every request: the phase the show is in decides what may be done.
#pragma once

#include <filesystem>
#include <string>

#include "cue/cue_show.h"
#include "show_commands.h"
#include "show_control_intake.h"

namespace bridge {

// kLoad: the list of this plain name in folder, unless a cue runs; GO
// starts the next cue or retries the step the run stopped at; Skip goes on
// after that step or passes the next cue over; Stop ends a cue running.
CueAnswer CarryCueWord(cue::CueShow& show, bool has_switcher, CueWord word, const std::string& list,
                       const std::filesystem::path& folder);

}  // namespace bridge
