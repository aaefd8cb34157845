#include "switcher_follower.h"

#include <algorithm>

#include "link/trace.h"
#include "panel_read.h"

SwitcherFollower::SwitcherFollower(devlink::DeviceLink& link, EventLoopSystem& system,
                                   FollowTarget& target)
    : link_(link), system_(system), target_(target) {
    timer_.setInterval(kDefaultPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { FollowOnce(); });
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
    VA_ZERIDIVE_6284* panel = target_.FollowedPanel();
    if (panel == nullptr || link_.m_device_index < 0 || !QuietForRead(*panel, system_)) return;
    const devlink::StateRead read = ReadIntoPanel(link_, system_, *panel);
    if (read != devlink::StateRead::kAbandoned) NoteAnswer(read == devlink::StateRead::kTaken);
}

void SwitcherFollower::NoteAnswer(bool answered) {
    if (answered == !silent_since_.has_value()) return;
    if (answered) {
        silent_since_.reset();
        devlink::Trace("follow: the switcher answers again \n");
    } else {
        silent_since_ = system_.Now();
        devlink::Trace("follow: no answer since %02d:%02d:%02d \n", silent_since_->hour,
                       silent_since_->minute, silent_since_->second);
    }
    target_.ShowSilentSince(silent_since_);
}
