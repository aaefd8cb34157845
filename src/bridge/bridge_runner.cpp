#include "bridge_runner.h"

#include <algorithm>
#include <deque>
#include <variant>

namespace bridge {
namespace {

struct StateReadAsked {};
using Exchange = std::variant<devlink::OperatorRequest, StateReadAsked>;

// Queues what the bridge asks for; Drain carries it out once the bridge has
// returned, so the bridge is never called back from inside itself. The queue
// is drained after every call of the bridge, which asks for one state read
// at a time and at most one request per datagram it takes in a call.
class QueueingHost final : public BridgeHost {
  public:
    void SendRequest(const devlink::OperatorRequest& request) override {
        waiting_.push_back(request);
    }
    void ReadState() override { waiting_.push_back(StateReadAsked{}); }

    void Drain(devlink::DeviceLink& link, Bridge& bridge) {
        while (!waiting_.empty()) {
            const Exchange next = waiting_.front();
            waiting_.pop_front();
            if (const auto* request = std::get_if<devlink::OperatorRequest>(&next)) {
                const int sent = request->argument
                                     ? link.SendCommand(request->code, *request->argument)
                                     : link.SendCommand(request->code);
                bridge.OnCommandSent(*request, sent >= 0);
            } else {
                const devlink::StateRead outcome = link.ReadStateUnless([] { return false; });
                bridge.OnStateRead(outcome, link.m_switcher_all_data);
            }
        }
    }

  private:
    std::deque<Exchange> waiting_;
};

}  // namespace

bool RunBridge(devlink::DeviceLink& link, const BridgeOptions& options,
               const std::function<bool()>& stop_requested, const BridgeLog& log) {
    QueueingHost host;
    Bridge bridge(link.system(), host, options, log);
    if (!bridge.Open()) return false;
    while (!stop_requested()) {
        bridge.Tick();
        host.Drain(link, bridge);
        if (stop_requested()) break;
        link.system().WaitReadable(bridge.OscSocket(), std::min(bridge.MsUntilDue(), kStopCheckMs));
        bridge.OnOscReadable();
        host.Drain(link, bridge);
    }
    log("stopped");
    return true;
}

}  // namespace bridge
