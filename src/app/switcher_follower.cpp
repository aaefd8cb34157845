/*
 * Turns the on switch and the period into one Follow call, where 0 means off, and turns the
 * outcomes of background reads into one answering-or-silent state that the target hears of only
 * when it flips.
 */
#include "switcher_follower.h"

#include <algorithm>

#include "link/trace.h"

SwitcherFollower::SwitcherFollower(session::SwitcherSession& session, FollowTarget& target)
    : session_(session), target_(target) {
    session_.AddObserver(*this);
}

SwitcherFollower::~SwitcherFollower() {
    session_.Follow(this, 0);
    session_.RemoveObserver(*this);
}

void SwitcherFollower::SetEnabled(bool enabled) {
    enabled_ = enabled;
    AskSession();
    // A silence on show is ended here as if an answer had come.
    if (!enabled && silent_since_) NoteAnswer(true);
}

void SwitcherFollower::SetPeriodMs(int period_ms) {
    period_ms_ = std::max(period_ms, kMinimumPeriodMs);
    AskSession();
}

void SwitcherFollower::AskSession() {
    session_.Follow(this, enabled_ ? static_cast<std::uint32_t>(period_ms_) : 0);
}

void SwitcherFollower::OnRecordRead(const session::RecordRead& read) {
    if (!read.background) return;
    if (read.outcome == devlink::StateRead::kTaken) NoteAnswer(true);
    // Other outcomes leave the silence as it stands.
    if (read.outcome == devlink::StateRead::kNoAnswer) NoteAnswer(false);
}

void SwitcherFollower::NoteAnswer(bool answered) {
    // An unset silent_since_ means answering; a repeated outcome stops here, so the time shown
    // stays that of the first unanswered read.
    if (answered == !silent_since_.has_value()) return;
    if (answered) {
        silent_since_.reset();
        devlink::Trace("follow: the switcher answers again \n");
    } else {
        silent_since_ = session_.system().Now();
        devlink::Trace("follow: no answer since %02d:%02d:%02d \n", silent_since_->hour,
                       silent_since_->minute, silent_since_->second);
    }
    target_.ShowSilentSince(silent_since_);
}
