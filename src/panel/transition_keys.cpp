// Transition type and wipe direction, rates, and the FTB, PIP and STILL keys.
#include "panel.h"
#include "panel_model/key_images.h"

void VA_ZERIDIVE_6284::OnRateKey(int controlId) {
    Submit(devlink::OperatorRequestOf("rate",
                                      {static_cast<std::uint32_t>(controlId - IDC_BTN_RATE1 + 1)}));
}

// MIX and FADE.
void VA_ZERIDIVE_6284::OnTransitionTypeKey(int controlId) {
    const bool mix = controlId == IDC_BTN_TRANS_MIX;
    Submit(devlink::OperatorRequestOf("transition",
                                      {mix ? devlink::CMD_TRANS_MIX : devlink::CMD_TRANS_FADE}));
}

void VA_ZERIDIVE_6284::OnWipeKey(int controlId) {
    if (const WipeKey* key = FindWipeKey(controlId)) {
        Submit(devlink::OperatorRequestOf("wipe", {key->wipeType}));
    }
}

void VA_ZERIDIVE_6284::OnBnClickedFtb() {
    Submit(devlink::OperatorRequestOf("ftb"));
}

// The key asks for the state PIP is not in.
void VA_ZERIDIVE_6284::OnBnClickedPip() {
    Submit(requests_.PipKeyRequest());
}

void VA_ZERIDIVE_6284::OnBnClickedStill() {
    Submit(devlink::OperatorRequestOf("still"));
}
