#include "serve.h"

#include "asrun/as_run_log.h"
#include "bridge/bridge_runner.h"
#include "midiport/midi_ports.h"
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
    // The system's MIDI only when a surface is asked for.
    const std::unique_ptr<midiport::Ports> midi_ports =
        options.midi ? midiport::RealPorts("vaz-ctl") : nullptr;
    const bool ran = bridge::RunBridge(
        session, options, [&stop] { return stop.Requested(); }, log, search_again,
        midi_ports.get());
    return ran ? kDone : kNetworkFailed;
}

}  // namespace cli
