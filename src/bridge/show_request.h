// A show-control request as every transport hands it to the intake: the
// command table's word and its arguments, and where it came from. OSC, the
// web and the later transports only decode their messages into this.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

enum class Origin { kOsc, kWeb, kCue, kMidi };

// An argument as it came: a number, a real (a fader's), text or true/false.
using RequestValue = std::variant<std::int64_t, double, std::string, bool>;

struct ShowRequest {
    Origin origin = Origin::kOsc;
    // Who sent it, terminal-safe: "osc 10.0.0.5:53000", "10.0.0.7",
    // "cue:Welcome/2", "midi X-TOUCH MINI".
    std::string from;
    // The request as it came, terminal-safe and bounded, for the log:
    // "/vaz/pgm 3". Empty where the log names the outcome alone (the web).
    std::string shown;
    std::string word;  // "pgm", "volume/1", "scene/recall", "sync"
    std::vector<RequestValue> arguments;
};

// Who a request's frame is by, for those who record it: "osc", "web",
// "midi", or a cue's step ("cue:Welcome/2").
std::string AskerOf(const ShowRequest& request);

// A web command's words (/api/pgm/3 is "pgm", "3"): the first is the word,
// and each after it a number when it is decimal digits, text otherwise, as
// the command table takes either.
ShowRequest RequestOfWords(const std::vector<std::string>& words, std::string peer);

}  // namespace bridge
