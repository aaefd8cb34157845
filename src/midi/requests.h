// What a control surface's message asks for, through the map: the request
// in the command table's words, for the show-control intake to decide like
// any other transport's. A pad asks when it is pressed (a note on, a
// controller's value above 0, a program change) and never when released; a
// knob or fader asks at every value, scaled to its argument's range. Nothing
// here sends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "midi_map.h"
#include "midi_message.h"

namespace midi {

// "pgm" {"3"}, "volume" {"1", "63"}, "ftb" {"1"}, "cue/go" {}.
struct MidiRequest {
    std::string word;
    std::vector<std::string> arguments;
    friend bool operator==(const MidiRequest&, const MidiRequest&) = default;
};

// The request, or nothing: unbound, a lamp only, a release.
std::optional<MidiRequest> RequestOf(const MidiMap& map, const MidiMessage& message);

}  // namespace midi
