// A read of the open panel's switcher that the operator does not notice, as
// following and the show-control bridge make them: it waits while an exchange
// waits, a box or a list is open, an AUTO runs or a slider is held; a key
// pressed during it abandons it at once; and only a changed record is shown.
#pragma once

#include "event_loop_system.h"
#include "link/device_link.h"
#include "panel.h"

// Whether such a read may run now.
bool QuietForRead(VA_ZERIDIVE_6284& panel, EventLoopSystem& system);

// The read, and the state mirror when the record changed.
devlink::StateRead ReadIntoPanel(devlink::DeviceLink& link, EventLoopSystem& system,
                                 VA_ZERIDIVE_6284& panel);
