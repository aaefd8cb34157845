// A cue list as lines of text, as `vaz-ctl cue show FILE` prints it: the
// list's name, then each cue by its number and name, its steps under it.
#pragma once

#include <string>
#include <vector>

#include "cue_list.h"

namespace cue {

// "Sunday service", "1 Walk-in", "    1 scene walk-in", "    2 PGM BAR",
// ..., "4 Break (follows)"; the file's names made terminal-safe.
std::vector<std::string> ShownCueList(const CueList& list);

}  // namespace cue
