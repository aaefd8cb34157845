/*
 * Rehearses a step by applying its requests to the state in memory, then words the difference
 * between before and after. The state is changed in place, so a caller that hands the same one
 * from step to step has each start from what the last left.
 */
#include "dry_run.h"

#include "cue_step_check.h"
#include "cue_step_scene.h"
#include "link/command_effects.h"

namespace cue {
namespace {

using devlink::SwitcherAllData;

// "preview 1 to 2, program 2 to 1", or "nothing".
std::string Changes(const SwitcherAllData& before, const SwitcherAllData& after) {
    // Only the settings in kSceneSettings are compared: a change elsewhere in the record is not
    // told.
    std::string changes;
    for (const scene::SceneSetting& setting : scene::kSceneSettings) {
        const std::uint16_t from = scene::ValueOf(setting, before);
        const std::uint16_t to = scene::ValueOf(setting, after);
        if (from == to) continue;
        changes += (changes.empty() ? "" : ", ") + std::string(setting.label) + " " +
                   scene::ShownValue(setting, from) + " to " + scene::ShownValue(setting, to);
    }
    return changes.empty() ? "nothing" : changes;
}

// The recall's requests, as the switcher would take them.
void Recalled(const scene::Scene& look, const scene::RecallOptions& options,
              SwitcherAllData& state) {
    // Planned once, from the state on entry; each request then applies to what the one before it
    // left. A request without a value passes 0.
    const scene::RecallPlan plan = scene::PlanRecall(look, state, options);
    for (const scene::SceneRequest& request : plan.requests) {
        state = devlink::Apply(state, request.code, request.value.value_or(0));
    }
}

}  // namespace

DryStep RehearseStep(const CueStep& step, const std::filesystem::path& scenes,
                     SwitcherAllData& state) {
    // A copy, since the cases below overwrite state and the closing line needs both.
    const SwitcherAllData before = state;
    switch (step.kind) {
        case CueStep::Kind::kKey: {
            const devlink::CommandEffect* effect = devlink::FindEffect(step.request.code);
            // Returns before Apply, so state stays as it was.
            if (effect == nullptr || effect->kind == devlink::EffectKind::kNone) {
                return {step.shown + " would be sent; nothing a read can show"};
            }
            state = devlink::Apply(state, step.request);
            break;
        }
        case CueStep::Kind::kState:
            // The intake presses the key only when the switcher is not there.
            if (!ShowsAll(ExpectedOf(step, state), state))
                state = devlink::Apply(state, step.request);
            break;
        case CueStep::Kind::kSetting:
            Recalled(SceneOfSetting(step), RecallOptionsOf(step), state);
            break;
        case CueStep::Kind::kScene: {
            auto look = SceneOfStep(step, scenes);
            // Also leaves state untouched; refused makes the dry run stop at this step.
            if (const auto* why = std::get_if<std::string>(&look)) return {*why, true};
            Recalled(std::get<scene::Scene>(look), RecallOptionsOf(step), state);
            break;
        }
        // Nothing is applied, so the two states match and the line ends "would change nothing".
        case CueStep::Kind::kWait:
            break;
    }
    return {step.shown + " would change " + Changes(before, state)};
}

}  // namespace cue
