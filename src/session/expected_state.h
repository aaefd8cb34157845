// What the switcher's state becomes once one of our own requests has gone
// out, as the panel's lamps assume it: feedback follows our commands at once
// instead of waiting for the next state read, which then confirms or mends it.
#pragma once

#include "link/operator_commands.h"
#include "link/switcher_state.h"

namespace session {

// AUTO changes nothing here: the swap comes when its rate has run, and a
// state read shows it. F2 and F3 change no state.
devlink::SwitcherAllData ExpectedAfter(devlink::SwitcherAllData state,
                                       const devlink::OperatorRequest& request);

}  // namespace session
