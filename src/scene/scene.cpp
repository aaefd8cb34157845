/*
 * One table drives the work on settings: each row ties a key to a request code, to the record
 * fields that hold its value, and to the words or bounds the value must meet. Reading, writing,
 * checking and showing all go through a row's member pointers, so these functions know no setting
 * by name. A row's position is also its bit in a scene's held set. SceneOf joins the parts,
 * copying a record's values row by row and leaving out those that fail the check.
 */
#include "scene.h"

#include <algorithm>
#include <string_view>

#include "link/command_catalogue.h"

namespace scene {
namespace {

using devlink::SwitcherAllData;
using S = SwitcherAllData;
using enum SettingGroup;

// The codes agree with the 0 and 1 that the scene file's reader stores for false and true.
constexpr devlink::CodedValue kOnOff[] = {{"off", 0}, {"on", 1}};

constexpr SceneSetting Worded(const char* key, const char* label, SettingGroup group,
                              std::uint8_t code, devlink::RecordField field,
                              std::span<const devlink::CodedValue> words) {
    // The null low_field marks a value of one byte; ValueOf and SetValue branch on it.
    return {key, label, group, code, field, nullptr, words, false};
}

constexpr SceneSetting Numbered(const char* key, const char* label, std::uint8_t code,
                                devlink::RecordField field) {
    // Empty words send Valid and ShownOffset to the effect table for the bounds and the offset.
    return {key, label, kQuiet, code, field, nullptr, {}, false};
}

constexpr SceneSetting Position(const char* key, const char* label, std::uint8_t code,
                                devlink::RecordField high_field, devlink::RecordField low_field) {
    // The high byte's field goes first: swapped fields would still compile but exchange the bytes.
    return {key, label, kQuiet, code, high_field, low_field, {}, false};
}

constexpr SceneSetting Toggle(const char* key, const char* label, std::uint8_t code,
                              devlink::RecordField field) {
    return {key, label, kAir, code, field, nullptr, kOnOff, true};
}

// A numbered setting's request, whose entry bounds its values. The table
// is ours: every numbered setting names a request the effect table has.
const devlink::CommandEffect& EffectOf(const SceneSetting& setting) {
    // Callers test for empty words first: a worded setting may have code 0, as transition and
    // audio do.
    return *devlink::FindEffect(setting.code);
}

}  // namespace

// A wipe's direction is set by the WIPE request, which makes the transition
// a wipe too: the direction goes first, so that the transition after it
// puts a MIX or FADE back.
const std::array<SceneSetting, kSceneSettingCount> kSceneSettings = {{
    Worded("wipe", "wipe", kQuiet, devlink::CMD_TRANS_WIPE, &S::WipeType, devlink::kWipeDirections),
    Worded("transition", "transition", kQuiet, 0, &S::TransType, devlink::kTransitionTypes),
    Numbered("rate", "rate", devlink::CMD_RATE, &S::Rate),
    Worded("pip", "PIP", kQuiet, devlink::CMD_PIP, &S::PIP_State, kOnOff),
    Worded("pip-size", "PIP size", kQuiet, devlink::CMD_PIP_SIZE, &S::PIP_Size, devlink::kPipSizes),
    Position("pip-x", "PIP x", devlink::CMD_PIP_X, &S::PIP_Rect_X_H, &S::PIP_Rect_X_L),
    Position("pip-y", "PIP y", devlink::CMD_PIP_Y, &S::PIP_Rect_Y_H, &S::PIP_Rect_Y_L),
    Worded("pip-border", "PIP border", kQuiet, devlink::CMD_PIP_BOR_EN, &S::PIP_Bor_En,
           devlink::kPipBorderEnable),
    Worded("pip-color", "PIP border colour", kQuiet, devlink::CMD_PIP_BOR_COLOR, &S::PIP_Bor_Color,
           devlink::kPipBorderColors),
    Worded("pip-width", "PIP border width", kQuiet, devlink::CMD_PIP_BOR_WIDTH, &S::PIP_Bor_Width,
           devlink::kPipBorderWidths),
    Worded("audio", "audio", kQuiet, 0, &S::AudioType, devlink::kAudioModes),
    Worded("audio-source-1", "audio source 1", kQuiet, devlink::CMD_AUDIO_CH1, &S::AudioCh1,
           devlink::kAudioSources),
    Worded("audio-source-2", "audio source 2", kQuiet, devlink::CMD_AUDIO_CH2, &S::AudioCh2,
           devlink::kAudioSources),
    Numbered("volume-1", "volume 1", devlink::CMD_AUDIO_VOL1, &S::AudioVol1),
    Numbered("volume-2", "volume 2", devlink::CMD_AUDIO_VOL2, &S::AudioVol2),
    Worded("format", "output format", kFormat, devlink::CMD_OUTPUT_RESO, &S::outputReso,
           devlink::kOutputFormats),
    Worded("pgm", "program", kAir, devlink::CMD_PGM, &S::pgmCh, devlink::kVideoSources),
    Worded("pvw", "preview", kAir, devlink::CMD_PVW, &S::pvwCh, devlink::kVideoSources),
    Toggle("still", "still", devlink::CMD_STILL, &S::StillState),
    Toggle("ftb", "fade to black", devlink::CMD_FTB, &S::FTB),
}};

// Matches the key exactly, case included, and gives null for an unknown one.
const SceneSetting* FindSetting(std::string_view key) {
    const auto found = std::find_if(kSceneSettings.begin(), kSceneSettings.end(),
                                    [key](const SceneSetting& s) { return key == s.key; });
    return found == kSceneSettings.end() ? nullptr : &*found;
}

std::size_t IndexOf(const SceneSetting& setting) {
    // Pointer distance, so the setting must be the table's own element: a copy of one would give a
    // meaningless index.
    return static_cast<std::size_t>(&setting - kSceneSettings.data());
}

std::uint16_t ValueOf(const SceneSetting& setting, const SwitcherAllData& record) {
    if (setting.low_field == nullptr) return record.*setting.field;
    return devlink::PipPosition(record.*setting.field, record.*setting.low_field);
}

// Does no checking of its own: a value above 0xFF loses its high byte in a one-byte setting, so
// callers run Valid first.
void SetValue(const SceneSetting& setting, SwitcherAllData& record, std::uint16_t value) {
    if (setting.low_field == nullptr) {
        record.*setting.field = static_cast<std::uint8_t>(value);
        return;
    }
    // A position of 640 is 0x0280, stored as 2 in the high field and 128 in the low one.
    record.*setting.field = static_cast<std::uint8_t>(value >> 8);
    record.*setting.low_field = static_cast<std::uint8_t>(value & 0xFF);
}

bool Valid(const SceneSetting& setting, std::uint16_t value) {
    if (!setting.words.empty()) {
        // The range test comes before the cast, which would turn 256 into 0 and let it pass as a
        // known code.
        return value <= 0xFF &&
               devlink::IndexOfCode(setting.words, static_cast<std::uint8_t>(value)).has_value();
    }
    const devlink::CommandEffect& effect = EffectOf(setting);
    return value >= effect.low && value <= effect.high;
}

std::uint8_t ShownOffset(const SceneSetting& setting) {
    return setting.words.empty() ? EffectOf(setting).shown_offset : 0;
}

std::string ShownValue(const SceneSetting& setting, std::uint16_t value) {
    if (!setting.words.empty() && value <= 0xFF) {
        if (const auto word = devlink::TextOf(setting.words, static_cast<std::uint8_t>(value))) {
            return std::string(*word);
        }
    }
    // The offset is added only to valid values: with an offset of 1, a valid 0 shows as 1, while
    // an unknown code shows exactly as the record has it.
    return std::to_string(value + (Valid(setting, value) ? ShownOffset(setting) : 0));
}

bool SameSettings(const Scene& a, const Scene& b) {
    // With the held sets equal, asking a alone in the loop is enough. Values of settings not held
    // are never compared.
    if (a.held != b.held) return false;
    for (const SceneSetting& setting : kSceneSettings) {
        if (a.Holds(setting) && ValueOf(setting, a.values) != ValueOf(setting, b.values)) {
            return false;
        }
    }
    return true;
}

Scene SceneOf(const SwitcherAllData& record, std::string switcher, std::string saved) {
    Scene scene{{}, {}, std::move(switcher), std::move(saved)};
    for (const SceneSetting& setting : kSceneSettings) {
        const std::uint16_t value = ValueOf(setting, record);
        // A value outside the coding leaves its bit clear, so the setting counts as not held
        // rather than as zero.
        if (!Valid(setting, value)) continue;
        SetValue(setting, scene.values, value);
        scene.held.set(IndexOf(setting));
    }
    return scene;
}

}  // namespace scene
