#include "file_lines.h"

#include <algorithm>

#include "link/terminal_text.h"

namespace scene {

int LineAt(std::string_view text, std::size_t position) {
    const std::size_t end = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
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
