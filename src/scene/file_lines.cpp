/*
 * Helps word the refusal of a JSON file: finds the line of a byte, spots control characters, and
 * cuts keys and parser messages short before they are made terminal-safe.
 */
#include "file_lines.h"

#include <algorithm>

#include "link/terminal_text.h"

namespace scene {

int LineAt(std::string_view text, std::size_t position) {
    const std::size_t end = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

std::string ShownKey(std::string_view key) {
    constexpr std::size_t kMaxShownKeyBytes = 40;
    return devlink::TerminalSafe(key.substr(0, kMaxShownKeyBytes));
}

bool HoldsControl(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // Valid UTF-8 follows 0xC2 with at least 0x80, so only the upper bound needs a test.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

std::string ParserReason(std::string_view what) {
    constexpr std::size_t kMaxReasonBytes = 256;
    const std::size_t column = what.find("column");
    if (column != std::string_view::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return devlink::TerminalSafe(what.substr(0, kMaxReasonBytes));
}

}  // namespace scene
