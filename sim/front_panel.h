// The simulator's front panel: text commands, one a line, that change a
// running switcher from outside as its own keys would (on standard input or
// a control FIFO). Parsing only; the simulator applies what is parsed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device_codec.h"
#include "link/switcher_state.h"

namespace sim {

struct FrontPanelCommand {
    enum class Kind {
        kPress,   // pgm, pvw, cut, auto, ftb: the request the device's own key amounts to
        kSet,     // set FIELD VALUE: one field of the record, any byte
        kSilent,  // silent on|off: stop or resume answering anything
        kDevice,  // device NAME|all: which devices the following commands change
    };
    Kind kind = Kind::kPress;
    Request press;
    const devlink::SwitcherField* field = nullptr;
    std::uint8_t value = 0;
    bool silent = false;
    std::string device;  // empty: every device
    std::string text;    // the command as taken, words joined by one blank, for the log
};

struct ParsedPanelLine {
    std::optional<FrontPanelCommand> command;  // unset for a blank line, a comment or an error
    std::string error;                         // why the line was refused; empty otherwise
};

// Words are separated by blanks or tabs; a trailing carriage return is
// dropped; a line starting with '#' is a comment.
ParsedPanelLine ParseFrontPanelLine(std::string_view line);

// The text with every byte outside printable ASCII, and the backslash, shown
// as \xNN: a line from the control input may hold anything.
std::string ShownControlText(std::string_view text);

}  // namespace sim
