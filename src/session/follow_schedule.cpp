/*
 * Keeps one period per asker and one start time shared by them all; the shortest period, counted
 * from that start, decides when a read is due.
 */
#include "follow_schedule.h"

#include <algorithm>

namespace session {

void FollowSchedule::Follow(const void* who, std::uint32_t period_ms, std::uint32_t now_ms) {
    const bool was_following = following();
    // Removing the old ask first lets a repeated call change the period instead of adding a
    // second.
    std::erase_if(asks_, [who](const Ask& ask) { return ask.who == who; });
    if (period_ms != 0) asks_.push_back({who, period_ms});
    // The first period runs from the moment following starts.
    if (!was_following) last_ms_ = now_ms;
}

std::uint32_t FollowSchedule::period_ms() const {
    // Zero can stand for none yet, as Follow stores no ask of 0.
    std::uint32_t shortest = 0;
    for (const Ask& ask : asks_) {
        if (shortest == 0 || ask.period_ms < shortest) shortest = ask.period_ms;
    }
    return shortest;
}

bool FollowSchedule::TakeDue(std::uint32_t now_ms) {
    const std::optional<std::uint32_t> left = MsUntilDue(now_ms);
    if (!left || *left != 0) return false;
    last_ms_ = now_ms;
    return true;
}

std::optional<std::uint32_t> FollowSchedule::MsUntilDue(std::uint32_t now_ms) const {
    const std::uint32_t period = period_ms();
    if (period == 0) return std::nullopt;
    // Unsigned difference: right across the wrap of the tick count.
    const auto gone = static_cast<std::uint32_t>(now_ms - last_ms_);
    // With a period of 500 and 200 gone, 300 are left.
    return gone >= period ? 0 : period - gone;
}

}  // namespace session
