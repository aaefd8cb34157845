#include "bridge_runner.h"

#include <algorithm>

#include "session/take_confirmation.h"
#include "session_bridge.h"

namespace bridge {

bool RunBridge(session::SwitcherSession& session, const BridgeOptions& options,
               const std::function<bool()>& stop_requested, const BridgeLog& unbounded_log) {
    const BridgeLog log = BoundedLog(unbounded_log);
    SessionBridge bridge(session, options, log);
    if (!bridge.Open()) return false;
    // Without a window nobody sees a take go wrong: each is confirmed by a
    // read, mended where that does no harm, and told when it cannot be.
    session::TakeConfirmation confirmation(session, [&](const session::Unconfirmed& take) {
        log(take.text);
        bridge.OnUnconfirmed(take.request);
    });
    confirmation.SetEnabled(true);
    bridge.SetConfirming(true);
    // Between two exchanges the OSC socket is looked at again, as the panel's
    // event loop does, so that a flood waits in the bounded queue; a turn
    // ends after a queue's worth, so the bridge's timing gets its turn too.
    const auto run_queue = [&] {
        for (std::size_t i = 0; i <= session::kMaxWaitingRequests && !stop_requested(); ++i) {
            if (!session.RunNext()) return;
            bridge.OnOscReadable();
        }
    };
    while (!stop_requested()) {
        bridge.Tick();
        run_queue();
        if (stop_requested()) break;
        session.system().WaitReadable(bridge.OscSocket(),
                                      std::min(bridge.MsUntilDue(), kStopCheckMs));
        bridge.OnOscReadable();
        run_queue();
    }
    log("stopped");
    return true;
}

}  // namespace bridge
