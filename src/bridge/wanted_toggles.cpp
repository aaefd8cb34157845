/*
 * Keeps the toggle states asked for until a state read can settle them. OnStateRead runs through
 * the wants when a read ends, and returns and forgets those it settles; sending the key is left to
 * the caller.
 */
#include "wanted_toggles.h"

#include <algorithm>

#include "session/exchange_queue.h"

namespace bridge {

void WantedToggles::Want(const StateToggle& toggle, bool on, std::uint32_t now_ms,
                         bool exchange_running) {
    // Toggles are told apart by address, so a toggle must be the same object each time and outlive
    // its want.
    std::erase_if(wants_, [&toggle](const Wanted& want) { return want.toggle == &toggle; });
    wants_.push_back({&toggle, on, now_ms, exchange_running});
}

std::vector<WantedToggles::Decision> WantedToggles::OnStateRead(
    devlink::StateRead outcome, const devlink::SwitcherAllData& state, std::uint32_t now_ms) {
    std::vector<Decision> decided;
    for (auto it = wants_.begin(); it != wants_.end();) {
        Wanted& want = *it;
        // As the queue drops show control's requests: sent that late, it
        // would surprise whoever sent it.
        const bool stale =
            static_cast<std::uint32_t>(now_ms - want.since_ms) > session::kStaleAfterMs;
        Verdict verdict = Verdict::kStale;
        if (!stale) {
            // The want stays for a later read. Clearing the flag means that a read under way at
            // Want is passed over once, and the next one taken decides.
            if (want.read_may_predate || outcome == devlink::StateRead::kAbandoned) {
                want.read_may_predate = false;
                ++it;
                continue;
            }
            if (outcome != devlink::StateRead::kTaken) {
                verdict = Verdict::kUnknown;
            } else {
                verdict = IsOn(*want.toggle, state) == want.on ? Verdict::kThere : Verdict::kPress;
            }
        }
        decided.push_back({want.toggle, want.on, verdict});
        it = wants_.erase(it);
    }
    return decided;
}

std::string WhyDropped(WantedToggles::Verdict verdict) {
    return verdict == WantedToggles::Verdict::kStale
               ? "no state read within " + std::to_string(session::kStaleAfterMs) + " ms"
               : "the switcher's state could not be read";
}

}  // namespace bridge
