// Each request kind on the panel, without Qt: the lamps it lights, the timers
// and page it starts, and the frame it sends, whichever way it came in.
#include "panel_model/panel_requests.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/command_effects.h"
#include "link_harness.h"
#include "recording_keys.h"

namespace {

using devlink::OperatorRequest;
using devlink::OperatorRequestOf;

// A key's lit image: green, or red for a key that only lights red.
int Lit(int controlId) {
    // The key must have an entry in the image table, as the result is used without a check. A
    // green image number of 0 means the key has no green image.
    const KeyImages* images = FindKeyImages(controlId);
    return images->green != 0 ? images->green : images->red;
}

// Stands in for the window and the link by recording what the rules ask for. Timers are only noted
// with their period and never fire, so a test plays the clock by calling the On...Tick methods
// itself.
class FakeView final : public PanelView {
  public:
    bool HasSession() override { return has_session; }
    void Send(const OperatorRequest& request,
              const std::function<void(int)>& before_close) override {
        sent.push_back(devlink::NameOf(request));
        // Keeps the expected switcher state in step with what was sent, because the rules can read
        // it back through Expected(). Without this a second request would be judged against the
        // state before the first.
        expected = devlink::AppliedAsSent(expected, request);
        // Runs the callback at once, inside Send, with a fixed result of 20. The callback may be
        // empty, and calling an empty std::function throws.
        if (before_close) before_close(20);
    }
    devlink::SwitcherAllData Expected() override { return expected; }
    void StartTimer(PanelTimer timer, int period_ms) override { timers[timer] = period_ms; }
    void StopTimer(PanelTimer timer) override { timers.erase(timer); }
    void ShowPage(PageKind kind) override { page = kind; }
    void EnableMixerControls(bool enable) override { mixer_controls = enable; }
    void ShowVolumeLevel(int channel, std::uint8_t level) override { slider[channel] = level; }

