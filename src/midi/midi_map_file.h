// A MIDI map as a JSON file, one binding an object:
//   {"version": 1, "name": "X-Touch Mini (standard mode)",
//    "bindings": [
//      {"note": 8, "channel": 11, "pgm": "1", "lamp": "pgm 1"},
//      {"cc": 1, "channel": 11, "volume": [1, "value"], "lamp": "volume 1"},
//      {"note": 41, "channel": 1, "cue": "go"},
//      {"note": 16, "channel": 1, "ftb": true, "lamp": "ftb", "on": 127, "blink": 2}
//    ]}
// A binding names one message (note, cc or program with its number, or
// "pitch-bend": true) with its channel, and makes one request in vaz-ctl's
// words, lights one lamp by its own message, or both. A file is read
// strictly, as a scene or cue file is: an unknown or repeated key, a value
// its key does not take, a message bound twice, or a missing or unknown
// version refuses the whole file, with the line and the reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "midi_map.h"

namespace midi {

inline constexpr int kMidiMapVersion = 1;
// A controller has a few hundred controls at most: a longer file is refused unread.
inline constexpr std::size_t kMaxMapFileBytes = 64 * 1024;
inline constexpr std::size_t kMaxBindings = 512;
inline constexpr std::size_t kMaxMapNameBytes = 64;

struct MapError {
    int line = 0;  // 1 for the first; 0 for the file as a whole
    std::string reason;
};

std::variant<MidiMap, MapError> ReadMidiMap(std::string_view text);

// "line 7: channel is a number from 1 to 16"; "the file: longer than ...".
std::string Describe(const MapError& error);

}  // namespace midi
