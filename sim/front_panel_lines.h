// Cuts the bytes read from the front panel's input into lines, with a bound
// on a line's length so a writer without newlines cannot grow the buffer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

inline constexpr std::size_t kMaxPanelLineLength = 256;

struct PanelLine {
    std::string text;       // without its newline; when too long, its first bytes
    bool too_long = false;  // past kMaxPanelLineLength: the rest up to the newline skipped
};

class FrontPanelLines {
  public:
    // The lines completed by these bytes, in order.
    std::vector<PanelLine> Take(std::span<const char> bytes);
    // The unfinished last line, once the input has ended.
    std::optional<PanelLine> Finish();

  private:
    std::string partial_;
    bool too_long_ = false;
};

}  // namespace sim
