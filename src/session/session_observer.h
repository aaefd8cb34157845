// What a switcher session tells those who watch it: every request the moment
// its frame has left, and every state read once it has ended. The panel's
// lamps, the bridge's feedback and tally, and following all listen here, so
// one action is seen the same way whoever made it.
#pragma once

#include <cstdint>

#include "link/device_link.h"
#include "link/operator_commands.h"

namespace session {

struct RecordRead {
    devlink::StateRead outcome = devlink::StateRead::kNoLink;
    // A read the queue ran at a quiet moment (following, the bridge), not
    // one the panel made and shows itself (a new panel, SYNCHORN).
    bool background = false;
    bool changed = false;  // the record differs from before the read
    const devlink::SwitcherAllData& record;
    // From the request to its end: for a read taken, how long its answer took.
    std::uint32_t took_ms = 0;
};

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;
    // sent is false when the frame could not be sent.
    virtual void OnRequestSent(const devlink::OperatorRequest& request, bool sent) = 0;
    virtual void OnRecordRead(const RecordRead& read) = 0;
};

}  // namespace session
