// How a cue's key and state steps reach the switcher: through show
// control's one intake, which decides them as it decides every other
// request (no switcher, an AUTO running, the state of FTB or STILL read
// first) and queues them behind the operator's keys. The host (the bridge's
// session intake) implements it.
#pragma once

#include <functional>
#include <string>

#include "cue_list.h"

namespace cue {

// The intake's answer, in HTTP's terms: 200 the switcher is there already
// (shown by a read begun after the ask), 202 taken, 400 and up not taken.
struct StepAnswer {
    int status = 202;
    std::string error;  // why, from 300 on: "an AUTO runs already"
    bool already = false;
    // A frame is on its way for it.
    bool sends = false;
};

class StepSender {
  public:
    virtual ~StepSender() = default;
    // A kKey or kState step, asked by who ("cue:Welcome/2"); answered once,
    // at once or when a read has decided it, unless withdrawn first.
    virtual void SendStep(const CueStep& step, const std::string& who,
                          std::function<void(const StepAnswer&)> answered, const void* owner) = 0;
    // The answers owner waits for are not given: it is going away.
    virtual void WithdrawSteps(const void* owner) = 0;
};

}  // namespace cue
