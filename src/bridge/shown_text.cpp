/*
 * Cuts text for display without splitting an escape or a UTF-8 character. ShownText escapes first
 * and then cuts by whole units, because escaping can make the text longer than its limit.
 */
#include "shown_text.h"

#include <algorithm>
#include <cstdint>

#include "link/terminal_text.h"

namespace bridge {
namespace {

// The bytes of the character or escape at the start of text, as
// TerminalSafe writes them: \\, \xNN, \uNNNN, \UNNNNNNNN or one UTF-8
// character.
std::size_t UnitLength(std::string_view text) {
    // The caller must pass text that is not empty. A backslash with nothing after it falls through
    // and counts as one byte.
    if (text[0] == '\\' && text.size() > 1) {
        switch (text[1]) {
            case 'x':
                return 4;
            case 'u':
                return 6;
            case 'U':
                return 10;
            default:
                return 2;
        }
    }
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::size_t WholeCharactersWithin(std::string_view line, std::size_t max_bytes) {
    std::size_t kept = 0;
    while (kept < line.size()) {
        // Clamped to the line's end, so a character cut off there cannot carry kept past it.
        const std::size_t next = std::min(line.size(), kept + UnitLength(line.substr(kept)));
        if (next > max_bytes) break;
        kept = next;
    }
    return kept;
}

std::string ShownText(std::string_view text, std::size_t max_bytes) {
    // The first cut bounds the work of escaping, the second the result. With max_bytes 4, the
    // bytes a, b, 0x01, c become ab\x01c, and the escape would end at byte 6, so "ab..." is shown.
    // The dots come on top of max_bytes.
    const std::string safe = devlink::TerminalSafe(text.substr(0, max_bytes));
    const std::size_t kept = WholeCharactersWithin(safe, max_bytes);
    std::string shown = safe.substr(0, kept);
    if (kept < safe.size() || text.size() > max_bytes) shown += "...";
    return shown;
}

}  // namespace bridge
