// What a recall will change, shown before anything is sent, and the order
// and choice of its requests: quiet settings first, the format only when
// asked for, the air last and only when not kept, toggles only when they
// differ, and a wipe's direction that does not leave the transition a wipe.
#include "scene/recall_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "power_on_record.h"

namespace {

using devlink::SwitcherAllData;
using scene::PlanRecall;
using scene::RecallOptions;
using scene::Scene;
using scene::SceneRequest;

using test_support::PowerOn;

// A scene holding only the given settings, with the given values.
Scene Holding(const std::vector<std::pair<const char*, std::uint16_t>>& settings) {
    // Each key must be one the settings table has, since the lookup's result is used at once.
    // Values are the record's own codes, not what a person reads: "rate" with 2 is the setting a
    // request names RATE 3.
    Scene held;
    for (const auto& [key, value] : settings) {
        const scene::SceneSetting* setting = scene::FindSetting(key);
        scene::SetValue(*setting, held.values, value);
        // The value and its held bit are set apart. Without the bit the value would sit in the
        // record without counting as part of the scene, and no request would be planned for it.
        held.held.set(scene::IndexOf(*setting));
    }
    return held;
}

// Keeps the order of the plan, so comparing the names checks order, count and values at once.
std::vector<std::string> Names(const std::vector<SceneRequest>& requests) {
    std::vector<std::string> names;
    for (const SceneRequest& request : requests) names.push_back(scene::NameOf(request));
    return names;
}

TEST(RecallPlan, ThePreviewNamesEachChangeAndCountsTheRest) {
    SwitcherAllData read = PowerOn();
    // Six settings are held. PIP size and audio differ from the power-on record and are named;
    // rate, PIP, volume 1 and transition match it, which gives the 4 in the preview.
    const Scene sermon = Holding({{"pip-size", 2},
                                  {"audio", devlink::kAudioTypeMix},
                                  {"rate", 0},
                                  {"pip", 0},
                                  {"volume-1", 50},
                                  {"transition", devlink::kTransTypeMix}});
    const auto plan = PlanRecall(sermon, read, {});
    EXPECT_EQ(scene::PreviewText(plan),
              "PIP size small → large; audio AFV → MIX; 4 settings already as saved");
    EXPECT_EQ(Names(plan.requests), (std::vector<std::string>{"PIP SIZE large", "AUDIO MIX"}));
    // The settings already as saved are in reach too, so this is 6 although only 2 requests go.
    EXPECT_EQ(plan.in_reach.size(), 6u);

    // With the two differences gone from the read, the count of matching settings goes from 4 to 6
    // and the request list is empty.
    read.PIP_Size = 2;
    read.AudioType = devlink::kAudioTypeMix;
    const auto nothing = PlanRecall(sermon, read, {});
    EXPECT_TRUE(nothing.requests.empty());
    EXPECT_EQ(scene::PreviewText(nothing), "nothing to change; 6 settings already as saved");
}

TEST(RecallPlan, QuietSettingsGoFirstThenTheFormatThenTheAir) {
    // SceneOf holds every setting the record codes, not just the eight changed here, so the eight
    // requests below also show that the settings equal to the power-on record are skipped.
    const Scene full = scene::SceneOf(
        [] {
            SwitcherAllData record = PowerOn();
            record.pgmCh = 3;
            record.pvwCh = 4;
            record.StillState = 1;
            record.FTB = 1;
            record.Rate = 1;
            record.PIP_State = 1;
            record.AudioVol2 = 90;
            record.outputReso = 0x0B;
            return record;
        }(),
        "", "");
    // The first option keeps the air as it is, the second lets the format go. This pair sends
    // everything, so all three groups show up in one plan.
    const auto plan = PlanRecall(full, PowerOn(), {false, true});
    EXPECT_EQ(Names(plan.requests),
              (std::vector<std::string>{"RATE 2", "PIP ON", "VOLUME 2 90", "FORMAT 1080p50",
                                        "PGM 3", "PVW 4", "STILL", "FTB"}));
}

TEST(RecallPlan, TheAirAndTheFormatAreSentOnlyWhenAskedFor) {
    // The target differs from the power-on record in four settings: program, fade to black, format
    // and rate. The rate is neither air nor format, so it is sent under each choice of options.
    SwitcherAllData target = PowerOn();
    target.pgmCh = 3;
    target.FTB = 1;
    target.outputReso = 0x0B;
    target.Rate = 2;
    const Scene look = scene::SceneOf(target, "", "");
    struct Case {
        RecallOptions options;
        std::vector<std::string> sent;
        const char* left;
    };
    const Case cases[] = {
        {{false, false},
         {"RATE 3", "PGM 3", "FTB"},
         "left as they are: output format 1080p60 → 1080p50"},
        {{true, false},
         {"RATE 3"},
         "left as they are: output format 1080p60 → 1080p50, program 1 → 3, fade to black off → "
         "on"},
        {{true, true},
         {"RATE 3", "FORMAT 1080p50"},
         "left as they are: program 1 → 3, fade to black off → on"},
    };
    // Only the end of the preview is compared, because the changes that will be sent come before
    // the part about what is left.
    for (const Case& c : cases) {
        const auto plan = PlanRecall(look, PowerOn(), c.options);
        EXPECT_EQ(Names(plan.requests), c.sent);
        const std::string preview = scene::PreviewText(plan);
        EXPECT_TRUE(preview.ends_with(c.left)) << preview;
    }
}

TEST(RecallPlan, AScenesAirIsSentOnlyWhenItHoldsIt) {
    // The still is on in the switcher and the scene says nothing of it. Not holding a setting is
    // different from holding it as off, so no STILL goes.
    SwitcherAllData read = PowerOn();
    read.StillState = 1;
    const auto plan = PlanRecall(Holding({{"rate", 2}}), read, {});
    EXPECT_EQ(Names(plan.requests), std::vector<std::string>{"RATE 3"});
}

TEST(RecallPlan, AToggleIsSentOnceAndOnlyWhenItDiffers) {
    // A toggle request flips the state and carries no wanted value, so a second FTB would undo the
    // first. The scene's still is off like the switcher's, and a STILL here would turn it on.
    SwitcherAllData read = PowerOn();
    read.FTB = 1;
    EXPECT_EQ(Names(PlanRecall(Holding({{"ftb", 0}, {"still", 0}}), read, {}).requests),
              std::vector<std::string>{"FTB"});
    EXPECT_TRUE(PlanRecall(Holding({{"ftb", 1}}), read, {}).requests.empty());
}

TEST(RecallPlan, AWipesDirectionLeavesTheTransitionAsTheSceneOrTheSwitcherHasIt) {
    // A wipe request sets the direction and makes the transition a wipe. The transition has to
    // follow it: MIX first and WIPE R second would end on a wipe.
    SwitcherAllData read = PowerOn();  // MIX, wipe left
    // The scene's MIX with its own direction: the direction, then MIX back.
    EXPECT_EQ(
        Names(PlanRecall(Holding({{"transition", devlink::kTransTypeMix}, {"wipe", 4}}), read, {})
                  .requests),
        (std::vector<std::string>{"WIPE R", "MIX"}));
    // Only the direction held: the switcher's FADE is put back.
    read.TransType = devlink::kTransTypeFade;
    // The scene holds one setting, but its request disturbs a second one. The value to put back
    // comes from the read, as the scene has none of its own.
    const auto plan = PlanRecall(Holding({{"wipe", 6}}), read, {});
    EXPECT_EQ(Names(plan.requests), (std::vector<std::string>{"WIPE D", "FADE"}));
    EXPECT_EQ(plan.touched.size(), 2u) << "the transition is confirmed too";
    // A wipe in the scene: one request sets both.
    EXPECT_EQ(
        Names(PlanRecall(Holding({{"transition", devlink::kTransTypeWipe}, {"wipe", 2}}), read, {})
                  .requests),
        std::vector<std::string>{"WIPE U"});
}

TEST(RecallPlan, APositionIsNamedByItsNumber) {
    // 1440 does not fit in one byte, so the name also shows that the request carries the whole
    // position.
    EXPECT_EQ(scene::NameOf(SceneRequest{devlink::CMD_PIP_X, 1440}), "PIP X 1440");
    EXPECT_EQ(scene::NameOf(SceneRequest{devlink::CMD_PIP_Y, 200}), "PIP Y 200");
}

}  // namespace
