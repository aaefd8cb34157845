// The lamps of a control surface, from the switcher's record as a read
// showed it: each bound lamp's message, lit, unlit or blinking (FTB, while
// black), or a level scaled to the message's range. Only what changed is
// sent after the first, so the feedback of a busy show never floods the
// device's port.
#pragma once

#include <vector>

#include "link/switcher_state.h"
#include "midi_map.h"
#include "midi_message.h"

namespace midi {

// Every lamp's message, in the map's order: a device's lamps set afresh.
std::vector<MidiMessage> Lamps(const MidiMap& map, const devlink::SwitcherAllData& record);

// The messages of the lamps that look otherwise after than before, in the map's order.
std::vector<MidiMessage> LampChanges(const MidiMap& map, const devlink::SwitcherAllData& before,
                                     const devlink::SwitcherAllData& after);

}  // namespace midi
