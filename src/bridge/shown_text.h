// Text that came from the network, made safe for a terminal and a log: every
// byte outside printable ASCII, and the backslash, shown as \xNN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge {

// At most max_bytes of the text are shown; "..." marks the cut.
std::string ShownText(std::string_view text, std::size_t max_bytes = 64);

}  // namespace bridge
