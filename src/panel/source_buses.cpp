// The program and preview rows, CUT and AUTO.
#include "key_images.h"
#include "link/trace.h"
#include "panel.h"

using devlink::Trace;

namespace {

std::uint8_t SourceOfKey(int controlId) {
    for (const SourceKey& key : kSourceKeys) {
        if (key.pgmId == controlId || key.pvwId == controlId) return key.code;
    }
    return 0;
}

constexpr std::uint8_t kAutoEnd = 100;
constexpr std::uint8_t kAutoStep = 2;
constexpr int kAutoPeriodMs = 5;

}  // namespace

void VA_ZERIDIVE_6284::SetPgmLamp(std::uint8_t code) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (const SourceKey* lit = FindSourceKey(lamps.pgmLamp)) LightKey(lit->pgmId, false);
    if (const SourceKey* key = FindSourceKey(code)) LightKey(key->pgmId, true);
    lamps.pgmLamp = code;
}

void VA_ZERIDIVE_6284::SetPvwLamp(std::uint8_t code) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (const SourceKey* lit = FindSourceKey(lamps.pvwLamp)) LightKey(lit->pvwId, false);
    if (const SourceKey* key = FindSourceKey(code)) LightKey(key->pvwId, true);
    lamps.pvwLamp = code;
}

void VA_ZERIDIVE_6284::SetAutoLamp(std::uint8_t on) {
    LightKey(IDC_BTN_AUTO, on == 1);
    m_p_glo_main_set_or_get_dlg->m_lamp_state.autoLamp = on;
}

void VA_ZERIDIVE_6284::SwitchPvmPgm() {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    const std::uint8_t preview = lamps.pvwLamp;
    const std::uint8_t program = lamps.pgmLamp;
    Trace("SwitchPvmPgm  \n");
    if (preview == program) {
        // Both rows show the same source: redraw it on both.
        lamps.pgmLamp = 0;
        lamps.pvwLamp = 0;
    }
    if (lamps.pgmLamp != preview) SetPgmLamp(preview);
    if (lamps.pvwLamp != program) SetPvwLamp(program);
}

void VA_ZERIDIVE_6284::OnPgmKey(int controlId) {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    const std::uint8_t source = SourceOfKey(controlId);
    if (hub->m_lamp_state.pgmLamp != source) SetPgmLamp(source);
    hub->SendCommand(devlink::CMD_PGM, hub->m_lamp_state.pgmLamp);
}

void VA_ZERIDIVE_6284::OnPvwKey(int controlId) {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    const std::uint8_t source = SourceOfKey(controlId);
    if (hub->m_lamp_state.pvwLamp != source) SetPvwLamp(source);
    hub->SendCommand(devlink::CMD_PVW, hub->m_lamp_state.pvwLamp);
}

void VA_ZERIDIVE_6284::OnBnClickedCut() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    // The swap happens between the send's pause and the socket's close.
    hub->SendCommand(devlink::BuildRequest(hub->SelectedDevice(), devlink::CMD_CUT),
                     [this](int sent) {
                         Trace("sendRet %d\n", sent);
                         Trace("send cut\n");
                         SwitchPvmPgm();
                     });
}

void VA_ZERIDIVE_6284::OnBnClickedAuto() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    if (hub->m_lamp_state.autoLamp != 0) {
        Trace(" is auto now ,return \n");
        return;
    }
    hub->SendCommand(devlink::CMD_AUTO);
    hub->c_nb_auto = 0;
    SetTimer(kAutoTimer, kAutoPeriodMs);
    Trace(" Auto \n");
    Trace("move over\n");
}

void VA_ZERIDIVE_6284::OnAutoTick() {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    hub->c_nb_auto = static_cast<std::uint8_t>(std::min<int>(hub->c_nb_auto + kAutoStep, kAutoEnd));
    Trace("m_p_glo_main_set_or_get_dlg->c_nb_auto = %d \n", hub->c_nb_auto);
    if (hub->c_nb_auto == kAutoEnd) {
        KillTimer(kAutoTimer);
        if (hub->m_lamp_state.autoLamp != 0) SetAutoLamp(0);
        SwitchPvmPgm();
    } else if (hub->m_lamp_state.autoLamp != 1) {
        SetAutoLamp(1);
    }
}
