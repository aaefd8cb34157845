// A seeded run of mixed operator takes, PGM n, PVW n and CUT in random
// order, as the lossy-network test and the take benchmark send them, and
// what each should leave on the switcher.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include "link/command_catalogue.h"
#include "session/switcher_session.h"

namespace session {

class MixedTakes {
  public:
    // Starts from what the switcher holds.
    MixedTakes(std::uint8_t program, std::uint8_t preview) : program_(program), preview_(preview) {}

    // Sends the next take and notes what it should make.
    void SendNext(SwitcherSession& session) {
        const int what = kind_(random_);
        const auto input = static_cast<std::uint8_t>(source_(random_));
        if (what == 0) {
            session.Send({devlink::CMD_PGM, input});
            program_ = input;
        } else if (what == 1) {
            session.Send({devlink::CMD_PVW, input});
            preview_ = input;
        } else {
            session.Send({devlink::CMD_CUT, std::nullopt});
            std::swap(program_, preview_);
        }
    }

    bool Holds(std::uint8_t program, std::uint8_t preview) const {
        return program == program_ && preview == preview_;
    }
    // After a miss, the next takes start from what the switcher holds.
    void StartFrom(std::uint8_t program, std::uint8_t preview) {
        program_ = program;
        preview_ = preview;
    }
    std::uint8_t program() const { return program_; }
    std::uint8_t preview() const { return preview_; }

  private:
    std::mt19937 random_{2026};
    std::uniform_int_distribution<int> kind_{0, 2};
    std::uniform_int_distribution<int> source_{1, 4};
    std::uint8_t program_;
    std::uint8_t preview_;
};

}  // namespace session
