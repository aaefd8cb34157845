#include "switcher_follower.h"

#include <algorithm>

#include "link/trace.h"

SwitcherFollower::SwitcherFollower(session::SwitcherSession& session, FollowTarget& target)
    : session_(session), target_(target) {
    timer_.setInterval(kDefaultPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { FollowOnce(); });
    session_.AddObserver(*this);
}

SwitcherFollower::~SwitcherFollower() {
    session_.RemoveObserver(*this);
}

void SwitcherFollower::SetEnabled(bool enabled) {
    if (enabled) {
        timer_.start();
    } else {
        timer_.stop();
        if (silent_since_) NoteAnswer(true);
    }
}

void SwitcherFollower::SetPeriodMs(int period_ms) {
    timer_.setInterval(std::max(period_ms, kMinimumPeriodMs));
}

void SwitcherFollower::FollowOnce() {
    if (target_.FollowsPanel() && session_.has_switcher()) session_.AskRead();
}

void SwitcherFollower::OnRecordRead(const session::RecordRead& read) {
    if (!read.background) return;
    if (read.outcome == devlink::StateRead::kTaken) NoteAnswer(true);
    if (read.outcome == devlink::StateRead::kNoAnswer) NoteAnswer(false);
}

void SwitcherFollower::NoteAnswer(bool answered) {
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
