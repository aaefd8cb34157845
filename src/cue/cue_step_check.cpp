/*
 * Works out which values a step should leave in the switcher's record and compares them with
 * records read. ExpectedOf builds the settings and values from a step and a starting record;
 * Shows, ShowsAll, ShowsAsBefore and WhatShows test or describe a record against them.
 * FieldsOfStep and FieldsOfSettings collect record fields in the form AirChange takes for changes
 * to overlook.
 */
#include "cue_step_check.h"

#include <algorithm>
#include <array>

namespace cue {
namespace {

using devlink::RecordField;
using devlink::SwitcherAllData;

// The setting a field is read as; a position's low byte is none.
const scene::SceneSetting* SettingOf(RecordField field) {
    const auto found = std::find_if(
        scene::kSceneSettings.begin(), scene::kSceneSettings.end(),
        [field](const scene::SceneSetting& setting) { return setting.field == field; });
    return found == scene::kSceneSettings.end() ? nullptr : &*found;
}

// What the audience sees change: the picture on air, black, a frozen
// picture, the PIP window.
const std::array<const scene::SceneSetting*, 4>& AirSettings() {
    // AirChange reports the first difference in this order and dereferences each pointer, so all
    // four words must be ones the settings table holds.
    static const std::array<const scene::SceneSetting*, 4> settings = {
        scene::FindSetting("pgm"), scene::FindSetting("ftb"), scene::FindSetting("still"),
        scene::FindSetting("pip")};
    return settings;
}

std::string Shown(const scene::SceneSetting& setting, const SwitcherAllData& record) {
    return std::string(setting.label) + " " +
           scene::ShownValue(setting, scene::ValueOf(setting, record));
}

}  // namespace

// A toggle or swap has no fixed result: a toggle leaves 1 from 0 but 0 from 1. A kState step needs
// no such start, since its on field gives the value wanted.
bool NeedsStartingPoint(const CueStep& step) {
    if (step.kind != CueStep::Kind::kKey) return false;
    const devlink::CommandEffect* effect = devlink::FindEffect(step.request.code);
    return effect != nullptr && (effect->kind == devlink::EffectKind::kToggles ||
                                 effect->kind == devlink::EffectKind::kSwaps);
}

std::vector<Expected> ExpectedOf(const CueStep& step, const SwitcherAllData& start) {
    const devlink::CommandEffect* effect = devlink::FindEffect(step.request.code);
    if (effect == nullptr) return {};
    std::vector<Expected> expected;
    if (step.kind == CueStep::Kind::kState) {
        if (const scene::SceneSetting* setting = SettingOf(effect->fields[0])) {
            expected.push_back({setting, static_cast<std::uint16_t>(step.on ? 1 : 0)});
        }
        return expected;
    }
    if (step.kind != CueStep::Kind::kKey) return {};
    // The request is played on the starting record and each field it affects is read back from the
    // result; fields without a setting are left out.
    const SwitcherAllData after = devlink::Apply(start, step.request);
    for (const RecordField field : devlink::FieldsOf(*effect)) {
        const scene::SceneSetting* setting = SettingOf(field);
        if (setting != nullptr) expected.push_back({setting, scene::ValueOf(*setting, after)});
    }
    return expected;
}

bool Shows(const Expected& expected, const SwitcherAllData& record) {
    const std::uint16_t shown = scene::ValueOf(*expected.setting, record);
    // For a toggle any nonzero value counts as on, so 2 matches an expected 1; other settings must
    // match exactly.
    if (expected.setting->toggles) return (shown != 0) == (expected.value != 0);
    return shown == expected.value;
}

// With nothing expected the answer is true, so true alone does not prove that a step changed
// something.
bool ShowsAll(std::span<const Expected> expected, const SwitcherAllData& record) {
    return std::all_of(expected.begin(), expected.end(),
                       [&record](const Expected& one) { return Shows(one, record); });
}

bool ShowsAsBefore(std::span<const Expected> expected, const SwitcherAllData& record,
                   std::span<const SwitcherAllData> before) {
    // Each value may come from a different earlier record: with (1, 2) and (2, 1) before, a record
    // of (1, 1) passes. With no earlier records, any expected value makes the answer false.
    return std::all_of(expected.begin(), expected.end(), [&](const Expected& one) {
        const std::uint16_t shown = scene::ValueOf(*one.setting, record);
        return std::any_of(before.begin(), before.end(), [&](const SwitcherAllData& earlier) {
            return shown == scene::ValueOf(*one.setting, earlier);
        });
    });
}

std::string WhatShows(std::span<const Expected> expected, const SwitcherAllData& record) {
    const auto differs =
        std::find_if(expected.begin(), expected.end(),
                     [&record](const Expected& one) { return !Shows(one, record); });
    // When nothing differs the first value is shown instead, so the list must not be empty.
    const Expected& shown = differs != expected.end() ? *differs : expected.front();
    return "the switcher shows " + Shown(*shown.setting, record);
}

std::vector<RecordField> FieldsOfStep(const CueStep& step) {
    const devlink::CommandEffect* effect = devlink::FindEffect(step.request.code);
    if (effect == nullptr) return {};
    const std::span<const RecordField> fields = devlink::FieldsOf(*effect);
    return {fields.begin(), fields.end()};
}

std::vector<RecordField> FieldsOfSettings(std::span<const scene::SceneSetting* const> settings) {
    std::vector<RecordField> fields;
    for (const scene::SceneSetting* setting : settings) {
        fields.push_back(setting->field);
        if (setting->low_field != nullptr) fields.push_back(setting->low_field);
    }
    return fields;
}

std::optional<std::string> AirChange(const SwitcherAllData& before, const SwitcherAllData& now,
                                     std::span<const RecordField> may_change) {
    for (const scene::SceneSetting* setting : AirSettings()) {
        const bool its_own =
            std::find(may_change.begin(), may_change.end(), setting->field) != may_change.end();
        // Settings the caller allows are skipped: if PGM may change and goes from 1 to 3 while FTB
        // goes from 0 to 1, only FTB is reported.
        if (its_own || scene::ValueOf(*setting, before) == scene::ValueOf(*setting, now)) continue;
        return std::string(setting->label) + " changed to " +
               scene::ShownValue(*setting, scene::ValueOf(*setting, now));
    }
    return std::nullopt;
}

}  // namespace cue
