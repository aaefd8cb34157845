/*
 * Gathers characters until a newline, across as many calls as it takes; past the limit it drops
 * them and marks the line.
 */
#include "front_panel_lines.h"

namespace sim {

std::vector<PanelLine> FrontPanelLines::Take(std::span<const char> bytes) {
    std::vector<PanelLine> lines;
    for (const char c : bytes) {
        if (c == '\n') {
            lines.push_back({std::move(partial_), too_long_});
            // A moved-from string has no specified content, so it is emptied before the next line.
            partial_.clear();
            too_long_ = false;
        } else if (partial_.size() < kMaxPanelLineLength) {
            partial_ += c;
        } else {
            too_long_ = true;
        }
    }
    return lines;
}

std::optional<PanelLine> FrontPanelLines::Finish() {
    if (partial_.empty() && !too_long_) return std::nullopt;
    PanelLine last{std::move(partial_), too_long_};
    partial_.clear();
    too_long_ = false;
    return last;
}

}  // namespace sim
