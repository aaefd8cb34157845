// What a settings page is given when it is made: the switcher session (null
// when there is none: the page traces that and sends nothing) and the panel's
// state.
#pragma once

#include "panel_model/panel_state.h"
#include "session/switcher_session.h"

struct PageContext {
    session::SwitcherSession* session = nullptr;
    PanelState& state;
};
