// "default": a plain map for any controller that sends notes and
// controllers on channel 1, laid out for a 4 x 4 bank of pads from note 36
// (the first pad of most pad controllers' first bank), lamps on the same
// notes (127 lit, 0 unlit), and two faders or knobs on CC 7 and CC 8.
//   36-39  PVW 1-4           44-47  PGM 1-4
//   40     PVW BAR           48     CUT
//   41     MIX               49     AUTO
//   42     FADE              50     FTB (lit while black)
//   43     STILL             51     PGM BAR
//   52-54  RATE 1-3          55     PIP on (lit while on)     56  PIP off
//   57     AUDIO AFV         58     AUDIO MIX
//   60     cue GO            61     cue skip                  62  cue stop
//   CC 7   volume 1          CC 8   volume 2 (0-127 is 0-100; sent back as the level)
#include "profile_texts.h"

namespace midi {

std::string_view DefaultProfile() {
    return R"json({"version": 1, "name": "Any controller",
 "bindings": [
  {"note": 36, "channel": 1, "pvw": "1", "lamp": "pvw 1"},
  {"note": 37, "channel": 1, "pvw": "2", "lamp": "pvw 2"},
  {"note": 38, "channel": 1, "pvw": "3", "lamp": "pvw 3"},
  {"note": 39, "channel": 1, "pvw": "4", "lamp": "pvw 4"},
  {"note": 40, "channel": 1, "pvw": "bar", "lamp": "pvw bar"},
  {"note": 41, "channel": 1, "transition": "mix", "lamp": "transition mix"},
  {"note": 42, "channel": 1, "transition": "fade", "lamp": "transition fade"},
  {"note": 43, "channel": 1, "still": true, "lamp": "still"},
  {"note": 44, "channel": 1, "pgm": "1", "lamp": "pgm 1"},
  {"note": 45, "channel": 1, "pgm": "2", "lamp": "pgm 2"},
  {"note": 46, "channel": 1, "pgm": "3", "lamp": "pgm 3"},
  {"note": 47, "channel": 1, "pgm": "4", "lamp": "pgm 4"},
  {"note": 48, "channel": 1, "cut": true},
  {"note": 49, "channel": 1, "auto": true},
  {"note": 50, "channel": 1, "ftb": true, "lamp": "ftb"},
  {"note": 51, "channel": 1, "pgm": "bar", "lamp": "pgm bar"},
  {"note": 52, "channel": 1, "rate": "1", "lamp": "rate 1"},
  {"note": 53, "channel": 1, "rate": "2", "lamp": "rate 2"},
  {"note": 54, "channel": 1, "rate": "3", "lamp": "rate 3"},
  {"note": 55, "channel": 1, "pip": "on", "lamp": "pip"},
  {"note": 56, "channel": 1, "pip": "off"},
  {"note": 57, "channel": 1, "audio": "afv", "lamp": "audio afv"},
  {"note": 58, "channel": 1, "audio": "mix", "lamp": "audio mix"},
  {"note": 60, "channel": 1, "cue": "go"},
  {"note": 61, "channel": 1, "cue": "skip"},
  {"note": 62, "channel": 1, "cue": "stop"},
  {"cc": 7, "channel": 1, "volume": [1, "value"], "lamp": "volume 1"},
  {"cc": 8, "channel": 1, "volume": [2, "value"], "lamp": "volume 2"}
 ]}
)json";
}

}  // namespace midi
