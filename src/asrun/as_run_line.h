// One line of the as-run log: what went on air, when, on which switcher and
// at whose request, as one JSON object on one line:
// {"time":"2027-01-04T10:41:07.123+01:00","switcher":"SIM1","change":"pgm",
//  "value":"2","by":"cue:Welcome/2","confirmed":true,"format":"1080p50"}
// Written all ASCII (every other character escaped by the JSON writer), so
// a file can be shown on any terminal as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace asrun {

// What changed: the program source ("1".."4", "bar"), fade to black, still
// and PIP ("on", "off"); an AUTO begun (its value the source it brings, as
// the last read showed preview; empty before any read) and ended (its value its length in
// milliseconds, from its frame leaving to the read that showed it done);
// and the note that the day's file is full.
inline constexpr std::string_view kProgramChange = "pgm";
inline constexpr std::string_view kFadeToBlackChange = "ftb";
inline constexpr std::string_view kStillChange = "still";
inline constexpr std::string_view kPipChange = "pip";
inline constexpr std::string_view kAutoStartChange = "auto-start";
inline constexpr std::string_view kAutoEndChange = "auto-end";
inline constexpr std::string_view kLogFullChange = "log-full";

// Who made a change no request of ours explains: the switcher's own panel
// or another program.
inline constexpr std::string_view kSwitcherAsker = "switcher";

// A received name or an asker is kept to this many bytes (whole characters),
// so that a line, escapes and all, stays within kMaxLineBytes.
inline constexpr std::size_t kMaxFieldBytes = 200;
inline constexpr std::size_t kMaxLineBytes = 4096;

struct AsRunLine {
    std::string time;      // TimeText
    std::string switcher;  // its name, UTF-8
    std::string change;    // one of the changes above
    std::string value;
    std::string by;          // "key", "osc", "web", "cue:Welcome/2", "switcher", ...
    bool confirmed = false;  // a read showed it
    std::string format;      // the output format the last read showed; empty when none did
    friend bool operator==(const AsRunLine&, const AsRunLine&) = default;
};

// The line's JSON and its line end.
std::string LineText(const AsRunLine& line);
// A line as LineText writes it (without its line end): a JSON object with
// every field of its type, a time TimeText writes and a change above;
// nothing otherwise.
std::optional<AsRunLine> ParseLine(std::string_view text);

}  // namespace asrun
