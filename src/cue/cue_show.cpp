/*
 * Runs a loaded cue list as a state machine: Go and Skip can lead to StartCue, which hands the
 * session's runner one task per cue, and the task's end comes back through CueEnded or CueStopped.
 * CueEnded may start the following cue itself, so one GO can carry through several cues. Session
 * callbacks go to the running task and also maintain a cached record, dropped as soon as a request
 * is reported. The phase in state_ decides which calls are accepted.
 */
#include "cue_show.h"

#include <utility>

#include "cue_task.h"
#include "scene/scene_folder.h"
#include "session/take_confirmation.h"

namespace cue {

using Phase = ShowState::Phase;

CueShow::CueShow(session::SwitcherSession& session, StepSender& sender, Events events)
    : session_(session),
      sender_(sender),
      events_(std::move(events)),
      runner_(session),
      scenes_(scene::ScenesFolder()) {
    session_.AddObserver(*this);
}

// The runner ends a task still running; the task withdraws what it waits for.
CueShow::~CueShow() {
    session_.RemoveObserver(*this);
}

void CueShow::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    // Whoever sent it, the switcher may no longer be as read.
    recent_read_.reset();
    if (task_ != nullptr) task_->OnRequestSent(request, sent);
}

void CueShow::OnRecordRead(const session::RecordRead& read) {
    // The flag still describes the previous read here, and this answer may belong to that one.
    // After an unanswered read, a prompt answer is therefore not cached, but it clears the flag,
    // so a second prompt answer is. An outcome of kNoLink leaves both the flag and the cache as
    // they were.
    const bool may_be_late = read_may_be_late_;
    if (read.outcome != devlink::StateRead::kNoLink) {
        read_may_be_late_ =
            read.outcome != devlink::StateRead::kTaken || read.took_ms > session::kPromptAnswerMs;
        if (read.outcome == devlink::StateRead::kTaken && !read_may_be_late_ && !may_be_late) {
            recent_read_ = read.record;
            recent_read_ms_ = session_.system().TickMs();
        } else {
            recent_read_.reset();
        }
    }
    if (task_ != nullptr) task_->OnRecordRead(read, may_be_late);
}

// Gives nothing once the cached read is older than kActWithinMs; an age of exactly that many
// milliseconds still counts.
std::optional<devlink::SwitcherAllData> CueShow::RecentRead() const {
    if (!recent_read_ || session_.system().TickMs() - recent_read_ms_ > session::kActWithinMs) {
        return std::nullopt;
    }
    return recent_read_;
}

void CueShow::Load(CueList list, std::string file) {
    // Stopping comes first because its message takes the cue's label from the old list. The
    // rehearsal setting is the one field carried over into the fresh state.
    Stop();
    list_ = std::move(list);
    const bool dry_run = state_.dry_run;
    state_ = ShowState{};
    state_.list = list_.name;
    state_.file = std::move(file);
    state_.dry_run = dry_run;
    dry_state_.reset();
    if (list_.cues.empty()) {
        state_.phase = Phase::kDone;
    } else {
        ReadyAt(0);
    }
    Changed();
}

void CueShow::SetStraight(bool straight) {
    straight_ = straight;
}

void CueShow::SetDryRun(bool dry_run) {
    if (state_.dry_run == dry_run) return;
    state_.dry_run = dry_run;
    if (state_.phase != Phase::kRunning) dry_state_.reset();
    Changed();
}

bool CueShow::StartAt(int cue) {
    if (state_.phase == Phase::kEmpty || state_.phase == Phase::kRunning || cue < 0 ||
        cue >= static_cast<int>(list_.cues.size())) {
        return false;
    }
    ReadyAt(cue);
    dry_state_.reset();
    Changed();
    return true;
}

std::optional<std::string> CueShow::Go() {
    switch (state_.phase) {
        case Phase::kEmpty:
            return "no cue list loaded";
        case Phase::kRunning:
            return "a cue is running";
        case Phase::kDone:
            return "the cue list has ended";
        case Phase::kReady:
            return StartCue(state_.next, 0, true);
        case Phase::kStopped:
            break;
    }
    return StartCue(state_.current, state_.step, true);
}

std::optional<std::string> CueShow::Skip() {
    switch (state_.phase) {
        case Phase::kEmpty:
            return "no cue list loaded";
        case Phase::kRunning:
            return "a cue is running";
        case Phase::kDone:
            return "the cue list has ended";
        case Phase::kStopped:
            // The index after the last step is allowed: with three steps and a stop at index 2,
            // StartCue gets 3 and ends the cue.
            return StartCue(state_.current, state_.step + 1, true);
        case Phase::kReady:
            break;
    }
    if (state_.next + 1 < static_cast<int>(list_.cues.size())) {
        ++state_.next;
    } else {
        state_.phase = Phase::kDone;
        state_.next = -1;
        Tell("the cue list has ended");
    }
    Changed();
    return std::nullopt;
}

