#include "serve.h"

#include "asrun/as_run_log.h"
#include "bridge/bridge_runner.h"
#include "process/stop_request.h"
#include "run.h"
#include "scene/last_known.h"
#include "scene/scene_folder.h"

namespace cli {

int Serve(session::SwitcherSession& session, const bridge::BridgeOptions& options,
          std::ostream& err, const bridge::SearchAgain& search_again) {
    // Ctrl-C (or SIGTERM, or closing the console) ends the bridge's loop
    // instead of the process, so it closes its sockets and says so.
    const platform::StopRequest stop;
    const auto log = [&err](std::string_view line) {
        err << "vaz-ctl serve: " << line << '\n' << std::flush;
    };
    // What the switcher held before a power cycle, for a restore.
    const scene::LastKnownKeeper last_known(session, scene::DataFolder(), log);
    // What went on air, and at whose request.
    const asrun::AsRunLog as_run(session, scene::DataFolder(), log);
    const bool ran = bridge::RunBridge(
        session, options, [&stop] { return stop.Requested(); }, log, search_again);
    return ran ? kDone : kNetworkFailed;
}

}  // namespace cli
