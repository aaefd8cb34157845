// Tests look into a session's link: to stage a record for a window to start
// from, or to see the link's state after an exchange. The program cannot.
#pragma once

#include "session/switcher_session.h"

namespace session {

struct SessionTestAccess {
    static devlink::DeviceLink& Link(SwitcherSession& session) { return session.link_; }
};

}  // namespace session
