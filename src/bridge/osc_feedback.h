// The feedback the bridge sends its OSC clients: the switcher's state as
// /vaz/ messages, and which of them changed.
#pragma once

#include <optional>
#include <vector>

#include "link/switcher_state.h"
#include "osc_message.h"

namespace bridge {

// /vaz/online (1 while the switcher answers), then, once a state is known,
// /vaz/pgm, /vaz/pvw (9 for BAR), /vaz/ftb, /vaz/still, /vaz/pip, /vaz/rate
// (1-3), /vaz/transition (mix, fade or wipe), /vaz/wipe (the wipe's
// direction: l, u, r or d), /vaz/audio (afv or mix) and /vaz/volume for
// channels 1 and 2; always in this order.
std::vector<OscMessage> FeedbackMessages(const std::optional<devlink::SwitcherAllData>& state,
                                         bool online);

// The messages of now that differ from before: all of them when before held
// another set (the first state read).
std::vector<OscMessage> ChangedFeedback(const std::vector<OscMessage>& before,
                                        const std::vector<OscMessage>& now);

}  // namespace bridge
