// The show-control bridge inside the panel: OSC commands wait in the
// session's queue behind the operator and are carried out by the panel's own
// keys; feedback and tally follow everything the session announces. Off
// unless asked for on the command line or in the window menu's show-control
// settings.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <string>

#include "session/switcher_session.h"
#include "session_bridge.h"

class PanelShowControl final : public QObject {
  public:
    // real_sockets: the OSC socket is the operating system's, to be watched
    // by the event loop; on a scripted network the test calls PollOsc.
    PanelShowControl(session::SwitcherSession& session, bool real_sockets,
                     const bridge::BridgeOptions& options);
    ~PanelShowControl() override;

    // Listens for OSC; false (and said on standard error) when it cannot.
    bool Start();
    // The bridge's last log line: after a failed start, why it failed.
    const std::string& last_line() const { return last_line_; }
    // Takes what waits on the OSC socket into the session's queue.
    void PollOsc();
    void SetConfirming(bool confirming) { bridge_.SetConfirming(confirming); }
    void OnUnconfirmed(const devlink::OperatorRequest& request) { bridge_.OnUnconfirmed(request); }

  private:
    void RunTick();

    bool real_sockets_;
    // Before the bridge, which may log while it is made.
    std::string last_line_;
    bridge::SessionBridge bridge_;
    std::unique_ptr<QSocketNotifier> osc_readable_;
    QTimer tick_;
};
