#include "cue_task.h"

#include <utility>

#include "cue_step_scene.h"
#include "dry_run.h"
#include "link/command_catalogue.h"
#include "link/terminal_text.h"
#include "session/take_confirmation.h"

namespace cue {
namespace {

using Kind = CueStep::Kind;
using Stop = ShowState::Stop;

// How long a step's frame may take to leave once taken: past the queue's
// own limit it is surely dropped.
constexpr std::uint32_t kSendDueMs = session::kStaleAfterMs + session::kMinReadIntervalMs;

std::string StepLabel(int index) {
    return "step " + std::to_string(index + 1);
}

}  // namespace

std::string CueLabel(int index, const Cue& cue) {
    return "cue " + std::to_string(index + 1) + " \"" + cue.name + "\"";
}

CueShow::CueTask::CueTask(CueShow& show, int cue, int from_step, bool dry_run, bool read_first)
    : show_(show),
      session_(show.session_),
      cue_(show.list_.cues[static_cast<std::size_t>(cue)]),
      cue_index_(cue),
      safe_name_(devlink::TerminalSafe(cue_.name)),
      dry_run_(dry_run),
      read_first_(read_first),
      step_(from_step) {}

CueShow::CueTask::~CueTask() {
    show_.sender_.WithdrawSteps(this);
}

std::uint32_t CueShow::CueTask::Now() const {
    return session_.system().TickMs();
}

std::uint32_t CueShow::CueTask::MsUntil(std::uint32_t due_ms) const {
    // The tick wraps: the difference, as signed, says which side of due it is.
    const auto left = static_cast<std::int32_t>(due_ms - Now());
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

std::string CueShow::CueTask::asker() const {
    return "cue:" + safe_name_ + "/" + std::to_string(step_ + 1);
}

std::optional<std::string> CueShow::CueTask::failure() const {
    if (stop_ == Stop::kNone) return std::nullopt;
    return failure_;
}

std::optional<std::uint32_t> CueShow::CueTask::MsUntilTurn() const {
    switch (phase_) {
        case Phase::kAsking:
            return std::nullopt;
        case Phase::kReadFirst:
        case Phase::kConfirming:
            return MsUntil(next_read_ms_);
        case Phase::kSending:
        case Phase::kWaiting:
            return MsUntil(due_ms_);
        case Phase::kBegin:
        case Phase::kRecalling:
        case Phase::kEnded:
            break;
    }
    return 0;
}

bool CueShow::CueTask::Turn(session::SwitcherSession&) {
    if (phase_ == Phase::kEnded) return false;
    in_turn_ = true;
    if (dry_run_) {
        TurnDryRun();
    } else {
        TurnRun();
    }
    in_turn_ = false;
    return phase_ != Phase::kEnded;
}

void CueShow::CueTask::TurnRun() {
    switch (phase_) {
        case Phase::kBegin:
            BeginStep();
            break;
        case Phase::kReadFirst:
            ReadFirst();
            break;
        case Phase::kSending:
            StopAtStep(Stop::kNotConfirmed, step().shown + " not sent: dropped by the queue");
            break;
        case Phase::kConfirming:
            Confirm();
            break;
        case Phase::kRecalling:
            TurnRecall();
            break;
        case Phase::kWaiting:
            Done(step().shown + " done");
            break;
        case Phase::kAsking:
        case Phase::kEnded:
            break;
    }
}

void CueShow::CueTask::TurnDryRun() {
    if (read_first_ || !show_.dry_state_) {
        if (TakeRead()) {
            read_first_ = false;
            if (!show_.dry_state_) show_.dry_state_ = last_read_;
        } else if (++failed_reads_ >= scene::kFirstReads) {
            StopAtStep(Stop::kNoFirstRead,
                       "no state reply to " + std::to_string(scene::kFirstReads) + " reads");
        }
        return;
    }
    if (step_ >= static_cast<int>(cue_.steps.size())) {
        End(Stop::kNone, {}, -1);
        return;
    }
    show_.StepBegun(step_);
    const DryStep rehearsed = RehearseStep(step(), show_.scenes_, *show_.dry_state_);
    if (rehearsed.refused) {
        StopAtStep(Stop::kRefused, rehearsed.said);
        return;
    }
    show_.Tell(CueLabel(cue_index_, cue_) + ", " + StepLabel(step_) + ": " + rehearsed.said);
    ++step_;
}

void CueShow::CueTask::BeginStep() {
    if (step_ >= static_cast<int>(cue_.steps.size())) {
        End(Stop::kNone, {}, -1);
        return;
    }
    show_.StepBegun(step_);
    expected_.clear();
    may_change_.clear();
    sent_ = false;
    seen_since_sent_ = false;
    resends_ = 0;
    misses_ = 0;
    failed_reads_ = 0;
    recall_.reset();
    switch (step().kind) {
        case Kind::kWait:
            due_ms_ = Now() + step().wait_ms;
            on_read_ = false;
            phase_ = Phase::kWaiting;
            return;
        case Kind::kKey:
            // A key is judged against a read of this task's, a CUT or AUTO
            // against one right before it. A value may start from a sure
            // read of the session's own, lately and with nothing sent since,
            // so that GO sends it at once as a key does.
            if (!last_read_ && !NeedsStartingPoint(step())) {
                // Not the mark other hands are told by: what changed before GO
                // is nobody's doing in this cue.
                if (const std::optional<devlink::SwitcherAllData> recent = show_.RecentRead()) {
                    last_read_ = *recent;
                }
            }
            if (!last_read_ || (NeedsStartingPoint(step()) && !on_read_)) {
                phase_ = Phase::kReadFirst;
                ReadFirst();
                return;
            }
            Ask();
            return;
        case Kind::kState:
            Ask();
            return;
        case Kind::kSetting:
        case Kind::kScene:
            StartRecall();
            return;
    }
}

bool CueShow::CueTask::TakeRead() {
    answered_ = false;
    session_.Read();
    next_read_ms_ = began_ms_ + session::kMinReadIntervalMs;
    return answered_;
}

void CueShow::CueTask::OnRecordRead(const session::RecordRead& read, bool may_be_late) {
    if (!in_turn_) return;
    const bool answered = read.outcome == devlink::StateRead::kTaken;
    began_ms_ = Now() - read.took_ms;
    answered_ = answered;
    if (!answered) return;
    last_read_ = read.record;
    on_read_ = true;
    sure_ = read.took_ms <= session::kPromptAnswerMs && !may_be_late;
    if (!sure_) return;
    if (baseline_ && !other_hands_) other_hands_ = AirChange(*baseline_, read.record, may_change_);
    baseline_ = read.record;
}

void CueShow::CueTask::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    // Whoever sent it, the switcher may no longer be as last read.
    on_read_ = false;
    if (phase_ != Phase::kSending || request != step().request || session_.asker() != asker()) {
        return;
    }
    if (!sent) {
        StopAtStep(Stop::kNotConfirmed, step().shown + " not sent: the frame could not be sent");
        return;
    }
    sent_ms_ = Now();
    if (!sent_) first_sent_ms_ = sent_ms_;
    sent_ = true;
    if (expected_.empty()) {
        Done(step().shown + " sent; nothing a read can show");
        return;
    }
    phase_ = Phase::kConfirming;
    next_read_ms_ = sent_ms_;
}

void CueShow::CueTask::ReadFirst() {
    if (!TakeRead()) {
        if (++failed_reads_ >= scene::kFirstReads) {
            StopAtStep(Stop::kNoFirstRead, step().shown + " not sent: no state reply to " +
                                               std::to_string(scene::kFirstReads) + " reads");
        }
        return;
    }
    failed_reads_ = 0;
    // Seen before this step sent anything: the cue ends after the one before.
    if (other_hands_) {
        StopForOtherHands(step_ - 1);
        return;
    }
    Ask();
}

void CueShow::CueTask::Ask() {
    if (!sent_) {
        // A key has a read of this task's to start from; a state step, which
        // may come first, needs none: it says what it wants.
        const devlink::SwitcherAllData start = last_read_.value_or(devlink::SwitcherAllData{});
        before_ = {start};
        if (baseline_) before_.push_back(*baseline_);
        expected_ = ExpectedOf(step(), start);
        may_change_ = FieldsOfStep(step());
        window_ms_ = session::kConfirmWindowMs;
        if (step().request.code == devlink::CMD_AUTO) {
            window_ms_ = session::kAutoConfirmWindowMs + (start.Rate + 1u) * kRateStepMs;
        }
    }
    phase_ = Phase::kAsking;
    show_.sender_.SendStep(
        step(), asker(), [this](const StepAnswer& answer) { Answered(answer); }, this);
}

void CueShow::CueTask::Answered(const StepAnswer& answer) {
    if (phase_ != Phase::kAsking) return;
    if (answer.status >= 300) {
        StopAtStep(Stop::kRefused, step().shown + " refused: " + answer.error);
    } else if (answer.already) {
        // The intake's read showed it, not one of this task's.
        on_read_ = false;
        Done(step().shown + " confirmed: the switcher was there already");
    } else if (!answer.sends) {
        StopAtStep(Stop::kRefused, step().shown + " refused: nothing was sent");
    } else {
        phase_ = Phase::kSending;
        due_ms_ = Now() + kSendDueMs;
    }
}

void CueShow::CueTask::Confirm() {
    if (TakeRead()) {
        seen_since_sent_ = true;
        if (ShowsAll(expected_, *last_read_)) {
            Done(step().shown + " confirmed");
            return;
        }
        // Only a prompt answer to a read begun soon after the frame tells a
        // loss from other hands' change since.
        if (sure_ && began_ms_ - sent_ms_ <= session::kActWithinMs) {
            ActOnMiss();
            if (phase_ != Phase::kConfirming) return;
        }
    }
    if (Now() - first_sent_ms_ > window_ms_) StopAtStep(Stop::kNotConfirmed, NotConfirmed());
}

void CueShow::CueTask::ActOnMiss() {
    const devlink::CommandEffect* effect = devlink::FindEffect(step().request.code);
    if (effect->kind == devlink::EffectKind::kSetsValue) {
        // Still as before it: the frame was lost, and a value sent twice is
        // sent once. Anything else is someone else's doing.
        if (ShowsAsBefore(expected_, *last_read_, before_) && !other_hands_ &&
            resends_ < session::kMaxResends) {
            ++resends_;
            Ask();
            return;
        }
        StopAtStep(Stop::kNotConfirmed, NotConfirmed());
        return;
    }
    // A second transition or toggle on air is worse than none: never sent
    // again. An AUTO may still be running: only its window ends it.
    if (step().request.code == devlink::CMD_AUTO) return;
    if (++misses_ >= scene::kReadsForToggle) StopAtStep(Stop::kNotConfirmed, NotConfirmed());
}

void CueShow::CueTask::StartRecall() {
    scene::Scene look;
    if (step().kind == Kind::kScene) {
        auto loaded = SceneOfStep(step(), show_.scenes_);
        if (const auto* why = std::get_if<std::string>(&loaded)) {
            StopAtStep(Stop::kRefused, *why);
            return;
        }
        look = std::get<scene::Scene>(std::move(loaded));
    } else {
        look = SceneOfSetting(step());
    }
    recall_.emplace(std::move(look), RecallOptionsOf(step()));
    phase_ = Phase::kRecalling;
    TurnRecall();
}

void CueShow::CueTask::TurnRecall() {
    recall_->Turn(session_);
    if (const std::optional<scene::RecallPlan>& plan = recall_->plan()) {
        may_change_ = FieldsOfSettings(plan->touched);
        const std::vector<devlink::RecordField> in_reach = FieldsOfSettings(plan->in_reach);
        may_change_.insert(may_change_.end(), in_reach.begin(), in_reach.end());
    }
    if (other_hands_ && recall_->outcome().sent_nothing) {
        StopForOtherHands(step_ - 1);
        return;
    }
    if (recall_->ended()) RecallEnded();
}

void CueShow::CueTask::RecallEnded() {
    const scene::RecallOutcome& outcome = recall_->outcome();
    if (!outcome.failure.empty()) {
        StopAtStep(Stop::kNoFirstRead, step().shown + " not sent: " + outcome.failure);
        return;
    }
    if (!outcome.unconfirmed.empty()) {
        const std::string scene_of = step().kind == Kind::kScene ? step().shown + ": " : "";
        StopAtStep(Stop::kNotConfirmed, scene_of + outcome.unconfirmed.front());
        return;
    }
    // Its settings are the cue's own doing from here on.
    if (baseline_) {
        for (const scene::SceneSetting* setting : recall_->plan()->in_reach) {
            scene::SetValue(*setting, *baseline_,
                            scene::ValueOf(*setting, recall_->plan()->target));
        }
    }
    Done(step().shown + " confirmed" +
         (step().kind == Kind::kScene ? ": " + recall_->ResultText() : ""));
}

void CueShow::CueTask::Done(const std::string& what) {
    show_.Tell(CueLabel(cue_index_, cue_) + ", " + StepLabel(step_) + ": " + what);
    // What it set is the cue's own doing from here on.
    if (baseline_) {
        for (const Expected& one : expected_) scene::SetValue(*one.setting, *baseline_, one.value);
    }
    if (other_hands_) {
        StopForOtherHands(step_);
        return;
    }
    ++step_;
    phase_ = Phase::kBegin;
}

void CueShow::CueTask::End(ShowState::Stop stop, std::string reason, int stop_step) {
    stop_ = stop;
    failure_ = std::move(reason);
    stop_step_ = stop_step;
    phase_ = Phase::kEnded;
}

void CueShow::CueTask::StopAtStep(ShowState::Stop stop, const std::string& why) {
    End(stop, "stopped at " + CueLabel(cue_index_, cue_) + ", " + StepLabel(step_) + ": " + why,
        step_);
}

void CueShow::CueTask::StopForOtherHands(int after_step) {
    End(Stop::kOtherHands,
        "stopped at " + CueLabel(cue_index_, cue_) + " after " + StepLabel(after_step) + ": " +
            *other_hands_ + ", not by this cue",
        after_step + 1);
}

std::string CueShow::CueTask::NotConfirmed() const {
    return step().shown + " not confirmed: " +
           (seen_since_sent_ ? WhatShows(expected_, *last_read_) : "no read answered");
}

}  // namespace cue
