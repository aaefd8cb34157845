// The bridge without a window (vaz-ctl serve): the link's exchanges one at a
// time, in the order the bridge asks for them, between waits on the OSC socket.
#pragma once

#include <functional>

#include "bridge.h"
#include "link/device_link.h"

namespace bridge {

// The longest wait between two looks at stop_requested.
inline constexpr std::uint32_t kStopCheckMs = 200;

// Serves the switcher selected in link until stop_requested() is true. False
// when the bridge could not start (its OSC port is taken); it never ends for
// want of an answer from the switcher.
bool RunBridge(devlink::DeviceLink& link, const BridgeOptions& options,
               const std::function<bool()>& stop_requested, const BridgeLog& log);

}  // namespace bridge
