// What an OSC message asks of the bridge: an operator key from the shared
// command table (/vaz/WORD), a state read now (/vaz/sync) or feedback to the
// sender (/vaz/subscribe).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "link/operator_commands.h"
#include "osc_message.h"

namespace bridge {

inline constexpr std::string_view kOscPrefix = "/vaz/";

struct OscAction {
    enum class Kind {
        kRequest,    // send request to the switcher
        kSync,       // read the state now
        kSubscribe,  // send feedback to the sender from now on
        kRelease,    // a button's release (its one number is 0): nothing to do
        kRefused,    // a bad message: why says what is wrong
    };
    Kind kind = Kind::kRefused;
    devlink::OperatorRequest request;
    std::string why;
};

// Arguments are taken as the command table's words (strings) or numbers
// (integers; reals rounded to the nearest integer). An address without
// arguments also takes one number or T/F, as a button sends it: non-zero or
// T presses, 0 or F is the release.
OscAction InterpretOscMessage(const OscMessage& message);

// The message that asks for this request (the way back of
// InterpretOscMessage): "/vaz/pgm 3" for PGM 3; nothing for a request no
// address makes.
std::optional<OscMessage> OscFormOf(const devlink::OperatorRequest& request);

}  // namespace bridge
