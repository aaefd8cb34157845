// "nanokontrol2": Korg nanoKONTROL2 in its factory scene (CC mode, global
// channel 1), as Korg's MIDI implementation chart numbers its controls:
// faders CC 0-7, knobs CC 16-23, S buttons CC 32-39, M buttons CC 48-55,
// R buttons CC 64-71; PLAY 41, STOP 42, REC 45, CYCLE 46, MARKER SET 60,
// MARKER > 62. Buttons send 127 pressed and 0 released. Its LEDs follow
// the program only with LED Mode set to External in the KORG KONTROL
// Editor; then each lights by its button's own CC (127 lit, 0 unlit). It
// has no blink: FTB's lamp is lit while black.
//   S 1-5  PGM 1-4, BAR         M 1-5  PVW 1-4, BAR        R 1-3  RATE 1-3
//   S 6    MIX                  M 6    FADE
//   S 7    PIP on (lit while on) M 7   PIP off
//   S 8    AUDIO AFV            M 8    AUDIO MIX          R 8    STILL
//   CYCLE  CUT    PLAY  AUTO    REC    FTB
//   MARKER SET  cue GO    MARKER >  cue skip    STOP  cue stop
//   faders 1 and 2  volume 1 and 2 (0-127 is 0-100); knobs and the rest unbound.
#include "profile_texts.h"

namespace midi {

std::string_view NanoKontrol2Profile() {
    return R"json({"version": 1, "name": "Korg nanoKONTROL2 (CC mode, LEDs external)",
 "bindings": [
  {"cc": 32, "channel": 1, "pgm": "1", "lamp": "pgm 1"},
  {"cc": 33, "channel": 1, "pgm": "2", "lamp": "pgm 2"},
  {"cc": 34, "channel": 1, "pgm": "3", "lamp": "pgm 3"},
  {"cc": 35, "channel": 1, "pgm": "4", "lamp": "pgm 4"},
  {"cc": 36, "channel": 1, "pgm": "bar", "lamp": "pgm bar"},
  {"cc": 37, "channel": 1, "transition": "mix", "lamp": "transition mix"},
  {"cc": 38, "channel": 1, "pip": "on", "lamp": "pip"},
  {"cc": 39, "channel": 1, "audio": "afv", "lamp": "audio afv"},
  {"cc": 48, "channel": 1, "pvw": "1", "lamp": "pvw 1"},
  {"cc": 49, "channel": 1, "pvw": "2", "lamp": "pvw 2"},
  {"cc": 50, "channel": 1, "pvw": "3", "lamp": "pvw 3"},
  {"cc": 51, "channel": 1, "pvw": "4", "lamp": "pvw 4"},
  {"cc": 52, "channel": 1, "pvw": "bar", "lamp": "pvw bar"},
  {"cc": 53, "channel": 1, "transition": "fade", "lamp": "transition fade"},
  {"cc": 54, "channel": 1, "pip": "off"},
  {"cc": 55, "channel": 1, "audio": "mix", "lamp": "audio mix"},
  {"cc": 64, "channel": 1, "rate": "1", "lamp": "rate 1"},
  {"cc": 65, "channel": 1, "rate": "2", "lamp": "rate 2"},
  {"cc": 66, "channel": 1, "rate": "3", "lamp": "rate 3"},
  {"cc": 71, "channel": 1, "still": true, "lamp": "still"},
  {"cc": 46, "channel": 1, "cut": true},
  {"cc": 41, "channel": 1, "auto": true},
  {"cc": 45, "channel": 1, "ftb": true, "lamp": "ftb"},
  {"cc": 60, "channel": 1, "cue": "go"},
  {"cc": 62, "channel": 1, "cue": "skip"},
  {"cc": 42, "channel": 1, "cue": "stop"},
  {"cc": 0, "channel": 1, "volume": [1, "value"]},
  {"cc": 1, "channel": 1, "volume": [2, "value"]}
 ]}
)json";
}

}  // namespace midi
