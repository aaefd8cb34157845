/*
 * Turns lamp values into bitmaps on the panel's keys. A group setter darkens the key named by the
 * stored value, lights the key for the new one and then stores it, so the stored values must agree
 * with what the keys show. All drawing goes through LightKey, which hands the chosen bitmap to the
 * sink. A value that has no key leaves its group dark.
 */
#include "panel_lamps.h"

#include "key_images.h"
#include "link/trace.h"

namespace {

// Returns 0 for a mode without a key, which SetAudioLamp takes as nothing to draw.
int AudioModeKey(AudioLamp mode) {
    switch (mode) {
        case AudioLamp::kAfv:
            return IDC_BTN_AFV;
        case AudioLamp::kMix:
            return IDC_BTN_AUDIO_MIX;
        default:
            return 0;
    }
}

}  // namespace

void PanelLamps::LightKey(int controlId, bool lit) {
    const KeyImages* images = FindKeyImages(controlId);
    if (images == nullptr) return;
    // Green wins over red: AUTO has no green and lights red, while CUT has neither and stays unlit
    // even when lit is true.
    const int lit_image = images->green != 0 ? images->green : images->red;
    keys_.ShowKeyImage(controlId, lit && lit_image != 0 ? lit_image : images->unlit);
}

void PanelLamps::SetPgmLamp(std::uint8_t code) {
    LampState& lamps = state_.m_lamp_state;
    // Darkening comes first, so setting the same code again ends with the key lit.
    if (const SourceKey* lit = FindSourceKey(lamps.pgmLamp)) LightKey(lit->pgmId, false);
    if (const SourceKey* key = FindSourceKey(code)) LightKey(key->pgmId, true);
    lamps.pgmLamp = code;
}

void PanelLamps::SetPvwLamp(std::uint8_t code) {
    LampState& lamps = state_.m_lamp_state;
    if (const SourceKey* lit = FindSourceKey(lamps.pvwLamp)) LightKey(lit->pvwId, false);
    if (const SourceKey* key = FindSourceKey(code)) LightKey(key->pvwId, true);
    lamps.pvwLamp = code;
}

void PanelLamps::SetAutoLamp(std::uint8_t on) {
    LightKey(IDC_BTN_AUTO, on == 1);
    state_.m_lamp_state.autoLamp = on;
}

void PanelLamps::SwitchPvmPgm() {
    LampState& lamps = state_.m_lamp_state;
    // Both codes are copied first because SetPgmLamp overwrites one of them. Program 1 and preview
    // 2 become program 2 and preview 1.
    const std::uint8_t preview = lamps.pvwLamp;
    const std::uint8_t program = lamps.pgmLamp;
    devlink::Trace("SwitchPvmPgm  \n");
    if (preview == program) {
        // Both rows show the same source: redraw it on both.
        lamps.pgmLamp = 0;
        lamps.pvwLamp = 0;
    }
    // If both rows were at 3, the zeroing above makes both tests true; otherwise neither row would
    // be redrawn.
    if (lamps.pgmLamp != preview) SetPgmLamp(preview);
    if (lamps.pvwLamp != program) SetPvwLamp(program);
}

void PanelLamps::SetRateLamp(std::uint8_t rate) {
    LampState& lamps = state_.m_lamp_state;
    if (lamps.rateLamp == rate) return;
    if (lamps.rateLamp >= 1 && lamps.rateLamp <= 3) {
        LightKey(IDC_BTN_RATE1 + lamps.rateLamp - 1, false);
    }
    if (rate >= 1 && rate <= 3) LightKey(IDC_BTN_RATE1 + rate - 1, true);
    lamps.rateLamp = rate;
}

void PanelLamps::SetTransLamp(std::uint8_t type) {
    LampState& lamps = state_.m_lamp_state;
    if (lamps.transLamp < kTransitionTypeKeys.size()) {
        LightKey(kTransitionTypeKeys[lamps.transLamp], false);
    }
    if (type < kTransitionTypeKeys.size()) LightKey(kTransitionTypeKeys[type], true);
    lamps.transLamp = type;
}

void PanelLamps::SetWipeLamp(std::uint8_t k) {
    LampState& lamps = state_.m_lamp_state;
    // Values 4 and 5 name the MIX and FADE keys, which SetTransLamp also draws.
    if (lamps.wipeLamp < kTransitionGroupLamps) LightKey(TransitionGroupKey(lamps.wipeLamp), false);
    if (k < kTransitionGroupLamps) LightKey(TransitionGroupKey(k), true);
    lamps.wipeLamp = k;
}

void PanelLamps::SetEffectKey(KeyState& key, KeyState on, int controlId, KeyState s) {
    // kOnByMirror differs from the on value, so leaving it would not darken the key. The key
    // handlers change it to the on value first.
    if (key == on) LightKey(controlId, false);
    if (s == on) LightKey(controlId, true);
    key = s;
}

void PanelLamps::SetFtbKey(KeyState s) {
    SetEffectKey(state_.ftbKey, KeyState::kFtbOn, IDC_BTN_FTB, s);
}

void PanelLamps::SetPipKey(KeyState s) {
    SetEffectKey(state_.pipKey, KeyState::kPipOn, IDC_BTN_PIP, s);
}

void PanelLamps::SetStillKey(KeyState s) {
    SetEffectKey(state_.stillKey, KeyState::kStillOn, IDC_BTN_STILL, s);
}

void PanelLamps::SetAudioLamp(AudioLamp mode) {
    if (const int lit = AudioModeKey(state_.audioLamp)) LightKey(lit, false);
    if (const int key = AudioModeKey(mode)) LightKey(key, true);
    state_.audioLamp = mode;
}

void PanelLamps::UnlightWipeKeys() {
    // wipeLamp keeps its value; the next SetWipeLamp just darkens a dark key again.
    for (const WipeKey& key : kWipeKeys) LightKey(key.controlId, false);
}
