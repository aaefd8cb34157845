// Recalling a scene through a switcher session, one exchange a turn, so the
// panel's event loop and vaz-ctl's loop both drive it: a state read first
// (nothing is sent without one), then only the requests that change what
// differs, in the plan's safe order, then reads until every setting is
// shown as saved. A setting a read shows otherwise is sent again, at most
// kMaxResends more times; a toggle (still, fade to black) is sent once at
// most and only reported. A setting counts as set only when a read taken
// after it was sent shows it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "recall_plan.h"
#include "session/switcher_session.h"

namespace scene {

// Reads to get the first state before giving up with nothing sent, and
// unanswered reads in a row after which what is not yet shown is reported.
inline constexpr int kFirstReads = 5;
inline constexpr int kUnansweredReadsToGiveUp = 8;
inline constexpr int kSceneResends = 3;
// Reads that must show a toggle before it is reported: its answer may be an
// earlier read's, late.
inline constexpr int kReadsForToggle = 2;

struct RecallOutcome {
    bool sent_nothing = true;
    std::string failure;  // why it ended before sending: "no state reply ..."
    int set = 0;
    int total = 0;
    // One line each: "PIP size not confirmed: the switcher shows medium, the scene large"
    std::vector<std::string> unconfirmed;
    std::vector<const SceneSetting*> not_confirmed;  // the same settings
};

class SceneRecall final : public session::SessionTask {
  public:
    SceneRecall(Scene scene, RecallOptions options);

    std::string_view what() const override { return "a recall"; }
    // One exchange with the chosen switcher. False once the recall has ended.
    bool Turn(session::SwitcherSession& session) override;
    // Why it ended with nothing sent: no read was answered.
    std::optional<std::string> failure() const override;
    // Once, as the first read gives the plan.
    bool TakeProgress() override;
    bool ended() const { return phase_ == Phase::kEnded; }
    // Once the first read has been taken.
    const std::optional<RecallPlan>& plan() const { return plan_; }
    const RecallOutcome& outcome() const { return outcome_; }
    // "18 of 18 set", or "16 of 18 set; not confirmed: PIP size, rate".
    std::string ResultText() const;

  private:
    enum class Phase { kFirstRead, kSending, kConfirming, kEnded };

    void FirstRead(session::SwitcherSession& session);
    void SendNext(session::SwitcherSession& session);
    void Confirm(session::SwitcherSession& session);
    // Drops what the read shows as the scene has it.
    void Judge(const devlink::SwitcherAllData& record);
    bool Waits(const SceneSetting* setting) const;
    void End(const std::optional<devlink::SwitcherAllData>& last_read);

    Scene scene_;
    RecallOptions options_;
    Phase phase_ = Phase::kFirstRead;
    std::optional<RecallPlan> plan_;
    std::deque<SceneRequest> to_send_;
    // Sent and not yet shown by a read.
    std::vector<const SceneSetting*> pending_;
    // Every setting the recall answers for: those in reach and those its
    // requests touched.
    std::vector<const SceneSetting*> counted_;
    int failed_reads_ = 0;
    int resends_ = 0;
    int reads_since_send_ = 0;
    std::optional<devlink::SwitcherAllData> last_read_;
    RecallOutcome outcome_;
    bool plan_told_ = false;
};

}  // namespace scene
