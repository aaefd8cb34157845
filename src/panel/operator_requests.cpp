// Requests that reach the panel from elsewhere (show control) are carried
// out by the key that makes them, so lamps, frames and trace lines are the
// click's; and the one place that says whether now suits an exchange the
// operator did not ask for.
#include <QAbstractButton>
#include <QApplication>

#include "key_images.h"
#include "link/command_catalogue.h"
#include "link/value_codes.h"
#include "panel.h"

namespace {

// The key that makes a request, or 0 when none does: a source key for its
// source, a wipe key for its direction, a rate key for its rate.
int KeyOf(const devlink::OperatorRequest& request) {
    using namespace devlink;
    const std::uint8_t argument = request.argument.value_or(0);
    switch (request.code) {
        case CMD_PGM:
        case CMD_PVW:
            if (const SourceKey* key = FindSourceKey(argument)) {
                return request.code == CMD_PGM ? key->pgmId : key->pvwId;
            }
            return 0;
        case CMD_CUT:
            return IDC_BTN_CUT;
        case CMD_AUTO:
            return IDC_BTN_AUTO;
        case CMD_FTB:
            return IDC_BTN_FTB;
        case CMD_STILL:
            return IDC_BTN_STILL;
        case CMD_TRANS_MIX:
            return IDC_BTN_TRANS_MIX;
        case CMD_TRANS_FADE:
            return IDC_BTN_FADE;
        case CMD_TRANS_WIPE:
            if (const WipeKey* key =
                    FindWipeKeyOfType(static_cast<std::uint8_t>(argument - kWipePayloadBase))) {
                return key->controlId;
            }
            return 0;
        case CMD_RATE:
            return argument <= 2 ? IDC_BTN_RATE1 + argument : 0;
        case CMD_AUDIO_AFV:
            return IDC_BTN_AFV;
        case CMD_AUDIO_MIX:
            return IDC_BTN_AUDIO_MIX;
        case CMD_F2:
            return IDC_BTN_F1 + 1;
        case CMD_F3:
            return IDC_BTN_F1 + 2;
        default:
            return 0;
    }
}

}  // namespace

void VA_ZERIDIVE_6284::SendKey(const devlink::OperatorRequest& request) {
    if (session::SwitcherSession* session = Session()) session->Send(request);
}

bool VA_ZERIDIVE_6284::PerformRequest(const devlink::OperatorRequest& request) {
    if (const int key = KeyOf(request)) {
        GetDlgItemAs<QAbstractButton>(key)->click();
        return true;
    }
    const std::uint8_t argument = request.argument.value_or(0);
    switch (request.code) {
        case devlink::CMD_PIP:
            if (argument > 1) return false;
            SetPip(argument == 1);
            return true;
        case devlink::CMD_AUDIO_VOL1:
        case devlink::CMD_AUDIO_VOL2: {
            // As the operator drags the slider there and lets it go.
            const bool first = request.code == devlink::CMD_AUDIO_VOL1;
            (first ? m_slider_vol1 : m_slider_vol2)->setValue(argument);
            OnVolumeReleased(first ? IDC_SLIDER_VOL1 : IDC_SLIDER_VOL2);
            return true;
        }
        default:
            return false;
    }
}

session::Calm VA_ZERIDIVE_6284::CalmForExchanges() const {
    // A message box or another modal window is in front, or a list or menu
    // is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window()) return session::Calm::kBusy;
    if (QApplication::activePopupWidget() != nullptr) return session::Calm::kBusy;
    // An AUTO runs, or the operator holds a slider: a read would fight them.
    if (IsTimerRunning(kAutoTimer)) return session::Calm::kCommandsOnly;
    const auto sliders = findChildren<QSlider*>();
    for (const QSlider* slider : sliders) {
        if (slider->isSliderDown()) return session::Calm::kCommandsOnly;
    }
    return session::Calm::kQuiet;
}
