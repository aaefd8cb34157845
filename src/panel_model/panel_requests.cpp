/*
 * Carries out operator requests. Submit picks a handler by the request code; the handler updates
 * lamps and panel state and sends the request through the view. Without a session nothing is sent,
 * though some handlers still change the lamps. AUTO, the FTB blink and the function key flash go
 * on after the request: a timer calls their tick methods, which work on the shared panel state or
 * the blink value. Submit returns false for an unknown code or a refused argument.
 */
#include "panel_requests.h"

#include <algorithm>

#include "key_images.h"
#include "link/command_catalogue.h"
#include "link/trace.h"
#include "link/value_codes.h"

using devlink::OperatorRequest;
using devlink::Trace;

namespace {

// AUTO takes 50 ticks (100 / 2) and the function key flash 20 (40 / 2).
constexpr std::uint8_t kAutoEnd = 100;
constexpr std::uint8_t kAutoStep = 2;
constexpr std::uint8_t kFlashEnd = 40;
constexpr std::uint8_t kFlashStep = 2;
constexpr int kFunctionKeys = 8;

// A missing argument counts as 0, so a rate request without one selects the first rate.
std::uint8_t Argument(const OperatorRequest& request) {
    return request.argument.value_or(0);
}

}  // namespace

bool PanelRequests::Submit(const OperatorRequest& request) {
    using namespace devlink;
    switch (request.code) {
        case CMD_PGM:
        case CMD_PVW:
            // Checked before any lamp changes, as a code without a key could not be lit.
            if (FindSourceKey(Argument(request)) == nullptr) return false;
            Source(request);
            return true;
        case CMD_CUT:
            Cut(request);
            return true;
        case CMD_AUTO:
            Auto(request);
            return true;
        case CMD_TRANS_MIX:
        case CMD_TRANS_FADE:
            TransitionType(request);
            return true;
        case CMD_TRANS_WIPE:
            return Wipe(request);
        case CMD_RATE:
            return Rate(request);
        case CMD_FTB:
            Ftb(request);
            return true;
        case CMD_PIP:
            return Pip(request);
        case CMD_STILL:
            Still(request);
            return true;
        case CMD_AUDIO_AFV:
        case CMD_AUDIO_MIX:
            AudioMode(request);
            return true;
        case CMD_AUDIO_CH1:
        case CMD_AUDIO_CH2:
            // No lamp belongs to these two, and the request counts as handled even when there is
            // no session to send it.
            if (view_.HasSession()) view_.Send(request, {});
            return true;
        case CMD_AUDIO_VOL1:
        case CMD_AUDIO_VOL2:
            Volume(request);
            return true;
        case CMD_F2:
            // Takes the same path as the panel key, so the key flashes too; PressFunctionKey
            // builds the request that is sent.
            PressFunctionKey(2);
            return true;
        case CMD_F3:
            PressFunctionKey(3);
            return true;
        default:
            return false;
    }
}

void PanelRequests::SendKey(const OperatorRequest& request,
                            const std::function<void(int)>& before_close) {
    // Without a session before_close never runs, so a CUT then leaves the two rows as they are.
    if (view_.HasSession()) view_.Send(request, before_close);
}

// The key's row lights the key's source and sends the row's command with it.
void PanelRequests::Source(const OperatorRequest& request) {
    if (!view_.HasSession()) return;
    const std::uint8_t code = Argument(request);
    if (request.code == devlink::CMD_PGM) {
        // Only the redraw is skipped for a source that is already lit; the command is still sent.
        if (Lamps().pgmLamp != code) lamps_.SetPgmLamp(code);
    } else if (Lamps().pvwLamp != code) {
        lamps_.SetPvwLamp(code);
    }
    view_.Send(request, {});
}

void PanelRequests::Cut(const OperatorRequest& request) {
    // The swap happens between the send's pause and the socket's close.
    SendKey(request, [this](int sent) {
        Trace("sendRet %d\n", sent);
        Trace("send cut\n");
        lamps_.SwitchPvmPgm();
    });
}

