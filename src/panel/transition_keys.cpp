// Transition type and wipe direction, rates, and the FTB, PIP and STILL keys.
#include "key_images.h"
#include "link/trace.h"
#include "link/value_codes.h"
#include "panel.h"

using devlink::Trace;

namespace {

constexpr std::uint8_t kFtbOn = 1;
constexpr std::uint8_t kPipOn = 2;
constexpr std::uint8_t kStillOn = 3;

// The keys of the transition group, by their wipeLamp number.
constexpr int kTransitionGroupKeys[] = {IDC_BTN_WIPE_U, IDC_BTN_WIPE_D,    IDC_BTN_WIPE_L,
                                        IDC_BTN_WIPE_R, IDC_BTN_TRANS_MIX, IDC_BTN_FADE};
constexpr int kTransitionTypeKeys[] = {IDC_BTN_TRANS_MIX, IDC_BTN_FADE};

// wipeLamp number and payload of each wipe key.
struct WipeKey {
    int controlId;
    std::uint8_t lamp;
    std::uint8_t wipeType;  // as the state record reports it
};
constexpr WipeKey kWipeKeys[] = {
    {IDC_BTN_WIPE_U, 0, 2},
    {IDC_BTN_WIPE_D, 1, 6},
    {IDC_BTN_WIPE_L, 2, 0},
    {IDC_BTN_WIPE_R, 3, 4},
};

}  // namespace

void VA_ZERIDIVE_6284::SetRateLamp(std::uint8_t rate) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (lamps.rateLamp == rate) return;
    if (lamps.rateLamp >= 1 && lamps.rateLamp <= 3) {
        LightKey(IDC_BTN_RATE1 + lamps.rateLamp - 1, false);
    }
    if (rate >= 1 && rate <= 3) LightKey(IDC_BTN_RATE1 + rate - 1, true);
    lamps.rateLamp = rate;
}

void VA_ZERIDIVE_6284::SetTransLamp(std::uint8_t type) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (lamps.transLamp < 2) LightKey(kTransitionTypeKeys[lamps.transLamp], false);
    if (type < 2) LightKey(kTransitionTypeKeys[type], true);
    lamps.transLamp = type;
}

void VA_ZERIDIVE_6284::SetWipeLamp(std::uint8_t k) {
    LampState& lamps = m_p_glo_main_set_or_get_dlg->m_lamp_state;
    if (lamps.wipeLamp < 6) LightKey(kTransitionGroupKeys[lamps.wipeLamp], false);
    if (k < 6) LightKey(kTransitionGroupKeys[k], true);
    lamps.wipeLamp = k;
}

void VA_ZERIDIVE_6284::SetFtbKey(std::uint8_t s) {
    if (ftbKey == kFtbOn) LightKey(IDC_BTN_FTB, false);
    if (s == kFtbOn) LightKey(IDC_BTN_FTB, true);
    ftbKey = s;
}

void VA_ZERIDIVE_6284::SetPipKey(std::uint8_t s) {
    if (pipKey == kPipOn) LightKey(IDC_BTN_PIP, false);
    if (s == kPipOn) LightKey(IDC_BTN_PIP, true);
    pipKey = s;
}

void VA_ZERIDIVE_6284::SetStillKey(std::uint8_t s) {
    if (stillKey == kStillOn) LightKey(IDC_BTN_STILL, false);
    if (s == kStillOn) LightKey(IDC_BTN_STILL, true);
    stillKey = s;
}

void VA_ZERIDIVE_6284::UnlightWipeKeys() {
    for (const WipeKey& key : kWipeKeys) LightKey(key.controlId, false);
}

void VA_ZERIDIVE_6284::OnRateKey(int controlId) {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    const auto rate = static_cast<std::uint8_t>(controlId - IDC_BTN_RATE1 + 1);
    if (hub->m_lamp_state.autoLamp != 1) SetRateLamp(rate);
    hub->SendCommand(devlink::CMD_RATE, static_cast<std::uint8_t>(rate - 1));
}

void VA_ZERIDIVE_6284::OnBnClickedTransMix() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    hub->SendCommand(devlink::CMD_TRANS_MIX);
    SetTransLamp(0);
    UnlightWipeKeys();
}

void VA_ZERIDIVE_6284::OnBnClickedFade() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    hub->SendCommand(devlink::CMD_TRANS_FADE);
    SetTransLamp(1);
    UnlightWipeKeys();
}

void VA_ZERIDIVE_6284::OnWipeKey(int controlId) {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    const WipeKey* key = nullptr;
    for (const WipeKey& candidate : kWipeKeys) {
        if (candidate.controlId == controlId) key = &candidate;
    }
    for (const int type_key : kTransitionTypeKeys) LightKey(type_key, false);
    SetWipeLamp(key->lamp);
    hub->SendCommand(devlink::CMD_TRANS_WIPE,
                     static_cast<std::uint8_t>(devlink::kWipePayloadBase + key->wipeType));
}

void VA_ZERIDIVE_6284::OnBnClickedFtb() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    if (ftbKey == kOnByMirror) ftbKey = kFtbOn;
    SetFtbKey(ftbKey == kFtbOn ? 0 : kFtbOn);
    hub->SendCommand(devlink::CMD_FTB);
    std::uint8_t& ftb = hub->m_switcher_all_data.FTB;
    if (ftb == 0) {
        ftb = 1;
        SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
    } else {
        ftb = 0;
        LightKey(IDC_BTN_FTB, false);
        KillTimer(kFtbBlinkTimer);
    }
}

void VA_ZERIDIVE_6284::OnFtbBlinkTick() {
    LightKey(IDC_BTN_FTB, ftbBlink != 0);
    ftbBlink = ~ftbBlink;
}

void VA_ZERIDIVE_6284::OnBnClickedPip() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    if (pipKey == kOnByMirror) pipKey = kPipOn;
    if (pipKey == kPipOn) {
        SetPipKey(0);
        hub->SendCommand(devlink::CMD_PIP, std::uint8_t{0});
        ShowPage(kPlaceholderPage);
    } else {
        SetPipKey(kPipOn);
        hub->SendCommand(devlink::CMD_PIP, std::uint8_t{1});
        ShowPage(kPipPage);
    }
}

void VA_ZERIDIVE_6284::OnBnClickedStill() {
    CVA_ZERIDIVEDlg* hub = MainWindowOrTrace();
    if (hub == nullptr) return;
    if (stillKey == kOnByMirror) stillKey = kStillOn;
    if (stillKey == kStillOn) {
        LightKey(IDC_BTN_STILL, false);
        stillKey = 0;
    } else {
        SetStillKey(kStillOn);
    }
    hub->SendCommand(devlink::CMD_STILL);
}
