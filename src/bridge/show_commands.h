// What a show-control request asks for, by the command table's words: an
// operator key (pgm 3), a state of FTB or STILL (ftb 1), a state read now
// (sync), a scene saved or recalled by name, a cue list loaded by name or
// run (GO, Skip, Stop), or, over OSC alone, feedback to the sender
// (subscribe, then confirm with the token it was sent back).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "link/operator_commands.h"
#include "show_request.h"
#include "state_toggles.h"

namespace bridge {

// What a cue word asks of the session's cue show.
enum class CueWord { kLoad, kGo, kSkip, kStop };

struct RequestAction {
    enum class Kind {
        kRequest,    // send request to the switcher
        kSetState,   // toggle to wanted_on: its key, unless the switcher is there already
        kSync,       // read the state now
        kSubscribe,  // send feedback to the sender from now on, once it confirms
        kConfirm,    // the sender returns the token its subscribe was answered with
        kRelease,    // a button's release (its one number is 0): nothing to do
        kScene,      // save or recall a scene of the program's scenes folder, by its name
        kCue,        // load a cue list of the program's cues folder by its name, or run it
        kRefused,    // a bad request: why says what is wrong
    };
    Kind kind = Kind::kRefused;
    devlink::OperatorRequest request;
    std::string why;
    const StateToggle* toggle = nullptr;  // kSetState
    bool wanted_on = false;               // kSetState
    std::string token;                    // kConfirm
    bool scene_save = false;              // kScene: save, not recall
    std::string scene_name;               // kScene: a plain name, never a path
    CueWord cue = CueWord::kGo;           // kCue
    std::string cue_list;                 // kCue, kLoad: a plain name, never a path
};

// Arguments are taken as the command table's words (text) or numbers
// (integers; reals rounded to the nearest integer), and true/false as on/off
// where the words are those (PIP). A word without arguments also takes one
// number or true/false, as a button sends it: non-zero or true presses, 0 or
// false is the release. FTB and STILL take their state instead: 0 or 1,
// false or true. scene/save and scene/recall take a scene's name: letters,
// digits, spaces, dashes and underscores, never a path; cue/load a cue
// list's, by the same rule; cue/go, cue/skip and cue/stop are buttons.
// volume takes the channel and a level 0-100; volume/1 and volume/2 take
// the level alone, or a real 0-1 as a fader sends it.
RequestAction InterpretRequest(std::string_view word, std::span<const RequestValue> arguments);

}  // namespace bridge
