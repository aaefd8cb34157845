// Audio mode keys, the two channel selectors and the two volume sliders.
#include "link/trace.h"
#include "link/value_codes.h"
#include "panel.h"

using devlink::Trace;

namespace {

constexpr std::uint8_t kAfvLamp = 1;
constexpr std::uint8_t kMixLamp = 2;

int AudioModeKey(std::uint8_t mode) {
    return mode == kAfvLamp ? IDC_BTN_AFV : mode == kMixLamp ? IDC_BTN_AUDIO_MIX : 0;
}

}  // namespace

void VA_ZERIDIVE_6284::SetAudioLamp(std::uint8_t mode) {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    if (const int lit = AudioModeKey(hub->audioLamp)) LightKey(lit, false);
    if (const int key = AudioModeKey(mode)) LightKey(key, true);
    hub->audioLamp = mode;
}

void VA_ZERIDIVE_6284::EnableMixerControls(bool enable) {
    m_combo_ch1->setEnabled(enable);
    m_combo_ch2->setEnabled(enable);
    m_slider_vol2->setEnabled(enable);  // volume 1 stays usable in both modes
}

void VA_ZERIDIVE_6284::OnBnClickedAfv() {
    SetAudioLamp(kAfvLamp);
    EnableMixerControls(false);
    if (CVA_ZERIDIVEDlg* hub = MainWindowOrTrace()) hub->SendCommand(devlink::CMD_AUDIO_AFV);
}

void VA_ZERIDIVE_6284::OnBnClickedAudioMix() {
    SetAudioLamp(kMixLamp);
    EnableMixerControls(true);
    if (CVA_ZERIDIVEDlg* hub = MainWindowOrTrace()) hub->SendCommand(devlink::CMD_AUDIO_MIX);
}

void VA_ZERIDIVE_6284::OnBnClickedChannelKey() {}

void VA_ZERIDIVE_6284::OnSelchangeCh1() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    const int index = m_combo_ch1->currentIndex();
    if (hub == nullptr || index < 0 || index >= static_cast<int>(devlink::kAudioSources.size())) {
        return;
    }
    hub->SendCommand(devlink::CMD_AUDIO_CH1,
                     devlink::kAudioSources[static_cast<std::size_t>(index)].code);
}

void VA_ZERIDIVE_6284::OnSelchangeCh2() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    const int index = m_combo_ch2->currentIndex();
    if (hub == nullptr || index < 0 || index >= static_cast<int>(devlink::kAudioSources.size())) {
        return;
    }
    hub->SendCommand(devlink::CMD_AUDIO_CH2,
                     devlink::kAudioSources[static_cast<std::size_t>(index)].code);
}

void VA_ZERIDIVE_6284::OnCustomdrawVol1() {
    const int position = m_slider_vol1->value();
    m_p_glo_main_set_or_get_dlg->m_lamp_state.vol1 = static_cast<std::uint16_t>(position);
    m_static_vol1_value.SetWindowText(QString::number(position));
}

void VA_ZERIDIVE_6284::OnCustomdrawVol2() {
    const int position = m_slider_vol2->value();
    m_p_glo_main_set_or_get_dlg->m_lamp_state.vol2 = static_cast<std::uint16_t>(position);
    m_static_vol2_value.SetWindowText(QString::number(position));
}

void VA_ZERIDIVE_6284::OnVolumeReleased(int controlId) {
    CVA_ZERIDIVEDlg* hub = m_p_glo_main_set_or_get_dlg;
    const bool first = controlId == IDC_SLIDER_VOL1;
    const int position = (first ? m_slider_vol1 : m_slider_vol2)->value();
    (first ? hub->m_lamp_state.vol1 : hub->m_lamp_state.vol2) =
        static_cast<std::uint16_t>(position);
    if (!first) Trace(" %d  esc  \n", position);
    hub->SendCommand(first ? devlink::CMD_AUDIO_VOL1 : devlink::CMD_AUDIO_VOL2,
                     static_cast<std::uint8_t>(position & 0xFF));
}
