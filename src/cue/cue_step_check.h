// What a read must show for a cue's key or state step to count as done, what
// the step may change on air, and how a read that shows otherwise is told.
// Plain functions of plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cue_list.h"
#include "link/command_effects.h"
#include "scene/scene.h"

namespace cue {

// A setting at the value a read must show.
struct Expected {
    const scene::SceneSetting* setting = nullptr;
    std::uint16_t value = 0;
};

// A CUT, an AUTO or a toggle's key: what it leaves depends on where the
// switcher was right before it.
bool NeedsStartingPoint(const CueStep& step);

// What a key or state step leaves, from start (the read before it); empty
// when no read can show it (F2, F3).
std::vector<Expected> ExpectedOf(const CueStep& step, const devlink::SwitcherAllData& start);

bool Shows(const Expected& expected, const devlink::SwitcherAllData& record);
bool ShowsAll(std::span<const Expected> expected, const devlink::SwitcherAllData& record);
// Each setting still as one of the records before the step showed it: the
// step's frame was lost.
bool ShowsAsBefore(std::span<const Expected> expected, const devlink::SwitcherAllData& record,
                   std::span<const devlink::SwitcherAllData> before);

// "the switcher shows program 1": the first setting not as expected.
std::string WhatShows(std::span<const Expected> expected, const devlink::SwitcherAllData& record);

// The fields a key or state step's request sets.
std::vector<devlink::RecordField> FieldsOfStep(const CueStep& step);
// The fields the settings are read from.
std::vector<devlink::RecordField> FieldsOfSettings(
    std::span<const scene::SceneSetting* const> settings);

// "program changed to 4": the first change on air (program, FTB, STILL,
// PIP on or off) from before to now in a field that may_change does not name.
std::optional<std::string> AirChange(const devlink::SwitcherAllData& before,
                                     const devlink::SwitcherAllData& now,
                                     std::span<const devlink::RecordField> may_change);

}  // namespace cue
