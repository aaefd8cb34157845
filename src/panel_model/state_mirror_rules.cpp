/*
 * Brings the panel in line with one state record, group by group: source rows, audio, transition,
 * FTB, PIP, still and rate. Lamps and key states change through PanelLamps and the PanelState it
 * holds, while pages, mixer controls and the blink go through the target. An audio type,
 * transition type or PIP state that matches no branch leaves its group as it was.
 */
#include "state_mirror_rules.h"

#include "key_images.h"

void MirrorSwitcherState(const devlink::SwitcherAllData& state, PanelLamps& lamps,
                         MirrorTarget& target) {
    PanelState& panel = lamps.state();
    // A reference, not a copy, so the later tests of lit see what the lamp calls before them have
    // changed.
    const LampState& lit = panel.m_lamp_state;

    if (state.pgmCh != lit.pgmLamp) lamps.SetPgmLamp(state.pgmCh);
    if (state.pvwCh != lit.pvwLamp) lamps.SetPvwLamp(state.pvwCh);

    if (state.AudioType == devlink::kAudioTypeAfv) {
        lamps.SetAudioLamp(AudioLamp::kAfv);
        target.EnableMixerControls(false);
    } else if (state.AudioType == devlink::kAudioTypeMix) {
        lamps.SetAudioLamp(AudioLamp::kMix);
        target.EnableMixerControls(true);
    }
    target.ShowChannel(1, state.AudioCh1);
    target.ShowVolume(1, state.AudioVol1);
    target.ShowVolume(2, state.AudioVol2);
    target.ShowChannel(2, state.AudioCh2);

    if (state.TransType == devlink::kTransTypeMix || state.TransType == devlink::kTransTypeFade) {
        lamps.SetTransLamp(state.TransType == devlink::kTransTypeMix ? 0 : 1);
        lamps.UnlightWipeKeys();
    } else if (state.TransType == devlink::kTransTypeWipe) {
        // A wipe type with no key in the table changes nothing: the previous wipe lamp and the MIX
        // and FADE keys stay as they are.
        if (const WipeKey* wipe = FindWipeKeyOfType(state.WipeType)) {
            lamps.SetWipeLamp(wipe->lamp);
            for (const int type_key : kTransitionTypeKeys) lamps.LightKey(type_key, false);
        }
    }

    if (state.FTB == 1) {
        lamps.LightKey(IDC_BTN_FTB, true);
        panel.ftbKey = KeyState::kOnByMirror;
        target.StartFtbBlink();
    } else {
        target.StopFtbBlink();
        lamps.LightKey(IDC_BTN_FTB, false);
    }

    if (state.PIP_State == 1) {
        lamps.LightKey(IDC_BTN_PIP, true);
        target.ShowPage(kPipPage);
        panel.pipKey = KeyState::kOnByMirror;
    } else if (state.PIP_State == 0) {
        lamps.LightKey(IDC_BTN_PIP, false);
    }

    devlink::TracePipPosition(state);

    if (state.StillState == 1) {
        lamps.LightKey(IDC_BTN_STILL, true);
        panel.stillKey = KeyState::kOnByMirror;
    } else {
        lamps.LightKey(IDC_BTN_STILL, false);
    }

    // The record counts rates from 0 and the lamps from 1, so Rate 2 lights lamp 3, and anything
    // above 2 is ignored. While an AUTO runs the rate lamp is left alone.
    if (lit.autoLamp != 1 && state.Rate <= 2) {
        lamps.SetRateLamp(static_cast<std::uint8_t>(state.Rate + 1));
    }
}
