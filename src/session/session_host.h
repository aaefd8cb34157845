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
    // Carries out a waiting request as the operator's own key would, lamps
    // and trace lines included; false when there is no such key to press,
    // and the session sends the request as it is.
    virtual bool PerformAsOperator(const devlink::OperatorRequest& /*request*/) { return false; }
    // Around a background read: while it runs, the operator's key ends it.
    virtual void BeginAbandonableRead() {}
    virtual void EndAbandonableRead() {}
    virtual bool ReadAbandoned() { return false; }
};

}  // namespace session
