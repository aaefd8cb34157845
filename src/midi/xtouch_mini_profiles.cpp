// The Behringer X-TOUCH MINI, in each of its two modes, as the MIDI
// implementation of Behringer's manual numbers its controls. Both maps lay
// the sixteen buttons out alike: the top row PGM 1-4, PGM BAR, CUT, AUTO,
// FTB; the bottom row PVW 1-4, PVW BAR, MIX, FADE, STILL; the encoders'
// pushes RATE 1-3, PIP on, PIP off, AUDIO AFV, AUDIO MIX, cue GO.
#include "profile_texts.h"

namespace midi {

// "xtouch-mini-mc": MC mode (Mackie Control), everything on channel 1.
// Buttons: top row notes 89, 90, 40, 41, 42, 43, 44, 45; bottom row notes
// 87, 88, 91, 92, 86, 93, 94, 95; encoder pushes notes 32-39; the fader is
// the master fader's pitch bend on channel 9 (volume 1). The encoders send
// relative steps (CC 16-23), which name no level: they are unbound. A
// button's LED takes its own note: 127 lit, 1 flashing (FTB while black),
// 0 unlit.
std::string_view XTouchMiniMcProfile() {
    return R"json({"version": 1, "name": "X-Touch Mini (MC mode)",
 "bindings": [
  {"note": 89, "channel": 1, "pgm": "1", "lamp": "pgm 1"},
  {"note": 90, "channel": 1, "pgm": "2", "lamp": "pgm 2"},
  {"note": 40, "channel": 1, "pgm": "3", "lamp": "pgm 3"},
  {"note": 41, "channel": 1, "pgm": "4", "lamp": "pgm 4"},
  {"note": 42, "channel": 1, "pgm": "bar", "lamp": "pgm bar"},
  {"note": 43, "channel": 1, "cut": true},
  {"note": 44, "channel": 1, "auto": true},
  {"note": 45, "channel": 1, "ftb": true, "lamp": "ftb", "blink": 1},
  {"note": 87, "channel": 1, "pvw": "1", "lamp": "pvw 1"},
  {"note": 88, "channel": 1, "pvw": "2", "lamp": "pvw 2"},
  {"note": 91, "channel": 1, "pvw": "3", "lamp": "pvw 3"},
  {"note": 92, "channel": 1, "pvw": "4", "lamp": "pvw 4"},
  {"note": 86, "channel": 1, "pvw": "bar", "lamp": "pvw bar"},
  {"note": 93, "channel": 1, "transition": "mix", "lamp": "transition mix"},
  {"note": 94, "channel": 1, "transition": "fade", "lamp": "transition fade"},
  {"note": 95, "channel": 1, "still": true, "lamp": "still"},
  {"note": 32, "channel": 1, "rate": "1"},
  {"note": 33, "channel": 1, "rate": "2"},
  {"note": 34, "channel": 1, "rate": "3"},
  {"note": 35, "channel": 1, "pip": "on"},
  {"note": 36, "channel": 1, "pip": "off"},
  {"note": 37, "channel": 1, "audio": "afv"},
  {"note": 38, "channel": 1, "audio": "mix"},
  {"note": 39, "channel": 1, "cue": "go"},
  {"pitch-bend": true, "channel": 9, "volume": [1, "value"]}
 ]}
)json";
}

// "xtouch-mini": standard mode, layer A, on the global channel's factory
// setting, 11. Encoder pushes notes 0-7, buttons notes 8-15 (top row) and
// 16-23 (bottom row), encoders CC 1-8 (absolute, 0-127), the fader CC 9;
// layer B (notes 24-47, CC 10-18) is unbound, and so is the fader. Encoders
// 1 and 2 are volume 1 and 2 (0-127 is 0-100), their rings sent the level
// on their own CC. The button LEDs are lit by their own numbering, notes
// 0-15 on channel 1 (the top row 0-7, the bottom row 8-15): 1 lit, 2
// blinking (FTB while black), 0 unlit.
std::string_view XTouchMiniProfile() {
    return R"json({"version": 1, "name": "X-Touch Mini (standard mode)",
 "bindings": [
  {"note": 8, "channel": 11, "pgm": "1"},
  {"note": 9, "channel": 11, "pgm": "2"},
  {"note": 10, "channel": 11, "pgm": "3"},
  {"note": 11, "channel": 11, "pgm": "4"},
  {"note": 12, "channel": 11, "pgm": "bar"},
  {"note": 13, "channel": 11, "cut": true},
  {"note": 14, "channel": 11, "auto": true},
  {"note": 15, "channel": 11, "ftb": true},
  {"note": 16, "channel": 11, "pvw": "1"},
  {"note": 17, "channel": 11, "pvw": "2"},
  {"note": 18, "channel": 11, "pvw": "3"},
  {"note": 19, "channel": 11, "pvw": "4"},
  {"note": 20, "channel": 11, "pvw": "bar"},
  {"note": 21, "channel": 11, "transition": "mix"},
  {"note": 22, "channel": 11, "transition": "fade"},
  {"note": 23, "channel": 11, "still": true},
  {"note": 0, "channel": 11, "rate": "1"},
  {"note": 1, "channel": 11, "rate": "2"},
  {"note": 2, "channel": 11, "rate": "3"},
  {"note": 3, "channel": 11, "pip": "on"},
  {"note": 4, "channel": 11, "pip": "off"},
  {"note": 5, "channel": 11, "audio": "afv"},
  {"note": 6, "channel": 11, "audio": "mix"},
  {"note": 7, "channel": 11, "cue": "go"},
  {"cc": 1, "channel": 11, "volume": [1, "value"], "lamp": "volume 1"},
  {"cc": 2, "channel": 11, "volume": [2, "value"], "lamp": "volume 2"},
  {"note": 0, "channel": 1, "lamp": "pgm 1", "on": 1},
  {"note": 1, "channel": 1, "lamp": "pgm 2", "on": 1},
  {"note": 2, "channel": 1, "lamp": "pgm 3", "on": 1},
  {"note": 3, "channel": 1, "lamp": "pgm 4", "on": 1},
  {"note": 4, "channel": 1, "lamp": "pgm bar", "on": 1},
  {"note": 7, "channel": 1, "lamp": "ftb", "on": 1, "blink": 2},
  {"note": 8, "channel": 1, "lamp": "pvw 1", "on": 1},
  {"note": 9, "channel": 1, "lamp": "pvw 2", "on": 1},
  {"note": 10, "channel": 1, "lamp": "pvw 3", "on": 1},
  {"note": 11, "channel": 1, "lamp": "pvw 4", "on": 1},
  {"note": 12, "channel": 1, "lamp": "pvw bar", "on": 1},
  {"note": 13, "channel": 1, "lamp": "transition mix", "on": 1},
  {"note": 14, "channel": 1, "lamp": "transition fade", "on": 1},
  {"note": 15, "channel": 1, "lamp": "still", "on": 1}
 ]}
)json";
}

}  // namespace midi
