// The bridge's log: one line at a time, each short. Received text is cut
// where it is shown; this cap keeps every line short whatever it holds, so
// nobody can make the log of a show-control PC grow by the kilobyte.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace bridge {

// One line, without its newline, made safe for a terminal.
using BridgeLog = std::function<void(std::string_view line)>;

inline constexpr std::size_t kMaxLogLineBytes = 256;

// The line, cut before a whole character or escape and ended with "..."
// when it is longer than kMaxLogLineBytes.
std::string BoundedLogLine(std::string_view line);

// log, given every line bounded.
BridgeLog BoundedLog(BridgeLog log);

}  // namespace bridge
