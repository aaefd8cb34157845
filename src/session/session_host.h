// What a session needs from whoever runs it: the program's windows, or
// vaz-ctl serve's loop, which has no windows and so is always quiet.
#pragma once

#include "exchange_queue.h"
#include "link/operator_commands.h"

namespace session {

class SessionHost {
  public:
    virtual ~SessionHost() = default;
    // Whether now is a moment for a waiting exchange.
    virtual Calm CalmNow() { return Calm::kQuiet; }
    // Carries out a waiting request the way the host's own requests go (the
    // panel: its lamps, timers and trace lines as its key's); false when the
    // host has no way of its own for it, and the session sends it as it is.
    virtual bool Submit(const devlink::OperatorRequest& /*request*/) { return false; }
    // Whether reads made to follow the switcher are wanted now: the panel
    // wants them while it is open to show them.
    virtual bool FollowsNow() { return true; }
    // Around a background read: while it runs, the operator's key ends it.
    virtual void BeginAbandonableRead() {}
    virtual void EndAbandonableRead() {}
    virtual bool ReadAbandoned() { return false; }
};

}  // namespace session
