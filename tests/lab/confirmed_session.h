// A switcher session on the lab's first device with every take confirmed,
// as the following panel and vaz-ctl serve run it, and what it told.
#pragma once

#include <string>
#include <vector>

#include "lab_fixture.h"
#include "session/take_confirmation.h"
#include "session_test_access.h"

namespace lab {

class LabConfirmedSession : public LabTest {
  protected:
    LabConfirmedSession() {
        SelectDeviceAt(session::SessionTestAccess::Link(session_), 0, Ip(0));
        session_.ConfirmTakes(
            [this](const session::Unconfirmed& take) { reports_.push_back(take.text); });
    }
    // What the switcher holds, read until a reply comes through any loss.
    bool ReadUntilTaken() {
        for (int i = 0; i < 20; ++i) {
            if (session_.Read() == devlink::StateRead::kTaken) return true;
        }
        return false;
    }
    // Everything the session's queue holds, as the event loop runs it.
    void RunQueue() {
        for (int turn = 0; turn < 100 && session_.RunNext(); ++turn) {
        }
    }

    session::SwitcherSession session_{system_, windows_};
    std::vector<std::string> reports_;
};

}  // namespace lab
