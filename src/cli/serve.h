// vaz-ctl serve: the show-control bridge for the chosen switcher, until
// Ctrl-C or SIGTERM (on Windows Ctrl-C, Ctrl-Break or the console's closing).
#pragma once

#include <ostream>

#include "bridge_options.h"
#include "session/switcher_session.h"

namespace cli {

// The session has its switcher chosen. Logs on err, one line each, as
// "vaz-ctl serve: ..."; returns kDone once stopped by a signal, or
// kNetworkFailed when the OSC port cannot be had.
int Serve(session::SwitcherSession& session, const bridge::BridgeOptions& options,
          std::ostream& err);

}  // namespace cli
