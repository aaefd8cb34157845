// The cue show as OSC tells it: its words come in as /vaz/cue/..., and the
// feedback targets hear the current and the next cue as they change, why a
// run stopped and that the list has ended; a name or reason is one OSC
// string, cut short before a whole character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/osc_feedback.h"
#include "bridge/session_bridge.h"
#include "bridge_fixture.h"
#include "cue_session_fixture.h"

namespace {

using bridge::OscMessage;
using Phase = cue::ShowState::Phase;

constexpr std::uint16_t kOscPort = 9000;
// Commands come from this address, and the feedback goes to kTarget on another port, so what the
// target hears is never mixed with packets for the sender.
constexpr net::Endpoint kDesk{0x7F000001, 53000};
constexpr net::Endpoint kTarget{0x7F000001, 9001};

OscMessage Text(const char* address, const std::string& text) {
    return {address, {text}};
}

// A show-control PC running the cue show over OSC, one feedback target.
class CueOscFeedbackTest : public testing::Test, public testing_support::CueSession {
  protected:
    // The bridge is built on intake_, a member of the base, which is complete by now. Options() is
    // static because it runs while this object is still being constructed.
    CueOscFeedbackTest() : osc_(intake_, Options(), [](std::string_view) {}) {
        WriteList("sunday", testing_support::kTwoCues);
    }
    // Opening is done here and not in the constructor because ASSERT_TRUE returns from the
    // function it is in, which a constructor does not allow.
    void SetUp() override { ASSERT_TRUE(osc_.Open()); }

    static bridge::BridgeOptions Options() {
        bridge::BridgeOptions options;
        options.osc_port = kOscPort;
        options.follow_ms = 0;
        options.feedback = {kTarget};
        return options;
    }

    // Puts the encoded message on the fake network, then tells the bridge by hand that its socket
    // is readable. The session takes no turn here, so a GO has begun its cue but its steps still
    // wait for RunUntil.
    void Osc(const OscMessage& message) {
        harness_.system.DeliverTo(0, kDesk, kOscPort, bridge::EncodeOscMessage(message));
        osc_.OnOscReadable();
    }

    // The target's /vaz/cue/ messages since the last look.
    std::vector<OscMessage> CueNews() {
        // Reads the sent packets from the mark seen_ onward, then moves the mark to the end, so
        // each message is returned once. Other feedback to the target is filtered out, as a
        // changed preview may be told too.
        std::vector<OscMessage> news;
        for (const OscMessage& message :
             testing_support::OscSentTo(harness_.system, kTarget, seen_)) {
            if (message.address.starts_with("/vaz/cue/")) news.push_back(message);
        }
        seen_ = harness_.system.sent().size();
        return news;
    }

    bridge::SessionBridge osc_;
    std::size_t seen_ = 0;
};

TEST_F(CueOscFeedbackTest, AShortRunIsToldAsItGoes) {
    Osc(Text("/vaz/cue/load", "sunday"));
    // Only the next cue is told: the current name is still empty, as it was before the load.
    EXPECT_EQ(CueNews(), (std::vector<OscMessage>{Text("/vaz/cue/next", "Welcome")}));

    Osc({"/vaz/cue/go", {std::int64_t{1}}});
    EXPECT_EQ(CueNews(), (std::vector<OscMessage>{Text("/vaz/cue/current", "Welcome"),
                                                  Text("/vaz/cue/next", "Finale")}));
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    EXPECT_EQ(switcher_.state().pvwCh, 3);
    EXPECT_EQ(CueNews(), std::vector<OscMessage>{}) << "neither name changed as the cue ended";

    Osc({"/vaz/cue/go", {}});
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kDone; })) << show().reason;
    EXPECT_EQ(switcher_.state().pvwCh, 4);
    // This look covers the whole last cue. Its GO changes both names, the next one to an empty
    // string as no cue follows, and done comes last, without an argument.
    EXPECT_EQ(CueNews(), (std::vector<OscMessage>{Text("/vaz/cue/current", "Finale"),
                                                  Text("/vaz/cue/next", ""),
                                                  OscMessage{"/vaz/cue/done", {}}}));
}

TEST_F(CueOscFeedbackTest, AStoppedRunIsToldWithItsReasonAndAGoRetries) {
    Osc(Text("/vaz/cue/load", "sunday"));
    Osc({"/vaz/cue/go", {}});
    // Called only to move the mark past the news of the load and the GO.
    CueNews();
    Osc({"/vaz/cue/stop", {true}});
    ASSERT_EQ(show().phase, Phase::kStopped);
    // No session turn was taken between GO and stop, so the preview is still the one the switcher
    // started with.
    ASSERT_EQ(switcher_.state().pvwCh, 2) << "stopped before its step was sent";
    EXPECT_EQ(
        CueNews(),
        (std::vector<OscMessage>{Text(
            "/vaz/cue/stopped", "stopped at cue 1 \"Welcome\", step 1: stopped by the operator")}));

    Osc({"/vaz/cue/go", {}});
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    EXPECT_EQ(switcher_.state().pvwCh, 3) << "the step stopped at was run again";
    EXPECT_EQ(CueNews(), std::vector<OscMessage>{}) << "the same cue, the same next";
    // A list loaded again starts over.
    Osc(Text("/vaz/cue/load", "sunday"));
    // Welcome was the last current name told, so the reload has to clear it with an empty string;
    // next goes back from Finale to Welcome.
    EXPECT_EQ(CueNews(), (std::vector<OscMessage>{Text("/vaz/cue/current", ""),
                                                  Text("/vaz/cue/next", "Welcome")}));
}

struct CutCase {
    const char* what;
    std::string name;
    std::string sent;
};

// The bound is 255 bytes, and a character that would cross it is dropped whole. Two-byte
// characters fit 127 times, giving 254 bytes; three-byte ones fit 85 times, giving exactly 255.
// With an "a" in front, 84 of them make 253 bytes and one more would make 256, so the text ends at
// 253.
TEST(CueOscText, ANameIsCutBeforeAWholeCharacter) {
    const std::string e_acute = "\xc3\xa9";   // two bytes
    const std::string euro = "\xe2\x82\xac";  // three
    std::string e_acutes;
    for (int i = 0; i < 200; ++i) e_acutes += e_acute;
    std::string euros;
    for (int i = 0; i < 100; ++i) euros += euro;
    const CutCase cases[] = {
        {"short", "Welcome", "Welcome"},
        {"exactly the bound", std::string(255, 'a'), std::string(255, 'a')},
        {"one byte past it", std::string(256, 'a'), std::string(255, 'a')},
        {"two-byte characters", e_acutes, e_acutes.substr(0, 254)},
        {"three-byte characters", euros, euros.substr(0, 255)},
        {"one past a whole three-byte", "a" + euros, "a" + euros.substr(0, 252)},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case makes the name count as a change. The empty next name
        // matches what the record starts with, so two messages are expected and not three.
        bridge::CueFeedbackTold told;
        cue::ShowState state;
        state.phase = Phase::kStopped;
        state.reason = c.name;
        const std::vector<OscMessage> news = bridge::CueFeedback(told, state, c.name, "");
        ASSERT_EQ(news.size(), 2u);
        EXPECT_EQ(news[0], Text("/vaz/cue/current", c.sent));
        EXPECT_EQ(news[1], Text("/vaz/cue/stopped", c.sent));
        // Ties the lengths written in the table to the bridge's own constant.
        EXPECT_LE(c.sent.size(), bridge::kMaxOscTextBytes);
    }
}

}  // namespace
