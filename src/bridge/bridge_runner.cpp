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
    session.ConfirmTakes([&](const session::Unconfirmed& take) {
        log(take.text);
        bridge.OnUnconfirmed(take.request);
    });
    bridge.SetConfirming(true);
    // Between two exchanges the OSC socket is looked at again, as the panel's
    // event loop does, so that a flood waits in the bounded queue; a turn
    // ends after a queue's worth, so the bridge's timing gets its turn too.
    const auto run_due = [&] {
        for (std::size_t i = 0; i <= session::kMaxWaitingRequests && !stop_requested(); ++i) {
            if (!session.RunDue()) return;
            bridge.OnOscReadable();
        }
    };
    while (!stop_requested()) {
        bridge.Tick();
        run_due();
        if (stop_requested()) break;
        const std::uint32_t wait = std::min(
            {bridge.MsUntilDue(), session.MsUntilDue().value_or(kStopCheckMs), kStopCheckMs});
        session.system().WaitReadable(bridge.OscSocket(), wait);
        bridge.OnOscReadable();
        run_due();
    }
    session.ConfirmTakes({});
    log("stopped");
    return true;
}

}  // namespace bridge