void PanelRequests::Auto(const OperatorRequest& request) {
    if (!view_.HasSession()) return;
    if (Lamps().autoLamp != 0) {
        Trace(" is auto now ,return \n");
        return;
    }
    view_.Send(request, {});
    // Counting starts over here, and the first tick lights the lamp.
    state_.c_nb_auto = 0;
    view_.StartTimer(PanelTimer::kAuto, kAutoPeriodMs);
    Trace(" Auto \n");
    Trace("move over\n");
}

void PanelRequests::OnAutoTick() {
    // The count is capped at kAutoEnd, so the equality test below is sure to match. Ticks 1 to 49
    // keep the lamp lit; tick 50 stops the timer, darkens the lamp and swaps the rows.
    state_.c_nb_auto =
        static_cast<std::uint8_t>(std::min<int>(state_.c_nb_auto + kAutoStep, kAutoEnd));
    Trace("m_p_glo_main_set_or_get_dlg->c_nb_auto = %d \n", state_.c_nb_auto);
    if (state_.c_nb_auto == kAutoEnd) {
        view_.StopTimer(PanelTimer::kAuto);
        if (Lamps().autoLamp != 0) lamps_.SetAutoLamp(0);
        lamps_.SwitchPvmPgm();
    } else if (Lamps().autoLamp != 1) {
        lamps_.SetAutoLamp(1);
    }
}

// MIX and FADE: the transition type lamp, with the wipe arrows dark.
void PanelRequests::TransitionType(const OperatorRequest& request) {
    if (!view_.HasSession()) return;
    view_.Send(request, {});
    lamps_.SetTransLamp(request.code == devlink::CMD_TRANS_MIX ? 0 : 1);
    // SetTransLamp touches only MIX and FADE, so the arrows are darkened separately.
    lamps_.UnlightWipeKeys();
}

bool PanelRequests::Wipe(const OperatorRequest& request) {
    // Takes the base off again to get the direction code: the base plus kWipeDirections[1].code
    // finds the U key.
    const WipeKey* key =
        FindWipeKeyOfType(static_cast<std::uint8_t>(Argument(request) - devlink::kWipePayloadBase));
    if (key == nullptr) return false;
    for (const int type_key : kTransitionTypeKeys) lamps_.LightKey(type_key, false);
    lamps_.SetWipeLamp(key->lamp);
    SendKey(request);
    return true;
}

// The rate lamp stays while an AUTO runs; the rate is sent either way.
bool PanelRequests::Rate(const OperatorRequest& request) {
    constexpr std::uint8_t kRates = 3;
    if (Argument(request) >= kRates) return false;
    // The argument counts from 0 and the lamp from 1, so argument 2 lights rate lamp 3.
    if (Lamps().autoLamp != 1) lamps_.SetRateLamp(static_cast<std::uint8_t>(Argument(request) + 1));
    SendKey(request);
    return true;
}

void PanelRequests::Ftb(const OperatorRequest& request) {
    // A state set by the mirror counts as on, so this press turns it off. The key state changes
    // even without a session.
    if (state_.ftbKey == KeyState::kOnByMirror) state_.ftbKey = KeyState::kFtbOn;
    lamps_.SetFtbKey(state_.ftbKey == KeyState::kFtbOn ? KeyState::kOff : KeyState::kFtbOn);
    if (!view_.HasSession()) return;
    // Sent before Expected is asked, so that the answer includes this FTB.
    view_.Send(request, {});
    // Black or back, as our FTBs since the last read leave the switcher.
    if (view_.Expected().FTB == 1) {
        view_.StartTimer(PanelTimer::kFtbBlink, kFtbBlinkMs);
    } else {
        // The last blink tick may have left the key lit.
        lamps_.LightKey(IDC_BTN_FTB, false);
        view_.StopTimer(PanelTimer::kFtbBlink);
    }
}

