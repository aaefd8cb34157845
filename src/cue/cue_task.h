// One cue run as a session task, one exchange a turn: its steps in order,
// each proven by a read the task takes itself before the next begins. Keys
// and states go through the show's step sender (show control's intake);
// settings and scenes are recalls run inside the task's own turns. A read
// that shows a change on air the step would not make stops the cue after
// that step; nothing is undone. A dry run reads, and tells what each step
// would change, sending nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cue_show.h"
#include "cue_step_check.h"
#include "scene/scene_recall.h"

namespace cue {

// "cue 2 "Welcome"": a cue as the lines name it, counted from 1.
std::string CueLabel(int index, const Cue& cue);

// How long an AUTO runs for each step of its rate: RATE 1 one second.
inline constexpr std::uint32_t kRateStepMs = 1000;

class CueShow::CueTask final : public session::SessionTask {
  public:
    // read_first: a dry run's GO reads even where the run knows the state.
    CueTask(CueShow& show, int cue, int from_step, bool dry_run, bool read_first);
    ~CueTask() override;
    CueTask(const CueTask&) = delete;
    CueTask& operator=(const CueTask&) = delete;

    std::string_view what() const override { return "a cue"; }
    bool Turn(session::SwitcherSession& session) override;
    std::optional<std::string> failure() const override;
    std::optional<std::uint32_t> MsUntilTurn() const override;
    // "cue:Welcome/2": the step under way; the name terminal-safe.
    std::string asker() const override;

    // What the session tells, passed on by the show.
    void OnRequestSent(const devlink::OperatorRequest& request, bool sent);
    // may_be_late: the answer may be an earlier read's (one before it went
    // unanswered, or was answered slowly).
    void OnRecordRead(const session::RecordRead& read, bool may_be_late);

    ShowState::Stop stop() const { return stop_; }
    // The step GO starts from: the one not done, or the one after a step
    // that other hands' change ended the cue after.
    int stop_step() const { return stop_step_; }

  private:
    enum class Phase {
        kBegin,       // the step is to begin
        kReadFirst,   // a read before the step: where it starts from
        kAsking,      // the intake has not answered yet
        kSending,     // taken: its frame has not left yet
        kConfirming,  // reads until one shows it done
        kRecalling,   // a setting's or a scene's recall runs
        kWaiting,     // a wait step
        kEnded,
    };

    const CueStep& step() const { return cue_.steps[static_cast<std::size_t>(step_)]; }
    std::uint32_t Now() const;
    std::uint32_t MsUntil(std::uint32_t due_ms) const;

    void TurnRun();
    void TurnDryRun();
    void BeginStep();
    // One read; true when answered (OnRecordRead has seen it).
    bool TakeRead();
    void ReadFirst();
    void Ask();
    void Answered(const StepAnswer& answer);
    void Confirm();
    // A read that surely shows the switcher after the frame, showing it otherwise.
    void ActOnMiss();
    void StartRecall();
    void TurnRecall();
    void RecallEnded();

    void Done(const std::string& what);
    void End(ShowState::Stop stop, std::string reason, int stop_step);
    void StopAtStep(ShowState::Stop stop, const std::string& why);
    // after_step: the last step done (0-based), -1 for none.
    void StopForOtherHands(int after_step);
    std::string NotConfirmed() const;

    CueShow& show_;
    session::SwitcherSession& session_;
    const Cue cue_;
    const int cue_index_;
    const std::string safe_name_;
    const bool dry_run_;
    bool read_first_;
    int step_;
    Phase phase_ = Phase::kBegin;
    ShowState::Stop stop_ = ShowState::Stop::kNone;
    int stop_step_ = -1;
    std::string failure_;

    // Reads. The switcher as this task's last read that surely showed it,
    // with the steps done since: other hands' changes are told against it.
    std::optional<devlink::SwitcherAllData> baseline_;
    // The last read of this task that was answered, and whether nothing has
    // been sent by anyone since: a CUT or AUTO starts from it then.
    std::optional<devlink::SwitcherAllData> last_read_;
    bool on_read_ = false;
    bool in_turn_ = false;
    bool answered_ = false;       // the last read taken in this turn
    bool sure_ = false;           // ... was answered promptly, and surely its own answer
    std::uint32_t began_ms_ = 0;  // ... began
    std::uint32_t next_read_ms_ = 0;
    int failed_reads_ = 0;

    // The step under way.
    std::vector<Expected> expected_;
    // As the last read and the baseline showed it before it was sent.
    std::vector<devlink::SwitcherAllData> before_;
    std::vector<devlink::RecordField> may_change_;
    std::optional<std::string> other_hands_;  // "program changed to 4"
    std::uint32_t window_ms_ = 0;
    std::uint32_t first_sent_ms_ = 0;
    std::uint32_t sent_ms_ = 0;
    std::uint32_t due_ms_ = 0;  // the frame's last moment to leave; the wait's end
    bool sent_ = false;
    bool seen_since_sent_ = false;
    int resends_ = 0;
    int misses_ = 0;
    std::optional<scene::SceneRecall> recall_;
};

}  // namespace cue
