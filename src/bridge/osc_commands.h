// What an OSC message asks of the bridge: an operator key from the shared
// command table (/vaz/WORD), a state of FTB or STILL (/vaz/ftb 1), a state
// read now (/vaz/sync), or feedback to the sender (/vaz/subscribe, then
// /vaz/confirm with the token the bridge sent back).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "link/operator_commands.h"
#include "osc_message.h"
#include "state_toggles.h"

namespace bridge {

inline constexpr std::string_view kOscPrefix = "/vaz/";

struct OscAction {
    enum class Kind {
        kRequest,    // send request to the switcher
        kSetState,   // toggle to wanted_on: its key, unless the switcher is there already
        kSync,       // read the state now
        kSubscribe,  // send feedback to the sender from now on, once it confirms
        kConfirm,    // the sender returns the token its subscribe was answered with
        kRelease,    // a button's release (its one number is 0): nothing to do
        kScene,      // save or recall a scene of the program's scenes folder, by its name
        kRefused,    // a bad message: why says what is wrong
    };
    Kind kind = Kind::kRefused;
    devlink::OperatorRequest request;
    std::string why;
    const StateToggle* toggle = nullptr;  // kSetState
    bool wanted_on = false;               // kSetState
    std::string token;                    // kConfirm
    bool scene_save = false;              // kScene: save, not recall
    std::string scene_name;               // kScene: a plain name, never a path
};

// Arguments are taken as the command table's words (strings) or numbers
// (integers; reals rounded to the nearest integer), and T/F as on/off where
// the words are those (PIP). An address without arguments also takes one
// number or T/F, as a button sends it: non-zero or T presses, 0 or F is the
// release. FTB and STILL take their state instead: 0 or 1, F or T.
// /vaz/scene/save and /vaz/scene/recall take a scene's name: letters,
// digits, spaces, dashes and underscores, never a path.
// /vaz/volume takes the channel and a level 0-100; /vaz/volume/1 and
// /vaz/volume/2 take the level alone, or a real 0-1 as a fader sends it.
OscAction InterpretOscMessage(const OscMessage& message);

// The message that asks for this request (the way back of
// InterpretOscMessage): "/vaz/pgm 3" for PGM 3; nothing for a request no
// address makes.
std::optional<OscMessage> OscFormOf(const devlink::OperatorRequest& request);

}  // namespace bridge
