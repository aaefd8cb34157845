// The bridge on a switcher session: what show control asks for waits in the
// session's one queue, behind the operator, and the bridge's feedback and
// tally follow everything the session announces, whoever pressed it, and
// the session's cue show. The panel and vaz-ctl serve host it the same way.
#pragma once

#include "bridge.h"
#include "osc_feedback.h"
#include "session/switcher_session.h"
#include "session_intake.h"

namespace bridge {

class SessionBridge final : private BridgeHost,
                            private session::SessionObserver,
                            private session::PeriodicWork {
  public:
    // The intake is the session's: whatever OSC asks for is decided there.
    SessionBridge(SessionIntake& intake, BridgeOptions options, BridgeLog log);
    ~SessionBridge() override;
    SessionBridge(const SessionBridge&) = delete;
    SessionBridge& operator=(const SessionBridge&) = delete;

    // Once open, the bridge's timing has its first turn at once: the first
    // read is asked, the tally sent.
    bool Open() {
        if (!bridge_.Open()) return false;
        bridge_.RunDue();
        return true;
    }
    net::SocketHandle OscSocket() const { return bridge_.OscSocket(); }
    // What was taken may have made the bridge's timing due sooner (every
    // value owed to a new subscriber).
    void OnOscReadable() {
        bridge_.OnOscReadable();
        bridge_timing_.DueSooner();
    }

    // While the session's takes are confirmed, feedback and tally wait for
    // the read that confirms them, and what is not confirmed is told.
    void SetConfirming(bool confirming) { bridge_.SetFeedbackOnSend(!confirming); }
    void OnUnconfirmed(const devlink::OperatorRequest& request) { bridge_.OnUnconfirmed(request); }
    // vaz-ctl serve is still searching for its switcher.
    void OnSearchUnanswered() { bridge_.OnSearchUnanswered(); }

  private:
    void ReadState() override { session_.AskSync(); }
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override {
        bridge_.OnCommandSent(request, sent);
    }
    void OnRecordRead(const session::RecordRead& read) override;
    // The switcher stopped answering: the doctor's findings, in the log.
    void LogWhySilent();
    // What of the cue show the feedback targets have not heard yet.
    void TellCueNews();
    // At most once a second, a line on what the queue dropped and what was
    // not sent; looked at within a second of anything dropped.
    std::optional<std::uint32_t> MsUntilDue() override;
    void RunDue() override;

    session::SwitcherSession& session_;
    SessionIntake& intake_;
    BridgeLog log_;
    Bridge bridge_;
    // In the session's turns: the bridge's own timing first, then the drops.
    session::PeriodicRegistration bridge_timing_{session_, bridge_};
    session::PeriodicRegistration drop_lines_{session_, *this};
    session::ExchangeQueue::Dropped dropped_;
    std::size_t not_sent_ = 0;  // for want of a switcher
    std::optional<std::uint32_t> last_drop_line_ms_;
    std::optional<std::uint32_t> last_drop_look_ms_;
    bool silent_ = false;  // the last read went unanswered
    CueFeedbackTold cue_told_;
    // Last: the feedback follows the cue show while the rest is there.
    CueListeners::Handle cue_listening_;
};

}  // namespace bridge
