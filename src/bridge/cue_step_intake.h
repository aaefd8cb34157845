// A cue's key and state steps through show control's one intake, as any
// other request comes: its policies (no switcher, an AUTO running, a state
// read first), its queue behind the operator and its log line, the cue's
// step named as who asked.
#pragma once

#include <functional>
#include <string>

#include "cue/step_sender.h"
#include "show_control_intake.h"

namespace bridge {

// The request a step makes: its word, and its arguments as the web's words
// are taken (decimal digits a number, else text), a state's on or off as 1
// or 0. who is the cue's asker, terminal-safe ("cue:Welcome/2").
ShowRequest RequestOfStep(const cue::CueStep& step, const std::string& who);

class IntakeStepSender final : public cue::StepSender {
  public:
    explicit IntakeStepSender(ShowControlIntake& intake) : intake_(intake) {}

    void SendStep(const cue::CueStep& step, const std::string& who,
                  std::function<void(const cue::StepAnswer&)> answered, const void* owner) override;
    void WithdrawSteps(const void* owner) override { intake_.Withdraw(owner); }

  private:
    ShowControlIntake& intake_;
};

}  // namespace bridge
