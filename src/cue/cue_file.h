// A cue list as a JSON file, each step one key in vaz-ctl's words:
//   {"version": 1, "name": "Sunday service",
//    "cues": [
//      {"name": "Welcome", "steps": [{"pvw": "2"}, {"auto": true}]},
//      {"name": "Sermon", "steps": [{"scene": "sermon", "keep-air": true}, {"cut": true}]},
//      {"name": "Break", "follow": true, "steps": [{"ftb": "on"}, {"wait": 2000}]}
//    ]}
// A file is read strictly, as a scene file is: an unknown or repeated key, a
// value its key does not take, a step of no key or of two, a cue of no steps
// or a missing or unknown version refuses the whole file, with the line and
// the reason. A step sends exactly the frame vaz-ctl sends for its words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "cue_list.h"

namespace cue {

// A show's list is a few dozen cues: a longer file is refused unread.
inline constexpr std::size_t kMaxCueFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxCues = 200, kMaxStepsPerCue = 50, kMaxCueNameBytes = 64;

struct CueError {
    int line = 0;  // 1 for the first; 0 for the file as a whole
    std::string reason;
};

std::variant<CueList, CueError> ReadCueList(std::string_view text);

// "line 7: pgm takes 1, 2, 3, 4 or bar (9)"; "the file: is a symbolic link".
std::string Describe(const CueError& error);

}  // namespace cue
