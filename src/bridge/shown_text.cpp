#include "shown_text.h"

#include "link/terminal_text.h"

namespace bridge {

std::string ShownText(std::string_view text, std::size_t max_bytes) {
    std::string shown = devlink::TerminalSafe(text.substr(0, max_bytes));
    if (text.size() > max_bytes) shown += "...";
    return shown;
}

}  // namespace bridge
