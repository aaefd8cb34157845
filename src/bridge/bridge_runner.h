// The bridge without a window (vaz-ctl serve): the session's queue run
// between waits on the OSC socket, one exchange at a time.
#pragma once

#include <functional>

#include "bridge.h"
#include "midiport/midi_ports.h"
#include "session/switcher_session.h"

namespace bridge {

// The longest wait between two looks at stop_requested.
inline constexpr std::uint32_t kStopCheckMs = 200;

// Searches once more and chooses the switcher in the session when it
// answered; false when the network could not be used.
using SearchAgain = std::function<bool()>;

// Serves the switcher chosen in the session until stop_requested() is true,
// confirming every take by a state read. With none chosen yet, it searches
// again (search_again) until the switcher answers, feedback saying
// /vaz/online 0 after each search and commands counted, not sent.
// False when the bridge could not start (its OSC port is taken) or the
// network failed during a search; it never ends for want of an answer from
// the switcher.
// With options.midi, the surface's ports are midi_ports' (not null then);
// false too when one cannot be opened.
bool RunBridge(session::SwitcherSession& session, const BridgeOptions& options,
               const std::function<bool()>& stop_requested, const BridgeLog& log,
               const SearchAgain& search_again = {}, midiport::Ports* midi_ports = nullptr);

}  // namespace bridge
