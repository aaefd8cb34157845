#include "exchange_queue.h"

#include <algorithm>
#include <utility>

#include "link/command_effects.h"

namespace session {
namespace {

// The setting a request sets; requests of one setting replace each other.
// Zero for one that does more than set a value.
int SettingOf(std::uint8_t code) {
    const devlink::CommandEffect* effect = devlink::FindEffect(code);
    return effect != nullptr ? effect->setting : 0;
}

bool Expired(std::uint32_t since_ms, std::uint32_t now_ms) {
    // Unsigned difference: right across the wrap of the tick count.
    return static_cast<std::uint32_t>(now_ms - since_ms) > kStaleAfterMs;
}

}  // namespace

ExchangeQueue::Added ExchangeQueue::Add(const devlink::OperatorRequest& request,
                                        std::uint32_t now_ms, std::string asker) {
    DropStale(now_ms);
    const int setting = SettingOf(request.code);
    if (setting != 0) {
        // The last waiting request of the same setting gives way, unless a
        // toggle waits after it: a CUT between two PGMs depends on the first.
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
            const int other = SettingOf(it->request.code);
            if (other == 0) break;
            if (other == setting) {
                *it = {request, now_ms, std::move(asker)};
                return Added::kReplaced;
            }
        }
    }
    if (requests_.size() >= kMaxWaitingRequests) {
        ++dropped_.full;
        return Added::kDropped;
    }
    requests_.push_back({request, now_ms, std::move(asker)});
    return Added::kQueued;
}

bool ExchangeQueue::AddRepair(const devlink::OperatorRequest& request) {
    if (std::find(repairs_.begin(), repairs_.end(), request) != repairs_.end()) return false;
    // Bounded as the requests are: there are never more than a few takes.
    if (repairs_.size() >= kMaxWaitingRequests) return false;
    repairs_.push_back(request);
    return true;
}

void ExchangeQueue::DropStale(std::uint32_t now_ms) {
    const auto stale = [now_ms](const Waiting& w) { return Expired(w.since_ms, now_ms); };
    const auto first = std::remove_if(requests_.begin(), requests_.end(), stale);
    dropped_.stale += static_cast<std::size_t>(requests_.end() - first);
    requests_.erase(first, requests_.end());
}

Exchange ExchangeQueue::Take(Calm calm, std::uint32_t now_ms) {
    DropStale(now_ms);
    if (calm == Calm::kBusy) return std::monostate{};
    if (!repairs_.empty()) {
        const Repair next{repairs_.front()};
        repairs_.pop_front();
        return next;
    }
    const bool read_due = read_asked_ && calm == Calm::kQuiet;
    if (!requests_.empty() && !(read_due && passed_read_ >= kRequestsBeforeRead)) {
        Asked next{requests_.front().request, std::move(requests_.front().asker)};
        requests_.pop_front();
        if (read_asked_) ++passed_read_;
        return next;
    }
    if (read_due) {
        read_asked_ = false;
        passed_read_ = 0;
        return ReadAsked{};
    }
    return std::monostate{};
}

ExchangeQueue::Dropped ExchangeQueue::TakeDropped() {
    const Dropped dropped = dropped_;
    dropped_ = {};
    return dropped;
}

}  // namespace session
