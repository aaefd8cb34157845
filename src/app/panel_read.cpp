#include "panel_read.h"

#include <QApplication>
#include <QSlider>
#include <algorithm>

bool QuietForRead(VA_ZERIDIVE_6284& panel, EventLoopSystem& system) {
    // An exchange is waiting (this turn came from inside its wait).
    if (system.input().holding()) return false;
    // A message box or another modal window is in front, or a list is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != panel.window()) return false;
    if (QApplication::activePopupWidget() != nullptr) return false;
    // An AUTO runs, or the operator holds a slider: a read would fight them.
    if (panel.IsTimerRunning(VA_ZERIDIVE_6284::kAutoTimer)) return false;
    const auto sliders = panel.findChildren<QSlider*>();
    return std::none_of(sliders.begin(), sliders.end(),
                        [](const QSlider* slider) { return slider->isSliderDown(); });
}

devlink::StateRead ReadIntoPanel(devlink::DeviceLink& link, EventLoopSystem& system,
                                 VA_ZERIDIVE_6284& panel) {
    const devlink::SwitcherAllData before = link.m_switcher_all_data;
    system.BeginAbandonable();
    const devlink::StateRead read = link.ReadStateUnless([&system] { return system.abandoned(); });
    system.EndAbandonable();
    if (read == devlink::StateRead::kTaken && link.m_switcher_all_data != before) {
        panel.ApplySwitcherState();
    }
    return read;
}
