// The effect table against the catalogue and against the simulated switcher,
// which keeps a model of its own: for every command and every value it
// takes, the record Apply gives is the one the switcher ends with.
#include "link/command_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "switcher_model.h"

namespace {

using devlink::CommandEffect;
using devlink::EffectKind;
using devlink::SwitcherAllData;

// Far enough on for any AUTO to have run.
constexpr std::uint64_t kLater = 60'000;

// A record that differs from the simulator's power-on state in every field
// a command sets, so a command that sets nothing shows.
SwitcherAllData Varied() {
    SwitcherAllData s = sim::DefaultSwitcherState();
    s.pgmCh = 3, s.pvwCh = 9, s.AudioType = 1, s.AudioCh1 = 4, s.AudioVol1 = 12;
    s.AudioCh2 = 0, s.AudioVol2 = 99, s.TransType = 4, s.WipeType = 2, s.FTB = 1;
    s.PIP_State = 1, s.PIP_Bor_En = 0, s.PIP_Bor_Color = 2, s.PIP_Bor_Width = 6;
    s.PIP_Size = 1, s.StillState = 1, s.Rate = 2, s.outputReso = 0x0B;
    return s;
}

// The values a command takes, as it sends them.
std::vector<std::uint16_t> ValuesOf(const CommandEffect& effect) {
    std::vector<std::uint16_t> values;
    for (const devlink::CodedValue& word : effect.value_words) {
        values.push_back(static_cast<std::uint16_t>(word.code + effect.value_base));
    }
    if (effect.value_words.empty()) {
        // Positions by steps; every byte value otherwise.
        const int step = effect.high > 0xFF ? 7 : 1;
        for (int v = effect.low; v <= effect.high; v += step) {
            values.push_back(static_cast<std::uint16_t>(v));
        }
    }
    return values;
}

std::vector<std::uint8_t> Payload(std::uint8_t code, std::uint16_t value) {
    const devlink::CommandInfo& info = *devlink::FindCommand(code);
    if (info.store == devlink::AckStore::kPipX || info.store == devlink::AckStore::kPipY) {
        return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    }
    // A key's frame carries no payload; a setting's carries its value.
    if (info.length == 20) return {};
    return {static_cast<std::uint8_t>(value)};
}

SwitcherAllData OnTheSwitcher(const SwitcherAllData& start, std::uint8_t code,
                              std::uint16_t value) {
    sim::SwitcherModel model(start, sim::kDefaultAutoDurations);
    model.Apply({code, 0x42, 0x01, Payload(code, value)}, 0);
    model.Advance(kLater);
    return model.state();
}

TEST(CommandEffects, EveryCatalogueCodeHasItsEffectOnce) {
    for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
        const auto count =
            std::count_if(devlink::kCommandEffects.begin(), devlink::kCommandEffects.end(),
                          [&](const CommandEffect& e) { return e.code == command.code; });
        EXPECT_EQ(count, 1) << command.name;
    }
    for (const CommandEffect& effect : devlink::kCommandEffects) {
        EXPECT_NE(devlink::FindCommand(effect.code), nullptr) << effect.name;
        const bool sets = effect.kind == EffectKind::kSetsValue;
        EXPECT_EQ(sets, effect.setting != 0) << effect.name << ": only values coalesce";
        EXPECT_EQ(effect.kind == EffectKind::kNone, devlink::FieldsOf(effect).empty())
            << effect.name;
    }
}

TEST(CommandEffects, KindsAsTheOperatorMeetsThem) {
    using namespace devlink;
    const std::vector<std::pair<std::uint8_t, EffectKind>> cases = {
        {CMD_CUT, EffectKind::kSwaps},
        {CMD_AUTO, EffectKind::kSwaps},
        {CMD_FTB, EffectKind::kToggles},
        {CMD_STILL, EffectKind::kToggles},
        {CMD_F2, EffectKind::kNone},
        {CMD_F3, EffectKind::kNone},
        {CMD_PGM, EffectKind::kSetsValue},
        {CMD_PIP, EffectKind::kSetsValue},
        {CMD_RATE, EffectKind::kSetsValue},
        {CMD_TRANS_MIX, EffectKind::kSetsValue},
        {CMD_AUDIO_AFV, EffectKind::kSetsValue},
        {CMD_AUDIO_VOL2, EffectKind::kSetsValue},
        {CMD_PIP_X, EffectKind::kSetsValue},
        {CMD_OUTPUT_RESO, EffectKind::kSetsValue},
    };
    for (const auto& [code, kind] : cases) EXPECT_EQ(FindEffect(code)->kind, kind) << int(code);
    // One setting each: the transition with its direction, and the audio mode.
    EXPECT_EQ(FindEffect(CMD_TRANS_MIX)->setting, FindEffect(CMD_TRANS_WIPE)->setting);
    EXPECT_EQ(FindEffect(CMD_TRANS_FADE)->setting, FindEffect(CMD_TRANS_WIPE)->setting);
    EXPECT_EQ(FindEffect(CMD_AUDIO_AFV)->setting, FindEffect(CMD_AUDIO_MIX)->setting);
    EXPECT_NE(FindEffect(CMD_PGM)->setting, FindEffect(CMD_PVW)->setting);
}

