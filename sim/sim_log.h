// The simulator's log: one line per event, stamped with the wall-clock time
// and flushed at once so a test or a tail sees it immediately.
#pragma once

#include <cstdio>
#include <string_view>

namespace sim {

class SimLog {
  public:
    explicit SimLog(std::FILE* out) : out_(out) {}

    // "2025-01-31T12:00:00.123Z EVENT text", text terminal-safe: every
    // control character shown as \xNN.
    void Write(std::string_view event, std::string_view raw_text);

  private:
    std::FILE* out_;
};

}  // namespace sim
