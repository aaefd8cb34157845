// Audio mode keys, the two channel selectors and the two volume sliders.
#include "coded_list.h"
#include "link/value_codes.h"
#include "panel.h"

void VA_ZERIDIVE_6284::EnableMixerControls(bool enable) {
    m_combo_ch1->setEnabled(enable);
    m_combo_ch2->setEnabled(enable);
    m_slider_vol2->setEnabled(enable);  // volume 1 stays usable in both modes
}

// AFV or audio MIX.
void VA_ZERIDIVE_6284::OnAudioModeKey(int controlId) {
    const bool mixer = controlId == IDC_BTN_AUDIO_MIX;
    Submit(devlink::OperatorRequestOf("audio",
                                      {mixer ? devlink::CMD_AUDIO_MIX : devlink::CMD_AUDIO_AFV}));
}

void VA_ZERIDIVE_6284::OnBnClickedChannelKey() {}

void VA_ZERIDIVE_6284::OnSelchangeChannel(int controlId) {
    const bool first = controlId == IDC_COMBO_CH1;
    const auto code = ChosenCode(first ? m_combo_ch1 : m_combo_ch2, devlink::kAudioSources);
    if (code) {
        Submit({first ? devlink::CMD_AUDIO_CH1 : devlink::CMD_AUDIO_CH2, *code});
    } else {
        HasSession();  // says so when there is no session
    }
}

// The label follows the slider; nothing is sent until the button is let go.
void VA_ZERIDIVE_6284::OnCustomdrawVolume(int controlId) {
    const bool first = controlId == IDC_SLIDER_VOL1;
    const int position = (first ? m_slider_vol1 : m_slider_vol2)->value();
    (first ? Lamps().vol1 : Lamps().vol2) = static_cast<std::uint16_t>(position);
    (first ? m_static_vol1_value : m_static_vol2_value).SetWindowText(QString::number(position));
}

void VA_ZERIDIVE_6284::OnVolumeReleased(int controlId) {
    const bool first = controlId == IDC_SLIDER_VOL1;
    const int position = (first ? m_slider_vol1 : m_slider_vol2)->value();
    Submit(devlink::OperatorRequestOf(
        "volume", {first ? 1u : 2u, static_cast<std::uint32_t>(position & 0xFF)}));
}

void VA_ZERIDIVE_6284::ShowVolumeLevel(int channel, std::uint8_t level) {
    volume_slider(channel)->setValue(level);
}

void VA_ZERIDIVE_6284::ShowChannel(int channel, std::uint8_t code) {
    // Only the text shown changes; the selected entry stays.
    if (const auto text = devlink::TextOf(devlink::kAudioSources, code)) {
        channel_list(channel)->setEditText(CodedText(*text));
    }
}

void VA_ZERIDIVE_6284::ShowVolume(int channel, std::uint8_t volume) {
    (channel == 1 ? m_static_vol1_value : m_static_vol2_value)
        .SetWindowText(QString::number(volume));
    volume_slider(channel)->setValue(volume);
}
