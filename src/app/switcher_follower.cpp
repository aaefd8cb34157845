#include "switcher_follower.h"

#include <QApplication>
#include <QSlider>
#include <algorithm>

#include "link/trace.h"

SwitcherFollower::SwitcherFollower(devlink::DeviceLink& link, EventLoopSystem& system,
                                   PanelState& state, FollowTarget& target)
    : link_(link), system_(system), state_(state), target_(target) {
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

bool SwitcherFollower::MayRead(VA_ZERIDIVE_6284& panel) const {
    // An exchange is waiting (this turn came from inside its wait).
    if (system_.input().holding()) return false;
    // A message box or another modal window is in front, or a list is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != panel.window()) return false;
    if (QApplication::activePopupWidget() != nullptr) return false;
    // An AUTO runs, or the operator holds a slider: a read would fight them.
    if (state_.m_lamp_state.autoLamp != 0 || panel.IsTimerRunning(VA_ZERIDIVE_6284::kAutoTimer)) {
        return false;
    }
    const auto sliders = panel.findChildren<QSlider*>();
    return std::none_of(sliders.begin(), sliders.end(),
                        [](const QSlider* slider) { return slider->isSliderDown(); });
}

void SwitcherFollower::FollowOnce() {
    VA_ZERIDIVE_6284* panel = target_.FollowedPanel();
    if (panel == nullptr || link_.m_device_index < 0 || !MayRead(*panel)) return;
    const devlink::SwitcherAllData before = link_.m_switcher_all_data;
    system_.BeginAbandonable();
    const devlink::StateRead read = link_.ReadStateUnless([this] { return system_.abandoned(); });
    system_.EndAbandonable();
    if (read == devlink::StateRead::kAbandoned) return;
    NoteAnswer(read == devlink::StateRead::kTaken);
    if (read == devlink::StateRead::kTaken && link_.m_switcher_all_data != before) {
        panel->ApplySwitcherState();
    }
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
