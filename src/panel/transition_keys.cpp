// Transition type and wipe direction, rates, and the FTB, PIP and STILL keys.
// Each handler changes its lamp first and checks for the link only when it
// comes to send: without one, the lamp change stays and nothing is sent.
#include "key_images.h"
#include "link/trace.h"
#include "link/value_codes.h"
#include "panel.h"

void VA_ZERIDIVE_6284::OnRateKey(int controlId) {
    const auto rate = static_cast<std::uint8_t>(controlId - IDC_BTN_RATE1 + 1);
    if (Lamps().autoLamp != 1) lamps_.SetRateLamp(rate);
    if (devlink::DeviceLink* link = Link()) {
        link->SendCommand(devlink::CMD_RATE, static_cast<std::uint8_t>(rate - 1));
    }
}

// MIX and FADE: the transition type lamp, with the wipe arrows dark.
void VA_ZERIDIVE_6284::OnTransitionTypeKey(int controlId) {
    devlink::DeviceLink* link = Link();
    if (link == nullptr) return;
    const bool mix = controlId == IDC_BTN_TRANS_MIX;
    link->SendCommand(mix ? devlink::CMD_TRANS_MIX : devlink::CMD_TRANS_FADE);
    lamps_.SetTransLamp(mix ? 0 : 1);
    lamps_.UnlightWipeKeys();
}

void VA_ZERIDIVE_6284::OnWipeKey(int controlId) {
    const WipeKey* key = FindWipeKey(controlId);
    if (key == nullptr) return;
    for (const int type_key : kTransitionTypeKeys) lamps_.LightKey(type_key, false);
    lamps_.SetWipeLamp(key->lamp);
    if (devlink::DeviceLink* link = Link()) {
        link->SendCommand(devlink::CMD_TRANS_WIPE,
                          static_cast<std::uint8_t>(devlink::kWipePayloadBase + key->wipeType));
    }
}

void VA_ZERIDIVE_6284::OnBnClickedFtb() {
    if (state_.ftbKey == KeyState::kOnByMirror) state_.ftbKey = KeyState::kFtbOn;
    lamps_.SetFtbKey(state_.ftbKey == KeyState::kFtbOn ? KeyState::kOff : KeyState::kFtbOn);
    devlink::DeviceLink* link = Link();
    if (link == nullptr) return;
    link->SendCommand(devlink::CMD_FTB);
    std::uint8_t& ftb = link->m_switcher_all_data.FTB;
    if (ftb == 0) {
        ftb = 1;
        SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
    } else {
        ftb = 0;
        lamps_.LightKey(IDC_BTN_FTB, false);
        KillTimer(kFtbBlinkTimer);
    }
}

void VA_ZERIDIVE_6284::OnFtbBlinkTick() {
    lamps_.LightKey(IDC_BTN_FTB, ftbBlink != 0);
    ftbBlink = ~ftbBlink;
}

void VA_ZERIDIVE_6284::OnBnClickedPip() {
    if (state_.pipKey == KeyState::kOnByMirror) state_.pipKey = KeyState::kPipOn;
    const bool switching_off = state_.pipKey == KeyState::kPipOn;
    lamps_.SetPipKey(switching_off ? KeyState::kOff : KeyState::kPipOn);
    if (devlink::DeviceLink* link = Link()) {
        link->SendCommand(devlink::CMD_PIP, static_cast<std::uint8_t>(switching_off ? 0 : 1));
    }
    ShowPage(switching_off ? kPlaceholderPage : kPipPage);
}

void VA_ZERIDIVE_6284::OnBnClickedStill() {
    if (state_.stillKey == KeyState::kOnByMirror) state_.stillKey = KeyState::kStillOn;
    if (state_.stillKey == KeyState::kStillOn) {
        lamps_.LightKey(IDC_BTN_STILL, false);
        state_.stillKey = KeyState::kOff;
    } else {
        lamps_.SetStillKey(KeyState::kStillOn);
    }
    if (devlink::DeviceLink* link = Link()) link->SendCommand(devlink::CMD_STILL);
}
