// The show-control intake on a switcher session: requests wait in the
// session's one queue behind the operator, the intake hears every read and
// request the session announces, and scenes are show control's own, in the
// program's scenes folder. One for each session, whichever transports (OSC,
// the web) it is given to, so that one toggle wanted twice is pressed once.
#pragma once

#include <string>
#include <vector>

#include "bounded_log.h"
#include "bridge_scenes.h"
#include "session/switcher_session.h"
#include "show_control_intake.h"

namespace bridge {

class SessionIntake final : private IntakeHost, private session::SessionObserver {
  public:
    SessionIntake(session::SwitcherSession& session, BridgeLog log);
    ~SessionIntake() override;
    SessionIntake(const SessionIntake&) = delete;
    SessionIntake& operator=(const SessionIntake&) = delete;

    ShowControlIntake& intake() { return intake_; }
    session::SwitcherSession& session() { return session_; }
    // Where a scene's end is told (OSC's feedback); untold until set.
    void TellScenes(BridgeScenes::Done done, BridgeScenes::Failed failed);

  private:
    bool HasSwitcher() const override { return session_.has_switcher(); }
    bool Submit(const devlink::OperatorRequest& request, const std::string& asker) override;
    bool AskRead() override;
    // Between exchanges the link's socket is closed.
    bool ExchangeRunning() const override { return session_.link_open(); }
    bool TakesSettled() const override { return session_.takes_settled(); }
    void Scene(bool save, const std::string& name) override;
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override {
        intake_.OnRequestSent(request, sent);
    }
    void OnRecordRead(const session::RecordRead& read) override {
        intake_.OnStateRead(read.outcome, read.record);
    }

    session::SwitcherSession& session_;
    ShowControlIntake intake_;
    BridgeScenes::Done scene_done_;
    BridgeScenes::Failed scene_failed_;
    BridgeScenes scenes_;
};

}  // namespace bridge
