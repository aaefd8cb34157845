// The session's cue show as JSON, one set of words for GET /api/cue and the
// web pages' state push.
#pragma once

#include <nlohmann/json.hpp>

#include "cue/cue_show.h"

namespace bridge {

// {"list", "file", "phase": "empty|ready|running|stopped|done", "current"
// and "next": {"index", "name"} or null, "step" (0-based) or null,
// "reason", "cues": [names]}; indexes count from 0, as "cues" does.
nlohmann::ordered_json CueJson(const cue::CueShow& show);

}  // namespace bridge
