// The surface's lamps follow the switcher as the session's reads show it:
// every lamp at the first read, then what changed; FTB blinks while black;
// and a fader under the operator's hand is not sent its own level back.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "midi_fixture.h"

namespace {

using testing_support::MidiPc;
using Lamps = std::vector<std::pair<int, int>>;

TEST(MidiLamps, TheFirstReadSetsEveryLamp) {
    MidiPc pc;  // read once: PGM 1, PVW 2, volume 1 at 80, not black
    // In the map's order; 80 of 100 is 102 of 127, to the nearest.
    EXPECT_EQ(pc.LampsSince({0, 0, 0}), (Lamps{{36, 0}, {37, 0}, {38, 0}, {40, 127}, {7, 102}}));
}

struct LampCase {
    const char* name;
    std::function<void(devlink::SwitcherAllData&)> front_panel;
    Lamps lamps;
};

class MidiLampChanges : public testing::TestWithParam<LampCase> {};

TEST_P(MidiLampChanges, FollowTheNextRead) {
    MidiPc pc;
    const auto mark = pc.Now();
    pc.FrontPanel(GetParam().front_panel);
    pc.RunSession();
    EXPECT_TRUE(pc.LampsSince(mark).empty()) << "nothing before a read shows it";
    pc.Read();
    EXPECT_EQ(pc.LampsSince(mark), GetParam().lamps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MidiLampChanges,
    testing::Values(LampCase{"pvw_4_lights_its_pad", [](auto& s) { s.pvwCh = 4; }, {{37, 127}}},
                    LampCase{"pgm_3_moves_the_program_lamps",
                             [](auto& s) {
                                 s.pvwCh = 1;
                                 s.pgmCh = 3;
                             },
                             {{36, 127}, {40, 0}}},
                    LampCase{"ftb_blinks_while_black", [](auto& s) { s.FTB = 1; }, {{38, 2}}},
                    LampCase{
                        "the_volume_moves_the_fader", [](auto& s) { s.AudioVol1 = 20; }, {{7, 25}}},
                    LampCase{"a_change_no_lamp_shows", [](auto& s) { s.Rate = 2; }, {}},
                    LampCase{"nothing_changed", [](auto&) {}, {}}),
    [](const testing::TestParamInfo<LampCase>& param) { return param.param.name; });

TEST(MidiLamps, BlackEndedStopsTheBlink) {
    MidiPc pc;
    pc.FrontPanel([](auto& s) { s.FTB = 1; });
    pc.Read();
    const auto mark = pc.Now();
    pc.FrontPanel([](auto& s) { s.FTB = 0; });
    pc.Read();
    EXPECT_EQ(pc.LampsSince(mark), (Lamps{{38, 0}}));
}

TEST(MidiEcho, AFaderMovedIsNotSentItsOwnLevelBack) {
    MidiPc pc;
    const auto mark = pc.Now();
    pc.Surface({0xB0, 7, 127});
    ASSERT_EQ(pc.switcher().state().AudioVol1, 100);
    pc.Read();
    EXPECT_TRUE(pc.LampsSince(mark).empty()) << "the hand is on it";
    pc.system().AdvanceMs(bridge::kHandOnMs);
    pc.RunSession();
    pc.Read();
    EXPECT_TRUE(pc.LampsSince(mark).empty()) << "it shows where the hand left it";
}

TEST(MidiEcho, ALevelThatCameMeanwhileIsSentOnceTheHandIsOff) {
    MidiPc pc;
    const auto mark = pc.Now();
    pc.Surface({0xB0, 7, 64});
    pc.FrontPanel([](auto& s) { s.AudioVol1 = 20; });
    pc.Read();
    // The exchanges take the fake network's milliseconds too.
    pc.system().AdvanceMs(bridge::kHandOnMs / 2);
    pc.RunSession();
    EXPECT_TRUE(pc.LampsSince(mark).empty()) << "the hand is still on it";
    pc.system().AdvanceMs(bridge::kHandOnMs / 2);
    pc.RunSession();
    EXPECT_EQ(pc.LampsSince(mark), (Lamps{{7, 25}}));
}

TEST(MidiEcho, APadsLampIsNeverHeld) {
    MidiPc pc;
    const auto mark = pc.Now();
    pc.Surface({0x90, 37, 100});
    pc.Read();
    EXPECT_EQ(pc.LampsSince(mark), (Lamps{{37, 127}}));
}

}  // namespace
