/*
 * Turns a cue step into a ShowRequest, hands it to the intake and passes the intake's answer back
 * as a StepAnswer. The owner pointer goes along with the request, so that WithdrawSteps can later
 * name the same owner to the intake.
 */
#include "cue_step_intake.h"

#include <utility>
#include <vector>

#include "shown_text.h"

namespace bridge {

ShowRequest RequestOfStep(const cue::CueStep& step, const std::string& who) {
    std::vector<std::string> words{step.word};
    words.insert(words.end(), step.arguments.begin(), step.arguments.end());
    ShowRequest request = RequestOfWords(words, who);
    request.origin = Origin::kCue;
    request.shown = ShownText(step.shown);
    // Only a state step has its words turned into numbers: exactly "on" becomes 1 and "off"
    // becomes 0, while "On" stays text. Other kinds keep both words as they are.
    if (step.kind != cue::CueStep::Kind::kState) return request;
    for (RequestValue& argument : request.arguments) {
        const auto* text = std::get_if<std::string>(&argument);
        if (text != nullptr && (*text == "on" || *text == "off")) {
            argument = std::int64_t{*text == "on" ? 1 : 0};
        }
    }
    return request;
}

void IntakeStepSender::SendStep(const cue::CueStep& step, const std::string& who,
                                std::function<void(const cue::StepAnswer&)> answered,
                                const void* owner) {
    intake_.Take(
        RequestOfStep(step, who),
        [answered = std::move(answered)](const IntakeAnswer& answer) {
            answered({answer.status, answer.error, answer.already, answer.sends});
        },
        owner);
}

}  // namespace bridge
