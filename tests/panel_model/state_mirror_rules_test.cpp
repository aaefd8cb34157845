/*
 * Feeds whole switcher state records to MirrorSwitcherState and checks where their fields end up:
 * on lamps, in the panel's key states, in calls on the target or in the trace. The lamps go
 * through a real PanelLamps onto recorded keys, while the rest is written down as text by the
 * target. Some tests mirror a second record over the first, since what is left from before matters
 * as much as what is new.
 */
#include "panel_model/state_mirror_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_harness.h"
#include "recording_keys.h"

namespace {

// What the mirror asked of the panel besides lamps, one line per call.
class RecordingTarget final : public MirrorTarget {
  public:
    void EnableMixerControls(bool enable) override {
        calls.push_back(enable ? "mixer on" : "mixer off");
    }
    void ShowChannel(int channel, std::uint8_t code) override {
        // std::to_string takes the byte as an int, so code 7 is written as the digit "7" and not
        // as a control character.
        calls.push_back("channel " + std::to_string(channel) + " " + std::to_string(code));
    }
    void ShowVolume(int channel, std::uint8_t volume) override {
        calls.push_back("volume " + std::to_string(channel) + " " + std::to_string(volume));
    }
    void StartFtbBlink() override { calls.push_back("blink"); }
    void StopFtbBlink() override { calls.push_back("no blink"); }
    // The page is written as its enum number, so renumbering PageKind changes the text the tests
    // expect.
    void ShowPage(PageKind kind) override { calls.push_back("page " + std::to_string(kind)); }

    std::vector<std::string> calls;
};

struct MirrorFixture {
    void Mirror(const devlink::SwitcherAllData& record) {
        MirrorSwitcherState(record, lamps, target);
    }

    PanelState state;
    RecordingKeys keys;
    PanelLamps lamps{state, keys};
    RecordingTarget target;
    testing_support::TraceCapture trace;
};

// A record with much switched on at once, with different values for the two audio channels so that
// a mix-up of channels or of code and volume shows.
devlink::SwitcherAllData Sample() {
    devlink::SwitcherAllData s;
    s.pgmCh = 2;
    s.pvwCh = 9;
    s.AudioType = devlink::kAudioTypeMix;
    s.AudioCh1 = 7;
    s.AudioVol1 = 80;
    s.AudioCh2 = 3;
    s.AudioVol2 = 20;
    s.TransType = devlink::kTransTypeWipe;
    s.WipeType = 6;  // down
    s.FTB = 1;
    s.PIP_State = 1;
    // The position is split into high and low bytes: 0x05 and 0xA0 make 0x05A0, which is 1440. Y
    // sets only its low byte, 0x2C, which is 44. These are the numbers the trace must show.
    s.PIP_Rect_X_H = 0x05;
    s.PIP_Rect_X_L = 0xA0;
    s.PIP_Rect_Y_L = 0x2C;
    s.StillState = 1;
    s.Rate = 2;
    return s;
}

TEST(StateMirror, ShowsEveryFieldOnLampsKeyStatesAndControls) {
    MirrorFixture f;
    f.Mirror(Sample());

    EXPECT_EQ(f.keys.Image(IDC_BTN_PGM2), IDB_PGM1_RED + 1);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PVW_BAR), IDB_PVW_BAR_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_AUDIO_MIX), IDB_MIX_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_WIPE_D), IDB_WIPE_D_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_TRANS_MIX), IDB_MIX);
    EXPECT_EQ(f.keys.Image(IDC_BTN_FTB), IDB_FTB_RED);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PIP), IDB_PIP_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_STILL), IDB_STILL_GREEN);
    // The record counts rates from 0, so Rate 2 is the third key.
    EXPECT_EQ(f.keys.Image(IDC_BTN_RATE3), IDB_RATE3_GREEN);
    // The mirror stores its own on value, not the one a key press stores. PanelLamps leaves FTB
    // dark for this value, so the red lamp checked above has to be lit by the mirror separately.
    EXPECT_EQ(f.state.ftbKey, KeyState::kOnByMirror);
    EXPECT_EQ(f.state.pipKey, KeyState::kOnByMirror);
    EXPECT_EQ(f.state.stillKey, KeyState::kOnByMirror);
    EXPECT_EQ(f.state.audioLamp, AudioLamp::kMix);
    // Down is type 6 in the record but lamp code 1 on the panel; the two numberings must not be
    // mixed.
    EXPECT_EQ(f.state.m_lamp_state.wipeLamp, 1);
    // The whole list is compared, so the order counts too: channel 1 shows its source before its
    // volume, channel 2 the other way round.
    EXPECT_EQ(f.target.calls,
              (std::vector<std::string>{"mixer on", "channel 1 7", "volume 1 80", "volume 2 20",
                                        "channel 2 3", "blink", "page 3"}));
    EXPECT_EQ(f.trace.lines(), (std::vector<std::string>{"XPOS = 1440 \n", "YPOS = 44 \n"}));
}

