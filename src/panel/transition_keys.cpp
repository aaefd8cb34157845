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
    SendKey(devlink::OperatorRequestOf("rate", {rate}));
}

// MIX and FADE: the transition type lamp, with the wipe arrows dark.
void VA_ZERIDIVE_6284::OnTransitionTypeKey(int controlId) {
    session::SwitcherSession* session = Session();
    if (session == nullptr) return;
    const bool mix = controlId == IDC_BTN_TRANS_MIX;
    session->Send(devlink::OperatorRequestOf(
        "transition", {mix ? devlink::CMD_TRANS_MIX : devlink::CMD_TRANS_FADE}));
    lamps_.SetTransLamp(mix ? 0 : 1);
    lamps_.UnlightWipeKeys();
}

void VA_ZERIDIVE_6284::OnWipeKey(int controlId) {
    const WipeKey* key = FindWipeKey(controlId);
    if (key == nullptr) return;
    for (const int type_key : kTransitionTypeKeys) lamps_.LightKey(type_key, false);
    lamps_.SetWipeLamp(key->lamp);
    SendKey(devlink::OperatorRequestOf("wipe", {key->wipeType}));
}

void VA_ZERIDIVE_6284::OnBnClickedFtb() {
    if (state_.ftbKey == KeyState::kOnByMirror) state_.ftbKey = KeyState::kFtbOn;
    lamps_.SetFtbKey(state_.ftbKey == KeyState::kFtbOn ? KeyState::kOff : KeyState::kFtbOn);
    session::SwitcherSession* session = Session();
    if (session == nullptr) return;
    session->Send(devlink::OperatorRequestOf("ftb"));
    session->NoteFtbToggled();
    if (session->record().FTB == 1) {
        SetTimer(kFtbBlinkTimer, kFtbBlinkMs);
    } else {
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
    SetPip(state_.pipKey != KeyState::kPipOn);
}

// The PIP key's work for either state: show control asks for one, not a toggle.
void VA_ZERIDIVE_6284::SetPip(bool on) {
    lamps_.SetPipKey(on ? KeyState::kPipOn : KeyState::kOff);
    SendKey(devlink::OperatorRequestOf("pip", {on ? 1u : 0u}));
    ShowPage(on ? kPipPage : kPlaceholderPage);
}

void VA_ZERIDIVE_6284::OnBnClickedStill() {
    if (state_.stillKey == KeyState::kOnByMirror) state_.stillKey = KeyState::kStillOn;
    if (state_.stillKey == KeyState::kStillOn) {
        lamps_.LightKey(IDC_BTN_STILL, false);
        state_.stillKey = KeyState::kOff;
    } else {
        lamps_.SetStillKey(KeyState::kStillOn);
    }
    SendKey(devlink::OperatorRequestOf("still"));
}
