/*
 * PlanRecall sorts the settings a scene holds into changes, those already right and those left
 * alone, and builds the target record from the ones in reach. RequestsToward then walks the
 * settings table in order, predicting the record after each request, so that side effects of one
 * request are put right by a later one. PreviewLines and PreviewText word the finished plan and
 * send nothing.
 */
#include "recall_plan.h"

#include <algorithm>

#include "link/command_catalogue.h"

namespace scene {
namespace {

using devlink::SwitcherAllData;

std::uint8_t Byte(std::uint16_t value) {
    return static_cast<std::uint8_t>(value);
}

// The request that gives the setting the target's value.
SceneRequest RequestFor(const SceneSetting& setting, const SwitcherAllData& target) {
    const std::uint16_t value = ValueOf(setting, target);
    // A flip carries no value, so it is right only while the setting differs from the target;
    // RequestsToward checks that first.
    if (setting.toggles) return {setting.code, std::nullopt};
    // The table gives the transition code 0, because its request depends on the value. A wipe's
    // request also carries the direction, taken from the target so that it is not changed on the
    // way.
    if (setting.field == &SwitcherAllData::TransType) {
        if (value == devlink::kTransTypeMix) return {devlink::CMD_TRANS_MIX, std::nullopt};
        if (value == devlink::kTransTypeFade) return {devlink::CMD_TRANS_FADE, std::nullopt};
        return {devlink::CMD_TRANS_WIPE,
                static_cast<std::uint16_t>(devlink::kWipePayloadBase + target.WipeType)};
    }
    if (setting.field == &SwitcherAllData::AudioType) {
        return {value == devlink::kAudioTypeMix ? devlink::CMD_AUDIO_MIX : devlink::CMD_AUDIO_AFV,
                std::nullopt};
    }
    if (setting.code == devlink::CMD_TRANS_WIPE) {
        // The direction's code is counted from kWipePayloadBase, as in the transition's wipe
        // above.
        return {setting.code, static_cast<std::uint16_t>(devlink::kWipePayloadBase + value)};
    }
    return {setting.code, value};
}

bool Differs(const SceneSetting& setting, const SwitcherAllData& a, const SwitcherAllData& b) {
    return ValueOf(setting, a) != ValueOf(setting, b);
}

}  // namespace

std::string NameOf(const SceneRequest& request) {
    // OperatorRequest is given one byte, so a larger value is worded here: 640 is appended as a
    // number, while a position of 200 still takes the path below.
    if (request.value && *request.value > 0xFF) {
        const devlink::CommandEffect* effect = devlink::FindEffect(request.code);
        return std::string(effect != nullptr ? effect->name : "?") + " " +
               std::to_string(*request.value);
    }
    devlink::OperatorRequest one_byte{request.code, std::nullopt};
    if (request.value) one_byte.argument = Byte(*request.value);
    return devlink::NameOf(one_byte);
}

bool InReach(const SceneSetting& setting, const RecallOptions& options) {
    if (setting.group == SettingGroup::kAir) return !options.keep_air;
    if (setting.group == SettingGroup::kFormat) return options.with_format;
    return true;
}

std::vector<SceneRequest> RequestsToward(const SwitcherAllData& from, const SwitcherAllData& target,
                                         const std::function<bool(const SceneSetting&)>& may_send,
                                         std::vector<const SceneSetting*>* touched) {
    std::vector<SceneRequest> requests;
    // The record as it should stand after the requests so far. Comparing with it rather than with
    // from is what reveals side effects.
    SwitcherAllData now = from;
    for (const SceneSetting& setting : kSceneSettings) {
        if (!Differs(setting, now, target)) continue;
        // Take a switcher on MIX whose wipe direction must change. The WIPE request turns the
        // predicted transition into a wipe, which now differs from both from and target, so MIX is
        // sent again even if may_send would refuse the transition.
        const bool disturbed = Differs(setting, now, from);
        if (!disturbed && !may_send(setting)) continue;
        const SceneRequest request = RequestFor(setting, target);
        requests.push_back(request);
        now = devlink::Apply(now, request.code, request.value.value_or(0));
        // Settings are compared by address, and one already in the caller's list is not added
        // twice.
        if (touched != nullptr &&
            std::find(touched->begin(), touched->end(), &setting) == touched->end()) {
            touched->push_back(&setting);
        }
    }
    return requests;
}

RecallPlan PlanRecall(const Scene& scene, const SwitcherAllData& read,
                      const RecallOptions& options) {
    RecallPlan plan;
    // Starting from the read means that settings the scene lacks, or that are out of reach, equal
    // the read and call for no request of their own.
    plan.target = read;
    for (const SceneSetting& setting : kSceneSettings) {
        if (!scene.Holds(setting)) continue;
        const SettingChange change{&setting, ValueOf(setting, read),
                                   ValueOf(setting, scene.values)};
        if (!InReach(setting, options)) {
            if (change.from != change.to) plan.left.push_back(change);
            continue;
        }
        // Added before the comparison, so settings already as saved are confirmed too.
        plan.in_reach.push_back(&setting);
        SetValue(setting, plan.target, change.to);
        if (change.from == change.to) {
            ++plan.already;
        } else {
            plan.changes.push_back(change);
        }
    }
    // The target already leaves out what is out of reach, so no further filter is needed.
    plan.requests = RequestsToward(
        read, plan.target, [](const SceneSetting&) { return true; }, &plan.touched);
    return plan;
}

std::vector<std::string> PreviewLines(const RecallPlan& plan) {
    const auto shown = [](const SettingChange& change) {
        return std::string(change.setting->label) + " " + ShownValue(*change.setting, change.from) +
               " → " + ShownValue(*change.setting, change.to);
    };
    std::vector<std::string> parts;
    for (const SettingChange& change : plan.changes) parts.push_back(shown(change));
    // Said even when settings were left alone; those follow in their own part.
    if (plan.changes.empty()) parts.push_back("nothing to change");
    if (plan.already > 0) {
        parts.push_back(std::to_string(plan.already) +
                        (plan.already == 1 ? " setting" : " settings") + " already as saved");
    }
    if (!plan.left.empty()) {
        std::string left = "left as they are: ";
        for (std::size_t i = 0; i < plan.left.size(); ++i) {
            left += (i > 0 ? ", " : "") + shown(plan.left[i]);
        }
        parts.push_back(left);
    }
    return parts;
}

std::string PreviewText(const RecallPlan& plan) {
    const std::vector<std::string> parts = PreviewLines(plan);
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "; " : "") + parts[i];
    return text;
}

}  // namespace scene
