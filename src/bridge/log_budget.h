// A cap on the log lines that others can cause (bad messages, refused
// subscribers): a flood of them must not flood the log too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bridge {

class LogBudget {
  public:
    explicit LogBudget(std::size_t lines_per_second) : limit_(lines_per_second) {}

    // True when one more line may be written now; otherwise it is counted.
    bool Take(std::uint32_t now_ms);
    // The lines held back in seconds gone by, once; 0 when there were none.
    std::size_t TakeHeldBack(std::uint32_t now_ms);

  private:
    void Roll(std::uint32_t now_ms);

    std::size_t limit_;
    std::uint32_t second_start_ = 0;
    std::size_t used_ = 0;
    std::size_t held_ = 0;          // in the current second
    std::size_t held_earlier_ = 0;  // in seconds gone by, not yet reported
};

}  // namespace bridge
