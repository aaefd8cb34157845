// The state mirror on the panel's controls, the FTB blink it starts and
// stops, and SYNCHORN.
#include "panel.h"
#include "state_mirror_rules.h"

void VA_ZERIDIVE_6284::ApplySwitcherState() {
    // A panel without a link mirrors an all-zero record.
    devlink::LinkState no_link;
    MirrorSwitcherState(link_ ? *link_ : no_link, lamps_, *this);
}

void VA_ZERIDIVE_6284::StartFtbBlink() {
    SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
}

void VA_ZERIDIVE_6284::StopFtbBlink() {
    KillTimer(kFtbBlinkTimer);
}

void VA_ZERIDIVE_6284::OnBnClickedSynchorn() {
    if (devlink::ReadSwitcherState(link_) != devlink::StateRead::kNoLink) ApplySwitcherState();
    ShowPage(kPlaceholderPage);
    if (link_ != nullptr && link_->m_switcher_all_data.PIP_State == 1) ShowPage(kPipPage);
}
