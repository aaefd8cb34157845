/*
 * Grants up to limit_ log lines in a window of a second and counts the rest; both public calls
 * roll the window before they look at the counts.
 */
#include "log_budget.h"

namespace bridge {

void LogBudget::Roll(std::uint32_t now_ms) {
    // Unsigned difference: right across the wrap of the tick.
    if (static_cast<std::uint32_t>(now_ms - second_start_) < 1000) return;
    second_start_ = now_ms;
    used_ = 0;
    // Added, not assigned: several windows may pass before the count is taken.
    held_earlier_ += held_;
    held_ = 0;
}

bool LogBudget::Take(std::uint32_t now_ms) {
    Roll(now_ms);
    if (used_ < limit_) {
        ++used_;
        return true;
    }
    ++held_;
    return false;
}

std::size_t LogBudget::TakeHeldBack(std::uint32_t now_ms) {
    Roll(now_ms);
    const std::size_t held = held_earlier_;
    held_earlier_ = 0;
    return held;
}

}  // namespace bridge
