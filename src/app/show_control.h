// The show-control bridge inside the panel: OSC commands and the web panel's
// taps wait in the session's queue behind the operator and are carried out
// by the panel's own keys; feedback, tally and the pages follow everything
// the session announces. Their timing is the session's, run by the panel's
// pump. Off unless asked for on the command line or in the window menu's
// show-control settings.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>

#include "bridge/session_bridge.h"
#include "bridge/session_intake.h"
#include "bridge/web_bridge.h"
#include "session/switcher_session.h"
#include "session/take_confirmation.h"

class PanelShowControl final : public QObject {
  public:
    // real_sockets: the OSC socket is the operating system's, to be watched
    // by the event loop; on a scripted network the test calls PollOsc. The
    // web panel's server (options.web_port) is always on the real network.
    // intake: the panel's one show-control intake, which outlives this.
    PanelShowControl(bridge::SessionIntake& intake, bool real_sockets,
                     const bridge::BridgeOptions& options);
    ~PanelShowControl() override;

    // Listens for OSC, and for the web panel when asked; false (and said on
    // standard error) when it cannot.
    bool Start();
    // The bridge's last log line: after a failed start, why it failed.
    const std::string& last_line() const { return last_line_; }
    // Takes what waits on the OSC socket into the session's queue.
    void PollOsc();
    void SetConfirming(bool confirming) { bridge_.SetConfirming(confirming); }
    void OnUnconfirmed(const session::Unconfirmed& take);
    // The web panel's port; 0 while it is off.
    std::uint16_t web_port() const { return web_ ? web_->port() : 0; }

  private:
    bridge::SessionIntake& intake_;
    bool real_sockets_;
    bridge::BridgeOptions options_;
    // Before the bridges, which may log while they are made.
    std::string last_line_;
    bridge::BridgeLog log_;
    bridge::SessionBridge bridge_;
    std::unique_ptr<bridge::WebBridge> web_;
    std::unique_ptr<QSocketNotifier> osc_readable_;
    // The web's commands are carried out when their wake comes; their
    // answers leave with the first frame after them (the session announces
    // it right after the send), or when the session's next turn ends.
    std::unique_ptr<QSocketNotifier> web_wake_;
};
