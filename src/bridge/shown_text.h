// Text that came from the network, made safe for a terminal and a log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge {

// The text terminal-safe as the link shows received text (controls as \xNN,
// a backslash as \\), at most max_bytes of it and "..." when cut: escapes
// make a byte up to four, so the escaped text is cut too, before a whole
// character or escape.
std::string ShownText(std::string_view text, std::size_t max_bytes = 64);

// The longest start of line, UTF-8 or escaped text, that ends on a character
// boundary and holds at most max_bytes.
std::size_t WholeCharactersWithin(std::string_view line, std::size_t max_bytes);

}  // namespace bridge
