// The show-control intake on a switcher session: requests wait in the
// session's one queue behind the operator, the intake hears every read and
// request the session announces, and scenes are show control's own, in the
// program's scenes folder. One for each session, whichever transports (OSC,
// the web) it is given to, so that one toggle wanted twice is pressed once;
// and the session's one cue show, whose steps go through the same intake,
// with its lists in the program's cues folder.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bounded_log.h"
#include "bridge_scenes.h"
#include "cue/cue_folder.h"
#include "cue/cue_show.h"
#include "cue_listeners.h"
#include "cue_step_intake.h"
#include "session/switcher_session.h"
#include "show_control_intake.h"

namespace bridge {

class SessionIntake final : private IntakeHost, private session::SessionObserver {
  public:
    // cues: the cue lists' folder, the program's own unless a test names one.
    SessionIntake(session::SwitcherSession& session, BridgeLog log,
                  std::filesystem::path cues = cue::CuesFolder());
    ~SessionIntake() override;
    SessionIntake(const SessionIntake&) = delete;
    SessionIntake& operator=(const SessionIntake&) = delete;

    ShowControlIntake& intake() { return intake_; }
    session::SwitcherSession& session() { return session_; }
    // Where a scene's end is told (OSC's feedback); untold until set.
    void TellScenes(BridgeScenes::Done done, BridgeScenes::Failed failed);

    // The session's one cue show, whoever drives it (the panel's cue
    // window, OSC, the web).
    cue::CueShow& cues() { return cues_; }
    const cue::CueShow& cues() const { return cues_; }
    // Told of each change of the cue show and of each line it tells (which
    // also goes to the log, made terminal-safe), for as long as the handle lasts.
    [[nodiscard]] CueListeners::Handle AddCueListener(CueListeners::Changed changed,
                                                      CueListeners::Told told) {
        return cue_listeners_.Add(std::move(changed), std::move(told));
    }

  private:
    bool HasSwitcher() const override { return session_.has_switcher(); }
    bool Submit(const devlink::OperatorRequest& request, const std::string& asker) override;
    bool AskRead() override;
    // Between exchanges the link's socket is closed.
    bool ExchangeRunning() const override { return session_.link_open(); }
    bool TakesSettled() const override { return session_.takes_settled(); }
    void Scene(bool save, const std::string& name) override;
    CueAnswer Cue(CueWord word, const std::string& list) override;
    void TellCueLine(const std::string& line);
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
    BridgeLog cue_log_;
    std::filesystem::path cue_folder_;
    CueListeners cue_listeners_;
    IntakeStepSender cue_steps_;
    // Last: its task ends first, before what its steps go through.
    cue::CueShow cues_;
};

}  // namespace bridge