void PanelRequests::OnFtbBlinkTick() {
    lamps_.LightKey(IDC_BTN_FTB, ftb_blink_ != 0);
    // Starting from 0, the complement gives all ones and then 0 again, so the key is dark and lit
    // on alternate ticks.
    ftb_blink_ = ~ftb_blink_;
}

// Only builds the request, with 1 for on and 0 for off. The lamp and the page change when Pip
// handles it, but a mirrored on state is already rewritten here.
OperatorRequest PanelRequests::PipKeyRequest() {
    if (state_.pipKey == KeyState::kOnByMirror) state_.pipKey = KeyState::kPipOn;
    return devlink::OperatorRequestOf("pip", {state_.pipKey != KeyState::kPipOn ? 1u : 0u});
}

// Either state: show control asks for one, the key for the other one.
bool PanelRequests::Pip(const OperatorRequest& request) {
    if (Argument(request) > 1) return false;
    const bool on = Argument(request) == 1;
    lamps_.SetPipKey(on ? KeyState::kPipOn : KeyState::kOff);
    SendKey(request);
    // The page follows the requested state even when there is no session.
    view_.ShowPage(on ? kPipPage : kPlaceholderPage);
    return true;
}

void PanelRequests::Still(const OperatorRequest& request) {
    // Treated as a normal on state, so pressing STILL after the mirror found it on turns it off.
    if (state_.stillKey == KeyState::kOnByMirror) state_.stillKey = KeyState::kStillOn;
    if (state_.stillKey == KeyState::kStillOn) {
        lamps_.LightKey(IDC_BTN_STILL, false);
        state_.stillKey = KeyState::kOff;
    } else {
        lamps_.SetStillKey(KeyState::kStillOn);
    }
    SendKey(request);
}

// AFV or audio MIX: the lamp and the mixer's controls first, then the frame.
void PanelRequests::AudioMode(const OperatorRequest& request) {
    const bool mixer = request.code == devlink::CMD_AUDIO_MIX;
    lamps_.SetAudioLamp(mixer ? AudioLamp::kMix : AudioLamp::kAfv);
    view_.EnableMixerControls(mixer);
    SendKey(request);
}

// As the operator drags the slider there and lets it go.
void PanelRequests::Volume(const OperatorRequest& request) {
    const bool first = request.code == devlink::CMD_AUDIO_VOL1;
    const std::uint8_t level = Argument(request);
    // The level is shown and stored with or without a session.
    view_.ShowVolumeLevel(first ? 1 : 2, level);
    (first ? Lamps().vol1 : Lamps().vol2) = level;
    if (!first) Trace(" %d  esc  \n", level);
    SendKey(request);
}

// Key 1 opens a page, keys 2 and 3 send a command, and the others just flash. A press during a
// flash restarts the count for the new key.
void PanelRequests::PressFunctionKey(int key) {
    state_.c_nb_fkey = 0;
    state_.c_fkey_lit = static_cast<std::uint8_t>(key);
    if (key == 1) view_.ShowPage(kResolutionPage);
    if (key == 2) SendKey(devlink::OperatorRequestOf("f2"));
    view_.StartTimer(PanelTimer::kFunctionFlash, kFunctionFlashMs);
    if (key == 3) SendKey(devlink::OperatorRequestOf("f3"));
}

void PanelRequests::OnFunctionFlashTick() {
    state_.c_nb_fkey =
        static_cast<std::uint8_t>(std::min<int>(state_.c_nb_fkey + kFlashStep, kFlashEnd));
    if (state_.c_nb_fkey == kFlashEnd) {
        view_.StopTimer(PanelTimer::kFunctionFlash);
        // All eight are darkened, because a second press during the flash leaves the earlier key
        // lit until now.
        for (int id = IDC_BTN_F1; id <= IDC_BTN_F8; ++id) lamps_.LightKey(id, false);
    } else if (state_.c_fkey_lit >= 1 && state_.c_fkey_lit <= kFunctionKeys) {
        // The stored key number counts from 1, so 3 lights IDC_BTN_F1 + 2.
        lamps_.LightKey(IDC_BTN_F1 + state_.c_fkey_lit - 1, true);
    }
}
