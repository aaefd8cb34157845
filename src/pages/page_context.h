// What a settings page is given when it is made: the link (null when there is
// none: the page traces that and sends nothing) and the panel's state.
#pragma once

#include "link/device_link.h"
#include "panel_state.h"

struct PageContext {
    devlink::DeviceLink* link = nullptr;
    PanelState& state;
};
