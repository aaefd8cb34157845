// The show-control bridge inside the panel: OSC commands from show control
// reach the switcher one exchange at a time, behind the operator's own, and
// feedback and tally go out. Off unless asked for on the command line or in
// the window menu's show-control settings.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <memory>
#include <variant>

#include "bridge.h"
#include "event_loop_system.h"
#include "link/device_link.h"
#include "switcher_follower.h"

class PanelShowControl final : public QObject, private bridge::BridgeHost {
  public:
    PanelShowControl(devlink::DeviceLink& link, EventLoopSystem& system, FollowTarget& target,
                     const bridge::BridgeOptions& options);
    ~PanelShowControl() override;

    // Listens for OSC; false (and said on standard error) when it cannot.
    bool Start();
    // Takes what waits on the OSC socket and runs what it asks for. The event
    // loop calls it when the socket is readable; on a scripted network, the
    // test does.
    void PollOsc();

  private:
    struct ReadAsked {};
    using Exchange = std::variant<devlink::OperatorRequest, ReadAsked>;

    void SendRequest(const devlink::OperatorRequest& request) override;
    void ReadState() override;
    // Runs what the bridge asked for, unless an exchange of the operator's
    // is waiting or a box is open: then a little later.
    void Drain();
    void RunTick();

    devlink::DeviceLink& link_;
    EventLoopSystem& system_;
    FollowTarget& target_;
    bridge::Bridge bridge_;
    std::unique_ptr<QSocketNotifier> osc_readable_;
    QTimer tick_;
    std::deque<Exchange> waiting_;
    bool draining_ = false;
};
