// The panel as its requests see it: the session they are sent with, the
// record as our requests leave it, the panel's timers; and the one place
// that says whether now suits an exchange the operator did not ask for.
#include <QApplication>

#include "held_controls.h"
#include "panel.h"

void VA_ZERIDIVE_6284::Send(const devlink::OperatorRequest& request,
                            const std::function<void(int)>& before_close) {
    if (session_ != nullptr) session_->Send(request, before_close);
}

devlink::SwitcherAllData VA_ZERIDIVE_6284::Expected() {
    return session_ != nullptr ? session_->expected_record() : devlink::SwitcherAllData{};
}

void VA_ZERIDIVE_6284::StartTimer(PanelTimer timer, int period_ms) {
    SetTimer(static_cast<int>(timer), period_ms);
}

void VA_ZERIDIVE_6284::StopTimer(PanelTimer timer) {
    KillTimer(static_cast<int>(timer));
}

session::Calm VA_ZERIDIVE_6284::CalmForExchanges() const {
    // A message box or another modal window is in front, or a list or menu
    // is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window()) return session::Calm::kBusy;
    if (QApplication::activePopupWidget() != nullptr) return session::Calm::kBusy;
    // An AUTO runs, or the operator holds a slider: a read would fight them.
    if (IsTimerRunning(kAutoTimer)) return session::Calm::kCommandsOnly;
    if (vaz::ui::AnySliderHeld()) return session::Calm::kCommandsOnly;
    return session::Calm::kQuiet;
}
