// A scene: the switcher's settings as an operator prepares a show's looks,
// each named by the word vaz-ctl and OSC use for it. Which settings a scene
// holds, their values in the state record's own coding, and the table of
// settings in the order a recall sends them. No Qt.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/command_effects.h"
#include "link/switcher_state.h"
#include "link/value_codes.h"

namespace scene {

enum class SettingGroup : std::uint8_t {
    kQuiet,   // changes nothing on air: transition, rate, PIP, audio
    kAir,     // program, preview, still, fade to black
    kFormat,  // blanks every output while the switcher changes format
};

struct SceneSetting {
    const char* key;    // "pip-size": the file's key
    const char* label;  // "PIP size": how a change is shown
    SettingGroup group;
    // The request that sets it; a toggle is sent to flip it.
    std::uint8_t code;
    // Its value is read from the record through the request's fields; a
    // position takes two bytes.
    devlink::RecordField field;
    devlink::RecordField low_field;  // the position's low byte, else null
    // Written as a word of these (lower case in the file), else as a number
    // within its request's bounds, as the effect table gives them (the
    // rate's 0 is written 1).
    std::span<const devlink::CodedValue> words;
    bool toggles;
};

inline constexpr std::size_t kSceneSettingCount = 20;
// In the order a recall sends them: the quiet settings, the format, then air.
extern const std::array<SceneSetting, kSceneSettingCount> kSceneSettings;

const SceneSetting* FindSetting(std::string_view key);
std::size_t IndexOf(const SceneSetting& setting);

// A setting's value in the record.
std::uint16_t ValueOf(const SceneSetting& setting, const devlink::SwitcherAllData& record);
void SetValue(const SceneSetting& setting, devlink::SwitcherAllData& record, std::uint16_t value);
// Whether the device's coding has such a value for it.
bool Valid(const SceneSetting& setting, std::uint16_t value);
// What a numbered setting's written value adds to the record's: 1 for the rate.
std::uint8_t ShownOffset(const SceneSetting& setting);
// "large", "AFV", "2", "RATE 2" as the operator reads it; an unknown code
// as its number.
std::string ShownValue(const SceneSetting& setting, std::uint16_t value);

struct Scene {
    devlink::SwitcherAllData values;  // those of the settings held
    std::bitset<kSceneSettingCount> held;
    // Information only: whose scene it was and when it was saved.
    std::string switcher;  // UTF-8
    std::string saved;

    bool Holds(const SceneSetting& setting) const { return held.test(IndexOf(setting)); }
    friend bool operator==(const Scene&, const Scene&) = default;
};

// The same settings held, at the same values: whose and when aside.
bool SameSettings(const Scene& a, const Scene& b);

// The scene of a record as a read showed it: every setting whose value the
// device's coding knows.
Scene SceneOf(const devlink::SwitcherAllData& record, std::string switcher, std::string saved);

}  // namespace scene
