// What /vaz/ftb 1 and /vaz/still 0 wait for: a state read that shows where
// the switcher is now. The record may be a follow interval old, and a state
// that another bridge feeds back is newer than that: compared with the old
// record, it would press the key and undo the very change it reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/switcher_state.h"
#include "state_toggles.h"

namespace bridge {

class WantedToggles {
  public:
    // The latest state wanted of a toggle replaces an earlier one.
    // exchange_running: a read under way may have been answered before the
    // message came, so only a later one decides.
    void Want(const StateToggle& toggle, bool on, std::uint32_t now_ms, bool exchange_running);
    bool waiting() const { return !wants_.empty(); }

    enum class Verdict {
        kPress,    // the switcher is not there: send the key
        kThere,    // the switcher is there already: nothing to send
        kStale,    // no read decided it within session::kStaleAfterMs: dropped
        kUnknown,  // the read went unanswered or there is no switcher: dropped
    };
    struct Decision {
        const StateToggle* toggle;
        bool on;
        Verdict verdict;
    };
    // A state read ended: the wants it decides. An abandoned read decides
    // none; the caller asks another while waiting().
    std::vector<Decision> OnStateRead(devlink::StateRead outcome,
                                      const devlink::SwitcherAllData& state, std::uint32_t now_ms);

  private:
    struct Wanted {
        const StateToggle* toggle;
        bool on;
        std::uint32_t since_ms;
        bool read_may_predate;  // the next read to end may predate the message
    };
    std::vector<Wanted> wants_;  // one per toggle at most
};

// Why a want of kStale or kUnknown was dropped, for the log and the web.
std::string WhyDropped(WantedToggles::Verdict verdict);

}  // namespace bridge