TEST(CommandEffects, ApplyIsWhatTheSwitcherDoesForEveryCommandAndValue) {
    for (const CommandEffect& effect : devlink::kCommandEffects) {
        // Reads, the search and a new address are not the record's business.
        if (effect.kind == EffectKind::kNone) continue;
        const devlink::CommandInfo& info = *devlink::FindCommand(effect.code);
        const bool acknowledged = info.exchange == devlink::Exchange::kAcked;
        int compared = 0;
        for (const SwitcherAllData& start : {sim::DefaultSwitcherState(), Varied()}) {
            for (const std::uint16_t value : ValuesOf(effect)) {
                const SwitcherAllData device = OnTheSwitcher(start, effect.code, value);
                const SwitcherAllData ours = devlink::Apply(start, effect.code, value);
                // An acknowledged setting's answer tells the value the switcher
                // chose; a position the window's size does not allow is moved.
                if (acknowledged && device != ours) {
                    EXPECT_TRUE(effect.code == devlink::CMD_PIP_X ||
                                effect.code == devlink::CMD_PIP_Y)
                        << effect.name << " " << value;
                    continue;
                }
                EXPECT_EQ(ours, device) << effect.name << " " << value;
                ++compared;
                // Only its own fields change.
                SwitcherAllData rest = ours;
                for (const devlink::RecordField field : devlink::FieldsOf(effect)) {
                    rest.*field = start.*field;
                }
                EXPECT_EQ(rest, start) << effect.name << " changes a field it does not name";
            }
        }
        EXPECT_GT(compared, 1) << effect.name;
    }
}

TEST(CommandEffects, TogglesTwiceComeBackAndValuesTwiceStay) {
    for (const CommandEffect& effect : devlink::kCommandEffects) {
        if (effect.kind == EffectKind::kNone) continue;
        bool changed = false;
        for (const SwitcherAllData& start : {sim::DefaultSwitcherState(), Varied()}) {
            for (const std::uint16_t value : ValuesOf(effect)) {
                const SwitcherAllData once = devlink::Apply(start, effect.code, value);
                // A position the window's size does not allow is the switcher's to move.
                if (once == start || once != OnTheSwitcher(start, effect.code, value)) continue;
                changed = true;
                const SwitcherAllData twice = devlink::Apply(once, effect.code, value);
                EXPECT_EQ(twice, effect.kind == EffectKind::kSetsValue ? once : start)
                    << effect.name << " " << value;
                EXPECT_EQ(twice, OnTheSwitcher(once, effect.code, value))
                    << effect.name << " " << value;
            }
        }
        EXPECT_TRUE(changed) << effect.name << " changes nothing";
    }
}

TEST(CommandEffects, AsSentAnAutoHasNotSwappedYet) {
    using namespace devlink;
    const SwitcherAllData start = Varied();
    EXPECT_EQ(AppliedAsSent(start, {CMD_AUTO, std::nullopt}), start);
    EXPECT_EQ(Apply(start, {CMD_AUTO, std::nullopt}).pgmCh, start.pvwCh);
    for (const OperatorRequest& request :
         {OperatorRequest{CMD_CUT, std::nullopt}, OperatorRequest{CMD_PGM, 2},
          OperatorRequest{CMD_AUDIO_CH1, 7}, OperatorRequest{CMD_FTB, std::nullopt}}) {
        EXPECT_EQ(AppliedAsSent(start, request), Apply(start, request)) << int(request.code);
    }
}

TEST(CommandEffects, NamesAsTheOperatorKnowsThem) {
    using namespace devlink;
    const std::vector<std::pair<OperatorRequest, std::string>> cases = {
        {{CMD_PGM, 3}, "PGM 3"},
        {{CMD_PVW, 9}, "PVW BAR"},
        {{CMD_CUT, std::nullopt}, "CUT"},
        {{CMD_RATE, 1}, "RATE 2"},
        {{CMD_TRANS_WIPE, 0x29}, "WIPE D"},
        {{CMD_TRANS_FADE, std::nullopt}, "FADE"},
        {{CMD_AUDIO_VOL1, 40}, "VOLUME 1 40"},
        {{CMD_AUDIO_CH2, 8}, "CH2 MIC1"},
        {{CMD_PIP, 1}, "PIP ON"},
        {{CMD_PIP_SIZE, 2}, "PIP SIZE large"},
        {{CMD_OUTPUT_RESO, 0x0B}, "FORMAT 1080p50"},
        // A value no list names is shown as its number, never dropped.
        {{CMD_PGM, 7}, "PGM 7"},
        {{0x01, 2}, "code 1"},
    };
    for (const auto& [request, name] : cases) EXPECT_EQ(NameOf(request), name);
}

}  // namespace
