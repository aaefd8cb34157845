// The feedback the bridge sends its OSC clients: the switcher's state as
// /vaz/ messages, and which of them changed; the cue show's news.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cue/cue_show.h"
#include "link/switcher_state.h"
#include "osc_message.h"

namespace bridge {

// A name or reason from a cue file is sent cut to this, before a whole
// UTF-8 character: a receiver's buffer is often this size.
inline constexpr std::size_t kMaxOscTextBytes = 255;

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

// What the feedback targets were last told of the cue show.
struct CueFeedbackTold {
    std::string current;
    std::string next;
    cue::ShowState::Phase phase = cue::ShowState::Phase::kEmpty;
};

// The cue show's news since told, which then holds the show as it is now:
// /vaz/cue/current NAME and /vaz/cue/next NAME, each when it changed (""
// for none), /vaz/cue/stopped REASON as the run stops, /vaz/cue/done as the
// last cue ends; in this order. Each text at most kMaxOscTextBytes.
std::vector<OscMessage> CueFeedback(CueFeedbackTold& told, const cue::ShowState& state,
                                    std::string_view current, std::string_view next);

// The text cut to at most kMaxOscTextBytes, before a whole UTF-8 character.
std::string OscText(std::string_view text);

}  // namespace bridge