TEST(StateMirror, WipeDirectionsFollowTheOneTableOfCodes) {
    struct Case {
        std::uint8_t wipeType;
        int key;  // 0: nothing lights
    };
    for (const Case c : {Case{0, IDC_BTN_WIPE_L}, Case{2, IDC_BTN_WIPE_U}, Case{4, IDC_BTN_WIPE_R},
                         Case{6, IDC_BTN_WIPE_D}, Case{5, 0}}) {
        // A new panel for each code, so a lamp left lit by the last code cannot hide a miss. For
        // code 5 all the wipe keys must stay dark.
        MirrorFixture f;
        devlink::SwitcherAllData record;
        record.TransType = devlink::kTransTypeWipe;
        record.WipeType = c.wipeType;
        f.Mirror(record);
        for (const WipeKey& wipe : kWipeKeys) {
            const bool lit = wipe.controlId == c.key;
            EXPECT_EQ(f.keys.Image(wipe.controlId), lit ? FindKeyImages(wipe.controlId)->green
                                                        : FindKeyImages(wipe.controlId)->unlit)
                << int(c.wipeType);
        }
        if (c.key != 0) {
            // The request that key sends carries the same code.
            EXPECT_EQ(FindWipeKey(c.key)->wipeType, c.wipeType);
        }
    }
}

TEST(StateMirror, OffStatesAndAfvDarkenKeysAndStopTheBlink) {
    MirrorFixture f;
    f.Mirror(Sample());
    devlink::SwitcherAllData off;
    off.TransType = devlink::kTransTypeFade;
    // Drops the calls of the first record; otherwise its "mixer on" would still be at the front of
    // the list.
    f.target.calls.clear();
    f.Mirror(off);
    EXPECT_EQ(f.keys.Image(IDC_BTN_FTB), IDB_FTB);
    EXPECT_EQ(f.keys.Image(IDC_BTN_PIP), IDB_PIP);
    EXPECT_EQ(f.keys.Image(IDC_BTN_STILL), IDB_STILL);
    EXPECT_EQ(f.keys.Image(IDC_BTN_AFV), IDB_AFV_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_FADE), IDB_FADE_GREEN);
    EXPECT_EQ(f.keys.Image(IDC_BTN_WIPE_D), IDB_WIPE_D);
    // Rate was not set in this record, and its default lights the first rate key.
    EXPECT_EQ(f.keys.Image(IDC_BTN_RATE1), IDB_RATE1_GREEN);
    EXPECT_EQ(f.target.calls.front(), "mixer off");
    EXPECT_NE(std::find(f.target.calls.begin(), f.target.calls.end(), "no blink"),
              f.target.calls.end());
    // The mirror does not take the key states back: only the keys do.
    EXPECT_EQ(f.state.pipKey, KeyState::kOnByMirror);
}

TEST(StateMirror, RateLampWaitsWhileAnAutoRuns) {
    MirrorFixture f;
    f.lamps.SetRateLamp(1);
    f.state.m_lamp_state.autoLamp = 1;
    devlink::SwitcherAllData record;
    // Rate 2 would light the third key, so the lamp staying at 1 shows that the running AUTO held
    // it back.
    record.Rate = 2;
    f.Mirror(record);
    EXPECT_EQ(f.state.m_lamp_state.rateLamp, 1);
    EXPECT_EQ(f.keys.Image(IDC_BTN_RATE3), IDB_RATE3);
    // A rate the panel has no key for leaves the lamp alone as well.
    f.state.m_lamp_state.autoLamp = 0;
    // The AUTO is over by now, so only the unknown rate can be what keeps the lamp at 1.
    record.Rate = 3;
    f.Mirror(record);
    EXPECT_EQ(f.state.m_lamp_state.rateLamp, 1);
}

}  // namespace
