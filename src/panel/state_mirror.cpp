// The state mirror on the panel's controls, the FTB blink it starts and
// stops, and SYNCHORN.
#include "panel.h"
#include "panel_model/state_mirror_rules.h"

void VA_ZERIDIVE_6284::ApplySwitcherState() {
    // A panel without a session mirrors an all-zero record.
    const devlink::SwitcherAllData no_record;
    MirrorSwitcherState(session_ ? session_->record() : no_record, lamps_, *this);
}

void VA_ZERIDIVE_6284::StartFtbBlink() {
    SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
}

void VA_ZERIDIVE_6284::StopFtbBlink() {
    KillTimer(kFtbBlinkTimer);
}

void VA_ZERIDIVE_6284::OnBnClickedSynchorn() {
    if (session::ReadSwitcherState(session_) != devlink::StateRead::kNoLink) ApplySwitcherState();
    ShowPage(kPlaceholderPage);
    if (session_ != nullptr && session_->record().PIP_State == 1) ShowPage(kPipPage);
}
