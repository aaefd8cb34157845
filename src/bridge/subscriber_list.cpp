#include "subscriber_list.h"

#include <algorithm>

namespace bridge {

bool SubscriberList::Contains(net::Endpoint endpoint) const {
    return std::find(endpoints_.begin(), endpoints_.end(), endpoint) != endpoints_.end();
}

SubscriberList::Outcome SubscriberList::Subscribe(net::Endpoint from, bool is_target) {
    Outcome outcome = Outcome::kAlready;
    if (!is_target && !Contains(from)) {
        const auto same_address =
            std::count_if(endpoints_.begin(), endpoints_.end(),
                          [from](const net::Endpoint& listed) { return listed.ip == from.ip; });
        if (endpoints_.size() == kMaxSubscribers) return Outcome::kFull;
        if (static_cast<std::size_t>(same_address) == kMaxSubscribersPerAddress) {
            return Outcome::kAddressFull;
        }
        endpoints_.push_back(from);
        failing_.emplace_back();
        outcome = Outcome::kAdded;
    }
    // Asked again while still owed: one send answers both.
    if (std::find(owed_.begin(), owed_.end(), from) == owed_.end()) owed_.push_back(from);
    return outcome;
}

std::vector<net::Endpoint> SubscriberList::TakeEveryValueDue(std::uint32_t now_ms) {
    std::erase_if(recent_, [now_ms](const EveryValueSent& sent) {
        return static_cast<std::uint32_t>(now_ms - sent.at_ms) >= kEveryValueIntervalMs;
    });
    std::vector<net::Endpoint> due;
    for (auto it = owed_.begin();
         it != owed_.end() && recent_.size() < kEveryValueSendsPerSecond;) {
        const std::uint32_t ip = it->ip;
        const bool sent_lately = std::any_of(recent_.begin(), recent_.end(),
                                             [ip](const EveryValueSent& s) { return s.ip == ip; });
        if (sent_lately) {
            ++it;
            continue;
        }
        recent_.push_back({ip, now_ms});
        due.push_back(*it);
        it = owed_.erase(it);
    }
    return due;
}

bool SubscriberList::OnSent(net::Endpoint to, bool sent, std::uint32_t now_ms) {
    const auto it = std::find(endpoints_.begin(), endpoints_.end(), to);
    if (it == endpoints_.end()) return false;
    std::optional<std::uint32_t>& failing = failing_[it - endpoints_.begin()];
    if (sent) {
        failing.reset();
        return false;
    }
    if (!failing) failing = now_ms;
    if (static_cast<std::uint32_t>(now_ms - *failing) < kDropFailingAfterMs) return false;
    failing_.erase(failing_.begin() + (it - endpoints_.begin()));
    endpoints_.erase(it);
    std::erase(owed_, to);
    return true;
}

}  // namespace bridge