void CueShow::Stop() {
    if (state_.phase == Phase::kStopped) {
        EndStoppedRun();
        return;
    }
    if (state_.phase != Phase::kRunning) return;
    // Neither current nor step is touched below, so a later GO starts the same cue again at the
    // step it was in; index 1 is told as step 2.
    runner_.Stop();
    if (task_ != nullptr) sender_.WithdrawSteps(task_);
    task_ = nullptr;
    dry_state_.reset();
    const Cue& cue = list_.cues[static_cast<std::size_t>(state_.current)];
    state_.phase = Phase::kStopped;
    state_.stop = ShowState::Stop::kStopped;
    state_.reason = "stopped at " + CueLabel(state_.current, cue) + ", step " +
                    std::to_string(state_.step + 1) + ": stopped by the operator";
    Tell(state_.reason);
    Changed();
}

std::string CueShow::CurrentName() const {
    if (state_.current < 0 || state_.current >= static_cast<int>(list_.cues.size())) return {};
    return list_.cues[static_cast<std::size_t>(state_.current)].name;
}

std::string CueShow::NextName() const {
    if (state_.next < 0 || state_.next >= static_cast<int>(list_.cues.size())) return {};
    return list_.cues[static_cast<std::size_t>(state_.next)].name;
}

std::optional<std::string> CueShow::StartCue(int cue, int from_step, bool by_go) {
    const Cue& starting = list_.cues[static_cast<std::size_t>(cue)];
    // Stopped after its last step: nothing of it is left to run.
    if (from_step >= static_cast<int>(starting.steps.size())) {
        state_.current = cue;
        CueEnded();
        return std::nullopt;
    }
    // Both refusals return before this method writes state_, so a caller that gets a reason back
    // can leave the phase and position as they stand.
    if (std::optional<std::string> why = runner_.WhyNot()) return why;
    // A GO takes the current rehearsal setting; a cue that starts by itself keeps the one its run
    // began with, even if SetDryRun was called in between.
    const bool dry_run = by_go ? state_.dry_run : run_dry_;
    auto task = std::make_unique<CueTask>(*this, cue, from_step, dry_run, by_go);
    CueTask* started = task.get();
    if (std::optional<std::string> why =
            runner_.Start(std::move(task),
                          {.done = [this] { CueEnded(); },
                           .failed = [this](const std::string& reason) { CueStopped(reason); }})) {
        return why;
    }
    task_ = started;
    run_dry_ = dry_run;
    state_.phase = Phase::kRunning;
    state_.current = cue;
    state_.step = from_step;
    state_.next = cue + 1 < static_cast<int>(list_.cues.size()) ? cue + 1 : -1;
    state_.stop = ShowState::Stop::kNone;
    state_.reason.clear();
    Tell(CueLabel(cue, starting) +
         (from_step > 0 ? " begun at step " + std::to_string(from_step + 1) : " begun"));
    Changed();
    return std::nullopt;
}

void CueShow::CueEnded() {
    task_ = nullptr;
    const int ended = state_.current;
    Tell(CueLabel(ended, list_.cues[static_cast<std::size_t>(ended)]) + " ended");
    const int after = ended + 1;
    if (after >= static_cast<int>(list_.cues.size())) {
        state_.phase = Phase::kDone;
        state_.step = -1;
        state_.next = -1;
        state_.stop = ShowState::Stop::kNone;
        state_.reason.clear();
        Tell("the cue list has ended");
        Changed();
        return;
    }
    // The cue is made ready before it is tried, so a refused automatic start leaves it waiting for
    // GO. The reason is told as a line because no caller is there to receive it.
    ReadyAt(after);
    Changed();
    const Cue& next = list_.cues[static_cast<std::size_t>(after)];
    if (!next.follow && !straight_) return;
    if (std::optional<std::string> why = StartCue(after, 0, false)) {
        Tell(CueLabel(after, next) + " did not start: " + *why);
    }
}

// Unlike CueEnded, this never starts the next cue, even one marked as following or with straight_
// set: the operator ended the run, so the list waits for GO.
void CueShow::EndStoppedRun() {
    const int after = state_.current + 1;
    Tell(CueLabel(state_.current, list_.cues[static_cast<std::size_t>(state_.current)]) +
         " ended where it stopped");
    if (after >= static_cast<int>(list_.cues.size())) {
        state_.phase = Phase::kDone;
        state_.step = -1;
        state_.next = -1;
        state_.stop = ShowState::Stop::kNone;
        state_.reason.clear();
        Tell("the cue list has ended");
    } else {
        ReadyAt(after);
    }
    Changed();
}

void CueShow::CueStopped(const std::string& reason) {
    // The stop kind and step are read from the task before task_ is cleared, so the task must
    // still exist when the runner reports the failure.
    const CueTask& stopped = *task_;
    state_.phase = Phase::kStopped;
    state_.stop = stopped.stop();
    state_.step = stopped.stop_step();
    state_.reason = reason;
    task_ = nullptr;
    Tell(reason);
    Changed();
}

void CueShow::StepBegun(int step) {
    state_.step = step;
    Changed();
}

// Leaves current alone, so after a run it still names the last cue, and does not raise the changed
// event: callers do that after their own changes.
void CueShow::ReadyAt(int cue) {
    state_.phase = Phase::kReady;
    state_.next = cue;
    state_.step = -1;
    state_.stop = ShowState::Stop::kNone;
    state_.reason.clear();
}

void CueShow::Tell(const std::string& line) const {
    if (events_.told) events_.told(line);
}

void CueShow::Changed() const {
    if (events_.changed) events_.changed();
}

}  // namespace cue
