/*
 * Keeps the newcomers that were sent a token and have not yet returned it. AskToConfirm adds an
 * entry and Confirm removes it, and both drop expired entries first, so no timer is needed and an
 * old entry neither takes up a place nor confirms.
 */
#include "subscribe_confirmations.h"

#include <algorithm>

namespace bridge {

void SubscribeConfirmations::DropExpired(std::uint32_t now_ms) {
    std::erase_if(waiting_, [now_ms](const Waiting& waiting) {
        // Unsigned difference: right across the wrap of the tick.
        return static_cast<std::uint32_t>(now_ms - waiting.since_ms) >= kConfirmWithinMs;
    });
}

SubscribeConfirmations::Ask SubscribeConfirmations::AskToConfirm(net::Endpoint from,
                                                                 std::uint32_t now_ms) {
    DropExpired(now_ms);
    const auto same = [from](const Waiting& waiting) { return waiting.from == from; };
    // Checked before the limits, so a repeat is answered kWaiting even when the list is full. The
    // entry keeps its first time: asking again does not extend the five seconds.
    if (std::any_of(waiting_.begin(), waiting_.end(), same)) return {Asked::kWaiting, {}};
    if (waiting_.size() == kMaxWaitingConfirmations) return {Asked::kFull, {}};
    const auto same_address =
        std::count_if(waiting_.begin(), waiting_.end(),
                      [from](const Waiting& waiting) { return waiting.from.ip == from.ip; });
    // Counted by IP alone, so different ports of one host share the four places.
    if (static_cast<std::size_t>(same_address) == kMaxWaitingConfirmationsPerAddress) {
        return {Asked::kAddressFull, {}};
    }
    auto token = tokens_.Next();
    if (!token) return {Asked::kNoToken, {}};
    waiting_.push_back({from, *token, now_ms});
    return {Asked::kSend, std::move(*token)};
}

bool SubscribeConfirmations::Confirm(net::Endpoint from, std::string_view token,
                                     std::uint32_t now_ms) {
    DropExpired(now_ms);
    // Endpoint and token must both match. A wrong token leaves the entry waiting, so the right one
    // still works until it expires.
    const auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& waiting) {
        return waiting.from == from && waiting.token == token;
    });
    if (it == waiting_.end()) return false;
    waiting_.erase(it);
    return true;
}

}  // namespace bridge
