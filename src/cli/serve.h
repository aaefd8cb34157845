// vaz-ctl serve: the show-control bridge for the chosen switcher, until
// Ctrl-C or SIGTERM (on Windows Ctrl-C, Ctrl-Break or the console's closing).
#pragma once

#include <ostream>

#include "bridge/bridge_options.h"
#include "bridge/bridge_runner.h"
#include "session/switcher_session.h"

namespace cli {

// Serves the switcher chosen in the session; with none chosen, searches
// again (search_again) until it answers. Logs on err, one line each, as
// "vaz-ctl serve: ..."; returns kDone once stopped by a signal, or
// kNetworkFailed when the OSC port cannot be had or a search fails.
int Serve(session::SwitcherSession& session, const bridge::BridgeOptions& options,
          std::ostream& err, const bridge::SearchAgain& search_again = {});

}  // namespace cli
