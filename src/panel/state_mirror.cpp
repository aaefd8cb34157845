// The switcher's state record shown on every lamp and control, and SYNCHORN.
#include "key_images.h"
#include "link/trace.h"
#include "link/value_codes.h"
#include "panel.h"

using devlink::Trace;

namespace {

// The transition group's lamp for a wipe direction as the record gives it.
std::optional<std::uint8_t> WipeLampOf(std::uint8_t wipeType) {
    switch (wipeType) {
        case 0:
            return 2;  // L
        case 2:
            return 0;  // U
        case 4:
            return 3;  // R
        case 6:
            return 1;  // D
        default:
            return std::nullopt;
    }
}

void ShowChannel(QComboBox* combo, std::uint8_t code) {
    // Only the text shown changes; the selected entry stays.
    if (const auto text = devlink::TextOf(devlink::kAudioSources, code)) {
        combo->setEditText(QString::fromUtf8(text->data(), static_cast<int>(text->size())));
    }
}

}  // namespace

void VA_ZERIDIVE_6284::ApplySwitcherState() {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    const devlink::SwitcherAllData& state = hub->m_switcher_all_data;
    LampState& lamps = hub->m_lamp_state;

    if (state.pgmCh != lamps.pgmLamp) SetPgmLamp(state.pgmCh);
    if (state.pvwCh != lamps.pvwLamp) SetPvwLamp(state.pvwCh);

    if (state.AudioType == 0) {
        SetAudioLamp(1);
        EnableMixerControls(false);
    } else if (state.AudioType == 1) {
        SetAudioLamp(2);
        EnableMixerControls(true);
    }
    ShowChannel(m_combo_ch1, state.AudioCh1);
    m_static_vol1_value.SetWindowText(QString::number(state.AudioVol1));
    m_slider_vol1->setValue(state.AudioVol1);
    m_static_vol2_value.SetWindowText(QString::number(state.AudioVol2));
    m_slider_vol2->setValue(state.AudioVol2);
    ShowChannel(m_combo_ch2, state.AudioCh2);

    if (state.TransType == 1 || state.TransType == 2) {
        SetTransLamp(state.TransType == 1 ? 0 : 1);
        UnlightWipeKeys();
    } else if (state.TransType == 4) {
        if (const auto lamp = WipeLampOf(state.WipeType)) {
            SetWipeLamp(*lamp);
            LightKey(IDC_BTN_TRANS_MIX, false);
            LightKey(IDC_BTN_FADE, false);
        }
    }

    if (state.FTB == 1) {
        LightKey(IDC_BTN_FTB, true);
        ftbKey = kOnByMirror;
        SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
    } else {
        KillTimer(kFtbBlinkTimer);
        LightKey(IDC_BTN_FTB, false);
    }

    if (state.PIP_State == 1) {
        LightKey(IDC_BTN_PIP, true);
        ShowPage(kPipPage);
        pipKey = kOnByMirror;
    } else if (state.PIP_State == 0) {
        LightKey(IDC_BTN_PIP, false);
    }

    hub->XPOS = devlink::PipPosition(state.PIP_Rect_X_H, state.PIP_Rect_X_L);
    Trace("XPOS = %d \n", hub->XPOS);
    hub->YPOS = devlink::PipPosition(state.PIP_Rect_Y_H, state.PIP_Rect_Y_L);
    Trace("YPOS = %d \n", hub->YPOS);

    if (state.StillState == 1) {
        LightKey(IDC_BTN_STILL, true);
        stillKey = kOnByMirror;
    } else {
        LightKey(IDC_BTN_STILL, false);
    }

    if (lamps.autoLamp != 1 && state.Rate <= 2)
        SetRateLamp(static_cast<std::uint8_t>(state.Rate + 1));
}

void VA_ZERIDIVE_6284::OnBnClickedSynchorn() {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    if (devlink::ReadSwitcherState(hub)) ApplySwitcherState();
    ShowPage(kPlaceholderPage);
    if (hub->m_switcher_all_data.PIP_State == 1) ShowPage(kPipPage);
}