    bool has_session = true;
    std::vector<std::string> sent;
    devlink::SwitcherAllData expected;
    std::map<PanelTimer, int> timers;
    std::optional<PageKind> page;
    std::optional<bool> mixer_controls;
    std::map<int, int> slider;
};

// The order of the members matters: `lamps` needs `state` and `keys`, and `requests` needs `lamps`
// and `view`, so each is declared after what it refers to.
struct PanelFixture {
    PanelState state;
    RecordingKeys keys;
    PanelLamps lamps{state, keys};
    FakeView view;
    PanelRequests requests{state, lamps, view};
    testing_support::TraceCapture trace;
};

struct LampCase {
    const char* name;
    OperatorRequest request;
    std::vector<std::pair<int, int>> images;  // key, image shown
};

TEST(PanelRequests, EachRequestLightsItsKeyAndSendsItsFrame) {
    const std::vector<LampCase> cases = {
        {"pgm", OperatorRequestOf("pgm", {3}), {{IDC_BTN_PGM3, IDB_PGM1_RED + 2}}},
        {"pvw bar", OperatorRequestOf("pvw", {9}), {{IDC_BTN_PVW_BAR, IDB_PVW_BAR_GREEN}}},
        {"rate", OperatorRequestOf("rate", {2}), {{IDC_BTN_RATE2, Lit(IDC_BTN_RATE2)}}},
        {"fade",
         OperatorRequestOf("transition", {devlink::CMD_TRANS_FADE}),
         {{IDC_BTN_FADE, Lit(IDC_BTN_FADE)}}},
        {"wipe",
         OperatorRequestOf("wipe", {6}),
         {{FindWipeKeyOfType(6)->controlId, Lit(FindWipeKeyOfType(6)->controlId)}}},
        {"still", OperatorRequestOf("still"), {{IDC_BTN_STILL, Lit(IDC_BTN_STILL)}}},
        {"pip on", OperatorRequestOf("pip", {1}), {{IDC_BTN_PIP, Lit(IDC_BTN_PIP)}}},
        {"afv",
         OperatorRequestOf("audio", {devlink::CMD_AUDIO_AFV}),
         {{IDC_BTN_AFV, Lit(IDC_BTN_AFV)}}},
    };
    for (const LampCase& c : cases) {
        // A new panel for each case, so that a lamp or a sent frame left by one case cannot
        // satisfy the next.
        PanelFixture f;
        EXPECT_TRUE(f.requests.Submit(c.request)) << c.name;
        EXPECT_EQ(f.view.sent, std::vector<std::string>{devlink::NameOf(c.request)}) << c.name;
        for (const auto& [key, image] : c.images) EXPECT_EQ(f.keys.Image(key), image) << c.name;
    }
}

TEST(PanelRequests, WithoutASessionSomeKeysStillLightAndNothingIsSent) {
    struct Case {
        OperatorRequest request;
        bool lights;
    };
    // PGM and the transition keys change no lamp without a session, while the others in the table
    // light first and merely send nothing. `changes` counts draws, so it would also catch a key
    // drawn unlit.
    const std::vector<Case> cases = {
        {OperatorRequestOf("pgm", {2}), false},
        {OperatorRequestOf("transition", {devlink::CMD_TRANS_MIX}), false},
        {OperatorRequestOf("rate", {3}), true},
        {OperatorRequestOf("wipe", {0}), true},
        {OperatorRequestOf("still"), true},
        {OperatorRequestOf("ftb"), true},
        {OperatorRequestOf("audio", {devlink::CMD_AUDIO_MIX}), true},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        f.view.has_session = false;
        f.requests.Submit(c.request);
        EXPECT_TRUE(f.view.sent.empty()) << devlink::NameOf(c.request);
        EXPECT_EQ(f.keys.changes > 0, c.lights) << devlink::NameOf(c.request);
    }
}

TEST(PanelRequests, CutSwapsTheRowsBetweenItsPauseAndTheSocketsClose) {
    PanelFixture f;
    f.lamps.SetPgmLamp(1);
    f.lamps.SetPvwLamp(2);
    f.requests.Submit(OperatorRequestOf("cut"));
    // The 20 is the result the fake hands to the callback. The exact order of the lines is the
    // point: the rows swap only after the send has been reported.
    EXPECT_EQ(f.trace.lines(),
              (std::vector<std::string>{"sendRet 20\n", "send cut\n", "SwitchPvmPgm  \n"}));
    EXPECT_EQ(f.state.m_lamp_state.pgmLamp, 2);
    EXPECT_EQ(f.state.m_lamp_state.pvwLamp, 1);
}

TEST(PanelRequests, AutoRunsItsProgressAndRefusesASecondWhileItRuns) {
    PanelFixture f;
    f.lamps.SetPgmLamp(1);
    f.lamps.SetPvwLamp(2);
    f.requests.Submit(OperatorRequestOf("auto"));
    EXPECT_EQ(f.view.timers.at(PanelTimer::kAuto), PanelRequests::kAutoPeriodMs);
    // One tick is played before the second request, so that the AUTO is visibly under way
    // (autoLamp is 1) when the request is refused.
    f.requests.OnAutoTick();
    EXPECT_EQ(f.state.m_lamp_state.autoLamp, 1);
    f.requests.Submit(OperatorRequestOf("auto"));
    EXPECT_EQ(f.view.sent.size(), 1u);
    EXPECT_EQ(f.trace.Count(" is auto now ,return \n"), 1);
    // With the tick above this makes 50, and the count stands at 100: two per tick on average. At
    // 100 the timer stops, autoLamp clears and the rows swap, so PGM goes from 1 to 2.
    for (int tick = 0; tick < 49; ++tick) f.requests.OnAutoTick();
    EXPECT_EQ(f.state.c_nb_auto, 100);
    EXPECT_FALSE(f.view.timers.contains(PanelTimer::kAuto));
    EXPECT_EQ(f.state.m_lamp_state.autoLamp, 0);
    EXPECT_EQ(f.state.m_lamp_state.pgmLamp, 2) << "the rows swap as the AUTO ends";
}

TEST(PanelRequests, FtbBlinksWhileOurRequestsLeaveTheSwitcherBlack) {
    PanelFixture f;
    f.requests.Submit(OperatorRequestOf("ftb"));
    EXPECT_TRUE(f.view.timers.contains(PanelTimer::kFtbBlink));
    // The same request turns the black off again. Both frames have the name "FTB", so the blink
    // timer and the lamp are what tell the two presses apart.
    f.requests.Submit(OperatorRequestOf("ftb"));
    EXPECT_FALSE(f.view.timers.contains(PanelTimer::kFtbBlink));
    EXPECT_EQ(f.keys.Image(IDC_BTN_FTB), FindKeyImages(IDC_BTN_FTB)->unlit);
    EXPECT_EQ(f.view.sent, (std::vector<std::string>{"FTB", "FTB"}));
}

TEST(PanelRequests, PipShowsItsPageAndTheKeyAsksForTheOtherState) {
    PanelFixture f;
    f.requests.Submit(f.requests.PipKeyRequest());
    EXPECT_EQ(f.view.page, kPipPage);
    // The request has to be built anew after the first was submitted, since PipKeyRequest looks at
    // the current state: first it asks for on, now for off.
    f.requests.Submit(f.requests.PipKeyRequest());
    EXPECT_EQ(f.view.page, kPlaceholderPage);
    EXPECT_EQ(f.view.sent, (std::vector<std::string>{"PIP ON", "PIP OFF"}));
    EXPECT_FALSE(f.requests.Submit({devlink::CMD_PIP, 2})) << "no key asks for PIP 2";
}

TEST(PanelRequests, VolumeMovesTheSliderAsADragWould) {
    PanelFixture f;
    // Channel 2 at level 70. One request must reach four places: the slider, the stored volume,
    // the trace and the frame.
    f.requests.Submit(OperatorRequestOf("volume", {2, 70}));
    EXPECT_EQ(f.view.slider.at(2), 70);
    EXPECT_EQ(f.state.m_lamp_state.vol2, 70);
    EXPECT_EQ(f.trace.Count(" 70  esc  \n"), 1);
    EXPECT_EQ(f.view.sent, std::vector<std::string>{"VOLUME 2 70"});
}

TEST(PanelRequests, FunctionKeysFlashAndOnlyF2AndF3Send) {
    PanelFixture f;
    f.requests.Submit(OperatorRequestOf("f3"));
    EXPECT_EQ(f.state.c_fkey_lit, 3);
    f.requests.OnFunctionFlashTick();
    // Function key controls are numbered in a run, so F3 is IDC_BTN_F1 + 2. The lit image is
    // checked after one tick, as the flash is drawn by the timer; 20 further ticks are enough to
    // end it and stop the timer.
    EXPECT_EQ(f.keys.Image(IDC_BTN_F1 + 2), Lit(IDC_BTN_F1 + 2));
    for (int tick = 0; tick < 20; ++tick) f.requests.OnFunctionFlashTick();
    EXPECT_EQ(f.keys.Image(IDC_BTN_F1 + 2), FindKeyImages(IDC_BTN_F1 + 2)->unlit);
    EXPECT_FALSE(f.view.timers.contains(PanelTimer::kFunctionFlash));
    // F5 is pressed after F3 has gone out, and the list of frames still holds F3 alone.
    f.requests.PressFunctionKey(5);
    EXPECT_EQ(f.view.sent, std::vector<std::string>{"F3"});
}

TEST(PanelRequests, ARequestNoKeyMakesIsLeftToTheSession) {
    PanelFixture f;
    EXPECT_FALSE(f.requests.Submit({devlink::CMD_PGM, 7}));
    // This is the raw code, not the operator's number: the operator's rate 3 lights a key in the
    // test without a session, but code 3 names no key. A refused request must leave no trace on
    // the panel, so the frames and the draws are both checked.
    EXPECT_FALSE(f.requests.Submit({devlink::CMD_RATE, 3}));
    EXPECT_FALSE(f.requests.Submit({devlink::CMD_PIP_SIZE, 1}));
    EXPECT_TRUE(f.view.sent.empty());
    EXPECT_EQ(f.keys.changes, 0);
}

}  // namespace
