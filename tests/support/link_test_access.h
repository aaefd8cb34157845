// Tests stage a link's state without a switcher: a device table as a search
// leaves it, a record as a read leaves it. The program cannot.
#pragma once

#include "link/device_link.h"

namespace devlink {

struct LinkTestAccess {
    static LinkState& State(DeviceLink& link) { return link.state_; }
};

}  // namespace devlink
