/*
 * Drives the lamp rules with no window: calls on PanelLamps write lamp codes into a PanelState and
 * push images into RecordingKeys, and the tests check both. Lamps in a row or group exclude each
 * other, so the order of calls matters: setting one also darkens the key set before it. A key that
 * was never drawn reads as unlit.
 */
#include "panel_model/panel_lamps.h"

#include <gtest/gtest.h>

#include "link_harness.h"
#include "recording_keys.h"

namespace {

// `lamps` is built on the two members above it, and members are constructed in the order they are
// declared, so it has to stay last.
struct LampFixture {
    PanelState state;
    RecordingKeys keys;
    PanelLamps lamps{state, keys};
};

TEST(PanelLamps, EachRowLightsOneSourceAndUnlightsTheOneBefore) {
    LampFixture f;
    f.lamps.SetPgmLamp(2);
    f.lamps.SetPgmLamp(9);
    f.lamps.SetPvwLamp(4);
    // Source images are numbered in a run, so source n has the first image plus n - 1: source 2
    // unlit is IDB_SRC1 + 1. Code 9 is the bar, which has images of its own.
    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM2), IDB_SRC1 + 1);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM_BAR), IDB_PGM_BAR_RED);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW4), IDB_PVW1_GREEN + 3);
    EXPECT_EQ(f.state.m_lamp_state.pgmLamp, 9);
    EXPECT_EQ(f.state.m_lamp_state.pvwLamp, 4);
    // A code that names no key unlights the row and lights nothing.
    f.lamps.SetPvwLamp(7);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW4), IDB_SRC4);
    EXPECT_EQ(f.state.m_lamp_state.pvwLamp, 7);
}

TEST(PanelLamps, SwitchExchangesTheRowsAndRedrawsEqualRows) {
    LampFixture f;
    f.lamps.SetPgmLamp(1);
    f.lamps.SetPvwLamp(3);
    f.lamps.SwitchPvmPgm();
    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM3), IDB_PGM1_RED + 2);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM1), IDB_SRC1);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW1), IDB_PVW1_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW3), IDB_SRC1 + 2);

    // Equal rows: both keys are drawn again, lit.
    f.lamps.SetPvwLamp(3);
    // Forgetting the images makes both keys read as unlit, so the checks below pass only if the
    // switch really draws them again.
    f.keys.shown.clear();
    f.lamps.SwitchPvmPgm();
    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM3), IDB_PGM1_RED + 2);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW3), IDB_PVW1_GREEN + 2);
}

TEST(PanelLamps, RateIsNotDrawnAgainButTransitionGroupsAre) {
    LampFixture f;
    f.lamps.SetRateLamp(2);
    const int after_first = f.keys.changes;
    f.lamps.SetRateLamp(2);
    EXPECT_EQ(f.keys.changes, after_first);

    // Here code 1 is FADE; SetWipeLamp counts the same group differently and reaches FADE with 5.
    f.lamps.SetTransLamp(1);
    const int after_fade = f.keys.changes;
    f.lamps.SetTransLamp(1);  // unlit and lit again
    EXPECT_EQ(f.keys.changes, after_fade + 2);
    EXPECT_EQ(f.keys.Image(IDC_BTN_FADE), IDB_FADE_GREEN);
}

TEST(PanelLamps, TheTransitionGroupShareOneLampAcrossWipesMixAndFade) {
    struct Case {
        std::uint8_t lamp;
        int key;
        int lit;
    };
    const Case cases[] = {
        {0, IDC_BTN_WIPE_U, IDB_WIPE_U_GREEN}, {1, IDC_BTN_WIPE_D, IDB_WIPE_D_GREEN},
        {2, IDC_BTN_WIPE_L, IDB_WIPE_L_GREEN}, {3, IDC_BTN_WIPE_R, IDB_WIPE_R_GREEN},
        {4, IDC_BTN_TRANS_MIX, IDB_MIX_GREEN}, {5, IDC_BTN_FADE, IDB_FADE_GREEN},
    };
    LampFixture f;
    // 0 stands for no key lit yet, so the first round has nothing to find dark.
    int previous = 0;
    for (const Case& c : cases) {
        f.lamps.SetWipeLamp(c.lamp);
        EXPECT_EQ(f.keys.Image(c.key), c.lit) << int(c.lamp);
        if (previous != 0) {
            EXPECT_EQ(f.keys.Image(previous), FindKeyImages(previous)->unlit);
        }
        previous = c.key;
    }
    f.lamps.SetWipeLamp(6);  // no key: the last one goes dark
    EXPECT_EQ(f.keys.Image(IDC_BTN_FADE), IDB_FADE);
}

TEST(PanelLamps, EffectKeysLightOnlyForTheirOwnOnValue) {
    LampFixture f;
    f.lamps.SetFtbKey(KeyState::kFtbOn);
    EXPECT_EQ(f.keys.Image(IDC_BTN_FTB), IDB_FTB_RED);
    f.lamps.SetFtbKey(KeyState::kOnByMirror);  // not FTB's own on value: unlit
    EXPECT_EQ(f.keys.Image(IDC_BTN_FTB), IDB_FTB);
    // The state keeps the value it was given even though the lamp stays dark.
    EXPECT_EQ(f.state.ftbKey, KeyState::kOnByMirror);

    f.lamps.SetPipKey(KeyState::kPipOn);
    f.lamps.SetStillKey(KeyState::kStillOn);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PIP), IDB_PIP_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_STILL), IDB_STILL_GREEN);
    f.lamps.SetPipKey(KeyState::kOff);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PIP), IDB_PIP);

    f.lamps.SetAudioLamp(AudioLamp::kAfv);
    // The audio keys form a pair: lighting MIX must also put out AFV.
    f.lamps.SetAudioLamp(AudioLamp::kMix);
    EXPECT_EQ(f.keys.Image(IDC_BTN_AFV), IDB_AFV);
    EXPECT_EQ(f.keys.Image(IDC_BTN_AUDIO_MIX), IDB_MIX_GREEN);
}

}  // namespace
