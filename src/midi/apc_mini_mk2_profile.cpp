// "apc-mini-mk2": the Akai APC mini mk2, as Akai's communication protocol
// for it numbers its controls. Everything it sends is on channel 1: the 8 x
// 8 pads notes 0-63 (0 the bottom left, each row up 8 more), the scene
// launch buttons notes 112-119, the faders CC 48-56. A pad's LED takes a
// note on of its own note whose velocity is the colour (0 unlit, 3 white,
// 5 red, 9 orange, 13 yellow, 21 green, 45 blue) and whose channel the
// brightness or motion: channel 7 is full brightness, channel 15 blinks.
// So each lit pad has a lamp of its own on channel 7, and FTB's on 15.
//   top row (56-63)  PGM 1-4, PGM BAR (red), -, CUT, AUTO
//   row 7 (48-55)    PVW 1-4, PVW BAR (green), -, -, FTB (blinks red while black)
//   row 6 (40-47)    MIX, FADE, WIPE L, U, R, D (yellow)
//   row 5 (32-39)    RATE 1-3 (white), -, PIP on (blue while on), PIP off, -, STILL (orange)
//   row 4 (24-31)    AUDIO AFV, AUDIO MIX (white)
//   scene launch 112, 113, 114  cue GO, skip, stop
//   faders 1 and 2 (CC 48, 49)  volume 1 and 2 (0-127 is 0-100); the rest unbound.
#include "profile_texts.h"

namespace midi {

std::string_view ApcMiniMk2Profile() {
    return R"json({"version": 1, "name": "Akai APC mini mk2",
 "bindings": [
  {"note": 56, "channel": 1, "pgm": "1"},
  {"note": 57, "channel": 1, "pgm": "2"},
  {"note": 58, "channel": 1, "pgm": "3"},
  {"note": 59, "channel": 1, "pgm": "4"},
  {"note": 60, "channel": 1, "pgm": "bar"},
  {"note": 62, "channel": 1, "cut": true},
  {"note": 63, "channel": 1, "auto": true},
  {"note": 48, "channel": 1, "pvw": "1"},
  {"note": 49, "channel": 1, "pvw": "2"},
  {"note": 50, "channel": 1, "pvw": "3"},
  {"note": 51, "channel": 1, "pvw": "4"},
  {"note": 52, "channel": 1, "pvw": "bar"},
  {"note": 55, "channel": 1, "ftb": true},
  {"note": 40, "channel": 1, "transition": "mix"},
  {"note": 41, "channel": 1, "transition": "fade"},
  {"note": 42, "channel": 1, "wipe": "l"},
  {"note": 43, "channel": 1, "wipe": "u"},
  {"note": 44, "channel": 1, "wipe": "r"},
  {"note": 45, "channel": 1, "wipe": "d"},
  {"note": 32, "channel": 1, "rate": "1"},
  {"note": 33, "channel": 1, "rate": "2"},
  {"note": 34, "channel": 1, "rate": "3"},
  {"note": 36, "channel": 1, "pip": "on"},
  {"note": 37, "channel": 1, "pip": "off"},
  {"note": 39, "channel": 1, "still": true},
  {"note": 24, "channel": 1, "audio": "afv"},
  {"note": 25, "channel": 1, "audio": "mix"},
  {"note": 112, "channel": 1, "cue": "go"},
  {"note": 113, "channel": 1, "cue": "skip"},
  {"note": 114, "channel": 1, "cue": "stop"},
  {"cc": 48, "channel": 1, "volume": [1, "value"]},
  {"cc": 49, "channel": 1, "volume": [2, "value"]},
  {"note": 56, "channel": 7, "lamp": "pgm 1", "on": 5},
  {"note": 57, "channel": 7, "lamp": "pgm 2", "on": 5},
  {"note": 58, "channel": 7, "lamp": "pgm 3", "on": 5},
  {"note": 59, "channel": 7, "lamp": "pgm 4", "on": 5},
  {"note": 60, "channel": 7, "lamp": "pgm bar", "on": 5},
  {"note": 48, "channel": 7, "lamp": "pvw 1", "on": 21},
  {"note": 49, "channel": 7, "lamp": "pvw 2", "on": 21},
  {"note": 50, "channel": 7, "lamp": "pvw 3", "on": 21},
  {"note": 51, "channel": 7, "lamp": "pvw 4", "on": 21},
  {"note": 52, "channel": 7, "lamp": "pvw bar", "on": 21},
  {"note": 55, "channel": 15, "lamp": "ftb", "on": 5},
  {"note": 40, "channel": 7, "lamp": "transition mix", "on": 13},
  {"note": 41, "channel": 7, "lamp": "transition fade", "on": 13},
  {"note": 42, "channel": 7, "lamp": "wipe l", "on": 13},
  {"note": 43, "channel": 7, "lamp": "wipe u", "on": 13},
  {"note": 44, "channel": 7, "lamp": "wipe r", "on": 13},
  {"note": 45, "channel": 7, "lamp": "wipe d", "on": 13},
  {"note": 32, "channel": 7, "lamp": "rate 1", "on": 3},
  {"note": 33, "channel": 7, "lamp": "rate 2", "on": 3},
  {"note": 34, "channel": 7, "lamp": "rate 3", "on": 3},
  {"note": 36, "channel": 7, "lamp": "pip", "on": 45},
  {"note": 39, "channel": 7, "lamp": "still", "on": 9},
  {"note": 24, "channel": 7, "lamp": "audio afv", "on": 3},
  {"note": 25, "channel": 7, "lamp": "audio mix", "on": 3}
 ]}
)json";
}

}  // namespace midi
