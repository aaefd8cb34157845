// The program and preview rows, CUT and AUTO.
#include "key_images.h"
#include "link/trace.h"
#include "panel.h"

using devlink::Trace;

namespace {

constexpr std::uint8_t kAutoEnd = 100;
constexpr std::uint8_t kAutoStep = 2;
constexpr int kAutoPeriodMs = 5;

}  // namespace

// Both rows: the key's row lights the key's source and sends the row's
// command with it.
void VA_ZERIDIVE_6284::OnSourceKey(int controlId) {
    session::SwitcherSession* session = Session();
    if (session == nullptr) return;
    for (const SourceKey& key : kSourceKeys) {
        if (key.pgmId == controlId) {
            if (Lamps().pgmLamp != key.code) lamps_.SetPgmLamp(key.code);
            session->Send(devlink::OperatorRequestOf("pgm", {Lamps().pgmLamp}));
        } else if (key.pvwId == controlId) {
            if (Lamps().pvwLamp != key.code) lamps_.SetPvwLamp(key.code);
            session->Send(devlink::OperatorRequestOf("pvw", {Lamps().pvwLamp}));
        }
    }
}

void VA_ZERIDIVE_6284::OnBnClickedCut() {
    session::SwitcherSession* session = Session();
    if (session == nullptr) return;
    // The swap happens between the send's pause and the socket's close.
    session->Send(devlink::OperatorRequestOf("cut"), [this](int sent) {
        Trace("sendRet %d\n", sent);
        Trace("send cut\n");
        lamps_.SwitchPvmPgm();
    });
}

void VA_ZERIDIVE_6284::OnBnClickedAuto() {
    session::SwitcherSession* session = Session();
    if (session == nullptr) return;
    if (Lamps().autoLamp != 0) {
        Trace(" is auto now ,return \n");
        return;
    }
    session->Send(devlink::OperatorRequestOf("auto"));
    state_.c_nb_auto = 0;
    SetTimer(kAutoTimer, kAutoPeriodMs);
    Trace(" Auto \n");
    Trace("move over\n");
}

void VA_ZERIDIVE_6284::OnAutoTick() {
    state_.c_nb_auto =
        static_cast<std::uint8_t>(std::min<int>(state_.c_nb_auto + kAutoStep, kAutoEnd));
    Trace("m_p_glo_main_set_or_get_dlg->c_nb_auto = %d \n", state_.c_nb_auto);
    if (state_.c_nb_auto == kAutoEnd) {
        KillTimer(kAutoTimer);
        if (Lamps().autoLamp != 0) lamps_.SetAutoLamp(0);
        lamps_.SwitchPvmPgm();
    } else if (Lamps().autoLamp != 1) {
        lamps_.SetAutoLamp(1);
    }
}
