/*
 * Keeps two lists that change together: who is subscribed, and who is owed every value. Subscribe
 * adds to both, TakeEveryValueDue works off the second within the rate limits, and TakeLapsed and
 * OnSent remove an endpoint from both. Times are passed in by the caller as ticks in milliseconds.
 */
#include "subscriber_list.h"

#include <algorithm>

namespace bridge {
namespace {

// Unsigned difference: right across the wrap of the tick.
std::uint32_t Since(std::uint32_t then_ms, std::uint32_t now_ms) {
    return static_cast<std::uint32_t>(now_ms - then_ms);
}

}  // namespace

std::vector<SubscriberList::Subscriber>::iterator SubscriberList::Find(net::Endpoint endpoint) {
    return std::find_if(
        subscribers_.begin(), subscribers_.end(),
        [endpoint](const Subscriber& subscriber) { return subscriber.endpoint == endpoint; });
}

bool SubscriberList::Contains(net::Endpoint endpoint) const {
    return std::any_of(
        subscribers_.begin(), subscribers_.end(),
        [endpoint](const Subscriber& subscriber) { return subscriber.endpoint == endpoint; });
}

std::vector<net::Endpoint> SubscriberList::endpoints() const {
    std::vector<net::Endpoint> endpoints;
    for (const Subscriber& subscriber : subscribers_) endpoints.push_back(subscriber.endpoint);
    return endpoints;
}

std::optional<SubscriberList::Outcome> SubscriberList::Refusal(net::Endpoint from) const {
    // Equality is enough here and below, because Subscribe adds one entry at a time and only after
    // this check.
    if (subscribers_.size() == kMaxSubscribers) return Outcome::kFull;
    const auto same_address =
        std::count_if(subscribers_.begin(), subscribers_.end(),
                      [from](const Subscriber& listed) { return listed.endpoint.ip == from.ip; });
    if (static_cast<std::size_t>(same_address) == kMaxSubscribersPerAddress) {
        return Outcome::kAddressFull;
    }
    return std::nullopt;
}

SubscriberList::Outcome SubscriberList::Subscribe(net::Endpoint from, bool is_target,
                                                  std::uint32_t now_ms) {
    Outcome outcome = Outcome::kAlready;
    // Looked up before the limits are checked, so a listed subscriber can renew even when the list
    // is full.
    if (const auto listed = Find(from); listed != subscribers_.end()) {
        listed->renewed_ms = now_ms;
    } else if (!is_target) {
        // A refused newcomer leaves here and is owed nothing. A target of the options skips this
        // check, is not listed, and is still queued for every value below.
        if (const auto refused = Refusal(from)) return *refused;
        subscribers_.push_back({from, now_ms, std::nullopt});
        outcome = Outcome::kAdded;
    }
    // Asked again while still owed: one send answers both.
    if (std::find(owed_.begin(), owed_.end(), from) == owed_.end()) owed_.push_back(from);
    return outcome;
}

std::vector<net::Endpoint> SubscriberList::TakeLapsed(std::uint32_t now_ms) {
    std::vector<net::Endpoint> lapsed;
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
        if (Since(it->renewed_ms, now_ms) < kSubscriptionLapsesAfterMs) {
            ++it;
            continue;
        }
        lapsed.push_back(it->endpoint);
        // Otherwise an endpoint no longer subscribed would still be sent every value.
        std::erase(owed_, it->endpoint);
        // Erasing invalidates the iterator, so the loop goes on from the one returned, which is
        // already the next subscriber.
        it = subscribers_.erase(it);
    }
    return lapsed;
}

std::vector<net::Endpoint> SubscriberList::TakeEveryValueDue(std::uint32_t now_ms) {
    // recent_ must hold only sends younger than a second before the loop, since its size is the
    // overall limit and its entries the limit per address.
    std::erase_if(recent_, [now_ms](const EveryValueSent& sent) {
        return Since(sent.at_ms, now_ms) >= kEveryValueIntervalMs;
    });
    std::vector<net::Endpoint> due;
    for (auto it = owed_.begin();
         it != owed_.end() && recent_.size() < kEveryValueSendsPerSecond;) {
        const std::uint32_t ip = it->ip;
        const bool sent_lately = std::any_of(recent_.begin(), recent_.end(),
                                             [ip](const EveryValueSent& s) { return s.ip == ip; });
        // Skipped, not dropped, so one busy address does not hold up those behind it. With ports 1
        // and 2 of host A and then host B owed and nothing sent lately, A's port 1 and B are due
        // now, and A's port 2 a second later.
        if (sent_lately) {
            ++it;
            continue;
        }
        // Recorded inside the loop, so this send already counts against the endpoints still to be
        // looked at in this call.
        recent_.push_back({ip, now_ms});
        due.push_back(*it);
        it = owed_.erase(it);
    }
    return due;
}

bool SubscriberList::OnSent(net::Endpoint to, bool sent, std::uint32_t now_ms) {
    const auto subscriber = Find(to);
    // An endpoint that is not listed, such as a target of the options, is not tracked and so not
    // dropped here.
    if (subscriber == subscribers_.end()) return false;
    std::optional<std::uint32_t>& failing = subscriber->failing_since_ms;
    if (sent) {
        failing.reset();
        return false;
    }
    // Only the first failure in a row sets the time, and one success clears it. Failing since
    // 2000, a subscriber is kept at 11999 and dropped by a failure at 12000. Time alone drops
    // nobody: it takes another failed send.
    if (!failing) failing = now_ms;
    if (Since(*failing, now_ms) < kDropFailingAfterMs) return false;
    std::erase(owed_, to);
    subscribers_.erase(subscriber);
    return true;
}

}  // namespace bridge
