// Text that came from the network, made safe to show. Anyone on a switcher's
// LAN can answer a search with any name; printed raw, a name could clear the
// screen, write the clipboard through an escape sequence or forge table rows.
#pragma once

#include <string>
#include <string_view>

namespace devlink {

// Bytes read as ISO 8859-1, as UTF-8: every byte is one character.
std::string Utf8FromLatin1(std::string_view latin1);

// UTF-8 text with every C0 control, DEL and C1 control (U+0080-U+009F) shown
// as \xNN, every format character (Cf: bidirectional overrides, zero-width
// characters, the soft hyphen, ...) and the line and paragraph separators as
// \uNNNN (\UNNNNNNNN past U+FFFF), a backslash as \\ (so an escape in the
// output is always ours) and a byte that is not valid UTF-8 as \xNN too. The
// result holds no control and no invisible character: one line stays one
// line, and reads as it is.
std::string TerminalSafe(std::string_view utf8);

// How a switcher's name is shown on a terminal: its Latin-1 bytes, made safe.
std::string ShownName(std::string_view name_bytes);

}  // namespace devlink
