// Text that came from the network, made safe for a terminal and a log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge {

// The first max_bytes of the text, terminal-safe as the link shows received
// text (controls as \xNN, a backslash as \\); "..." marks a cut.
std::string ShownText(std::string_view text, std::size_t max_bytes = 64);

}  // namespace bridge
