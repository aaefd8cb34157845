// The show-control settings on the window menu: whether the panel bridges
// OSC and TSL tally, on which port, where feedback and tally go, and the web
// panel (show_control_web.h). Kept with QSettings; off until turned on.
#pragma once

#include <optional>

#include "bridge/bridge_options.h"

class QWidget;

// The bridge the settings ask for, or nothing when it is off.
std::optional<bridge::BridgeOptions> StoredShowControl();

// Lets the operator change the settings; true when they were changed and kept.
bool EditShowControl(QWidget* parent);
