/*
 * Runs a recall as a small state machine that moves a step each Turn: first read, sending,
 * confirming, ended. The first read gives the plan, whose requests fill to_send_ and whose touched
 * settings fill pending_; Judge then empties pending_ as later reads show the target values.
 * Confirming can go back to sending with a new batch worked out from the latest read. End turns
 * whatever is left in pending_ into the outcome, and ResultText reads both.
 */
#include "scene_recall.h"

#include <algorithm>

#include "link/command_catalogue.h"

namespace scene {
namespace {

using devlink::StateRead;

// Settings are told apart by address, not by content, so the pointers in both lists must come from
// the same table of settings.
void AddOnce(std::vector<const SceneSetting*>& settings, const SceneSetting* setting) {
    if (std::find(settings.begin(), settings.end(), setting) == settings.end()) {
        settings.push_back(setting);
    }
}

// Through the host's sink: in the panel, a request lights its key's lamps
// whoever started the recall.
void Send(session::SwitcherSession& session, const SceneRequest& request) {
    // The catalogue entry is used directly, so a request's code must be one the catalogue holds.
    // Without a value, an acked command carries 0, while the other kind goes out with no argument
    // at all.
    if (devlink::FindCommand(request.code)->exchange == devlink::Exchange::kAcked) {
        session.SubmitAcked({request.code, request.value.value_or(0)});
        return;
    }
    devlink::OperatorRequest one{request.code, std::nullopt};
    if (request.value) one.argument = static_cast<std::uint8_t>(*request.value);
    session.Submit(one);
}

}  // namespace

SceneRecall::SceneRecall(Scene scene, RecallOptions options)
    : scene_(std::move(scene)), options_(options) {}

bool SceneRecall::Turn(session::SwitcherSession& session) {
    switch (phase_) {
        case Phase::kFirstRead:
            FirstRead(session);
            break;
        case Phase::kSending:
            SendNext(session);
            break;
        case Phase::kConfirming:
            Confirm(session);
            break;
        case Phase::kEnded:
            return false;
    }
    // The turn that ends the recall already returns false; a turn after that makes no exchange.
    return !ended();
}

std::optional<std::string> SceneRecall::failure() const {
    if (outcome_.failure.empty()) return std::nullopt;
    return outcome_.failure;
}

bool SceneRecall::TakeProgress() {
    if (plan_told_ || !plan_) return false;
    plan_told_ = true;
    return true;
}

void SceneRecall::FirstRead(session::SwitcherSession& session) {
    if (session.Read() != StateRead::kTaken) {
        if (++failed_reads_ >= kFirstReads) {
            outcome_.failure = "no state reply to " + std::to_string(kFirstReads) +
                               " reads: nothing sent, as nothing could be confirmed";
            phase_ = Phase::kEnded;
        }
        return;
    }
    failed_reads_ = 0;
    last_read_ = session.record();
    plan_ = PlanRecall(scene_, *last_read_, options_);
    // Settings in reach that already match count too: with 18 in reach and 3 to change, the total
    // is 18, and 15 are set from the start.
    counted_ = plan_->in_reach;
    for (const SceneSetting* setting : plan_->touched) {
        AddOnce(counted_, setting);
        pending_.push_back(setting);
    }
    to_send_.assign(plan_->requests.begin(), plan_->requests.end());
    // Nothing differs enough to need a request, so the recall ends on this read with sent_nothing
    // still true.
    if (to_send_.empty()) {
        End(last_read_);
    } else {
        phase_ = Phase::kSending;
    }
}

void SceneRecall::SendNext(session::SwitcherSession& session) {
    const SceneRequest request = to_send_.front();
    to_send_.pop_front();
    Send(session, request);
    outcome_.sent_nothing = false;
    // Starts again at each request, so kReadsForToggle counts only reads taken after the last one
    // went out.
    reads_since_send_ = 0;
    if (to_send_.empty()) phase_ = Phase::kConfirming;
}

void SceneRecall::Confirm(session::SwitcherSession& session) {
    if (session.Read() != StateRead::kTaken) {
        // Each taken read sets the count back to zero, so only silence without a break ends the
        // recall here. What is still pending is then reported against the last read that was
        // taken.
        if (++failed_reads_ >= kUnansweredReadsToGiveUp) End(last_read_);
        return;
    }
    failed_reads_ = 0;
    ++reads_since_send_;
    last_read_ = session.record();
    Judge(*last_read_);
    if (pending_.empty()) {
        End(last_read_);
        return;
    }
    // Limits the new batch to values still in pending_. It looks at the live list, so the touched
    // settings are added only after RequestsToward has returned.
    const auto sent_again = [this](const SceneSetting& setting) {
        return !setting.toggles && Waits(&setting);
    };
    const bool values_wait = std::any_of(pending_.begin(), pending_.end(),
                                         [](const SceneSetting* s) { return !s->toggles; });
    if (!values_wait) {
        // Only toggles wait: they are never sent twice, only read again.
        if (reads_since_send_ >= kReadsForToggle) End(last_read_);
        return;
    }
    // Counts batches, not settings: three rounds in all, however many values wait. A toggle still
    // waiting alongside them is reported at the same time.
    if (resends_ >= kSceneResends) {
        End(last_read_);
        return;
    }
    ++resends_;
    std::vector<const SceneSetting*> touched;
    const std::vector<SceneRequest> requests =
        RequestsToward(*last_read_, plan_->target, sent_again, &touched);
    // A request can touch more than the setting it was made for. Those settings wait for a read
    // again, even if an earlier one had shown them as saved, and they join the total.
    for (const SceneSetting* setting : touched) {
        AddOnce(counted_, setting);
        AddOnce(pending_, setting);
    }
    to_send_.assign(requests.begin(), requests.end());
    // With no request to make, the phase stays at confirming and the next turn reads again. The
    // round is still spent, so this cannot go on without end.
    if (!to_send_.empty()) phase_ = Phase::kSending;
}

void SceneRecall::Judge(const devlink::SwitcherAllData& record) {
    // A setting dropped here is not looked at again by later reads, unless a resend touches it and
    // puts it back.
    std::erase_if(pending_, [this, &record](const SceneSetting* setting) {
        return ValueOf(*setting, record) == ValueOf(*setting, plan_->target);
    });
}

bool SceneRecall::Waits(const SceneSetting* setting) const {
    return std::find(pending_.begin(), pending_.end(), setting) != pending_.end();
}

void SceneRecall::End(const std::optional<devlink::SwitcherAllData>& last_read) {
    phase_ = Phase::kEnded;
    // Each setting put in pending_ is also in counted_, so the difference is what was confirmed:
    // 18 counted with 2 pending gives 16 set.
    outcome_.total = static_cast<int>(counted_.size());
    outcome_.set = outcome_.total - static_cast<int>(pending_.size());
    for (const SceneSetting* waiting : pending_) {
        const SceneSetting& setting = *waiting;
        std::string line = std::string(setting.label) + " not confirmed: ";
        if (last_read) {
            line += "the switcher shows " + ShownValue(setting, ValueOf(setting, *last_read)) +
                    ", the scene " + ShownValue(setting, ValueOf(setting, plan_->target));
        } else {
            line += "no read answered";
        }
        outcome_.unconfirmed.push_back(std::move(line));
        outcome_.not_confirmed.push_back(waiting);
    }
}

std::string SceneRecall::ResultText() const {
    if (!outcome_.failure.empty()) return outcome_.failure;
    std::string text =
        std::to_string(outcome_.set) + " of " + std::to_string(outcome_.total) + " set";
    // End leaves pending_ as it was, so after the end it still names the settings that were not
    // confirmed.
    if (pending_.empty()) return text;
    text += "; not confirmed: ";
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::string(pending_[i]->label);
    }
    return text;
}

}  // namespace scene
