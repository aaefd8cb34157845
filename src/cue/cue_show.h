// A cue list as the operator runs it: loaded, then GO starts the next cue,
// which runs step by step as a session task, each step proven by a read
// before the next; the first step not proven stops the list there (GO
// retries it, Skip goes on after it, Stop ends the run). A change on air the
// cue did not make stops it after its step and is told, never undone. Every
// surface (the panel's cue window, the web panel, OSC, vaz-ctl) drives and
// shows the one CueShow of its session. No Qt.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cue_list.h"
#include "session/switcher_session.h"
#include "session/task_runner.h"
#include "step_sender.h"

namespace cue {

struct ShowState {
    enum class Phase {
        kEmpty,    // no list loaded
        kReady,    // waits for GO (next names the cue it starts)
        kRunning,  // a cue runs (current, step)
        kStopped,  // stopped at a step (reason says where and why)
        kDone,     // the last cue has ended
    };
    enum class Stop {
        kNone,
        kNotConfirmed,  // a step no read showed done
        kNoFirstRead,   // no read was answered: nothing was sent
        kOtherHands,    // a change on air the cue did not make
        kRefused,       // the intake refused a step (no switcher, too many waiting)
        kStopped,       // the operator's Stop
    };
    Phase phase = Phase::kEmpty;
    std::string list;  // the list's name
    std::string file;  // what it was loaded from, as shown: "sunday"
    // The cue running or stopped in, or the last one that ended; -1 before the first.
    int current = -1;
    // The step running or stopped at (GO retries it), 0-based; -1 when none.
    int step = -1;
    // The cue GO starts when ready; -1 when none is left.
    int next = -1;
    Stop stop = Stop::kNone;
    // "stopped at cue 2 "Welcome", step 2: AUTO not confirmed: the switcher shows program 1"
    std::string reason;
    bool dry_run = false;
};

class CueShow : private session::SessionObserver {
  public:
    struct Events {
        // state() changed: a cue or step began or ended, the run stopped or ended.
        std::function<void()> changed = {};
        // A line worth telling (the trace, the bridge's log, vaz-ctl's
        // output): "cue 2 "Welcome", step 1: PVW 2 confirmed". Received
        // names in it are the file's own: the host makes them terminal-safe.
        std::function<void(const std::string& line)> told = {};
    };

    CueShow(session::SwitcherSession& session, StepSender& sender, Events events);
    // Told nothing. (Events' own initializers are not there yet for a
    // default argument inside the class.)
    CueShow(session::SwitcherSession& session, StepSender& sender)
        : CueShow(session, sender, Events{}) {}
    ~CueShow() override;
    CueShow(const CueShow&) = delete;
    CueShow& operator=(const CueShow&) = delete;

    // A running list is stopped first; the new one waits for GO at its first cue.
    void Load(CueList list, std::string file);
    // Every cue starts by itself once the one before it has ended (vaz-ctl --straight).
    void SetStraight(bool straight);
    // Sends nothing: a read first, then each step shown with what it would
    // change. From the next GO on: a run under way (its follow cues too)
    // keeps its own.
    void SetDryRun(bool dry_run);
    // Where scene steps find their files: scene::ScenesFolder() unless set.
    void SetScenesFolder(std::filesystem::path scenes) { scenes_ = std::move(scenes); }
    // GO starts this cue next (vaz-ctl --from); false when there is none such.
    bool StartAt(int cue);

    // Why not, or nothing when it went: "no cue list loaded", "a cue is
    // running", "the cue list has ended", "no switcher chosen", "a recall is running".
    std::optional<std::string> Go();
    // Stopped at a step: goes on with the step after it. Ready: the next cue
    // is passed over. Why not otherwise.
    std::optional<std::string> Skip();
    // A cue running stops where it is: nothing more is sent, a step under
    // way is not waited for, and GO would take it up again. Stopped
    // already, the run ends there: GO starts the cue after it.
    void Stop();

    const ShowState& state() const { return state_; }
    const CueList& list() const { return list_; }
    // The names of the current and the next cue, "" when none.
    std::string CurrentName() const;
    std::string NextName() const;

  private:
    class CueTask;

    // Every read and request, for the task running.
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const session::RecordRead& read) override;

    // A task for the cue from the step; why not, and nothing changed, when refused.
    std::optional<std::string> StartCue(int cue, int from_step, bool by_go);
    // Its steps have all been done or passed over: the next begins, or waits.
    void CueEnded();
    void CueStopped(const std::string& reason);
    // Stop once stopped: the run ends there.
    void EndStoppedRun();
    void StepBegun(int step);
    void Tell(const std::string& line) const;
    void Changed() const;
    void ReadyAt(int cue);
    // The switcher as a read showed it surely and lately, nothing sent since:
    // a cue's first value may go at once from it, as a key would.
    std::optional<devlink::SwitcherAllData> RecentRead() const;

    session::SwitcherSession& session_;
    StepSender& sender_;
    Events events_;
    session::TaskRunner runner_;
    CueList list_;
    ShowState state_;
    bool straight_ = false;
    std::filesystem::path scenes_;
    // The task running, owned by the runner; null once it has ended.
    CueTask* task_ = nullptr;
    // The run under way rehearses: its follow cues do too.
    bool run_dry_ = false;
    // A dry run's switcher, as the steps rehearsed so far would leave it.
    std::optional<devlink::SwitcherAllData> dry_state_;
    // The next answer may be an earlier read's: the last read went
    // unanswered or was answered slowly.
    bool read_may_be_late_ = false;
    std::optional<devlink::SwitcherAllData> recent_read_;
    std::uint32_t recent_read_ms_ = 0;
};

}  // namespace cue
