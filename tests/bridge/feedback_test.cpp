// The feedback values of a state, which of them changed, and the state our
// own requests are expected to leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/osc_feedback.h"
#include "link/command_catalogue.h"
#include "link/command_effects.h"

namespace {

using bridge::OscMessage;
using devlink::SwitcherAllData;

// The value is held as std::int64_t, as the volume entries below spell it out, so a comparison
// covers the kind of argument as well as the number.
OscMessage Int(const char* address, std::int64_t value) {
    return {address, {value}};
}

// The literal becomes a std::string before it is an argument, so two messages are compared by
// their text and not by a pointer.
OscMessage Text(const char* address, const char* value) {
    return {address, {std::string(value)}};
}

// The state every test here starts from. Program and preview differ so that a cut shows as a swap,
// and FTB starts at 1 while STILL starts at 0 so that the two toggles are seen in opposite
// directions. Changing a value here changes what the other tests expect.
SwitcherAllData Sample() {
    SwitcherAllData state;
    state.pgmCh = 3;
    state.pvwCh = 9;
    state.FTB = 1;
    state.StillState = 0;
    state.PIP_State = 1;
    // Counted from 0 in the state and from 1 in the feedback: the 2 here is expected as /vaz/rate
    // 3.
    state.Rate = 2;
    state.TransType = devlink::kTransTypeFade;
    state.WipeType = 4;
    state.AudioType = devlink::kAudioTypeMix;
    state.AudioVol1 = 80;
    state.AudioVol2 = 5;
    return state;
}

// Vectors are compared in order, so a value that moves fails here; the next test also relies on
// these positions. The two volumes share one address and are told apart by their first argument: 1
// carries AudioVol1 (80), 2 carries AudioVol2 (5).
TEST(Feedback, EveryValueInItsOrder) {
    const std::vector<OscMessage> expected = {
        Int("/vaz/online", 1),
        Int("/vaz/pgm", 3),
        Int("/vaz/pvw", 9),
        Int("/vaz/ftb", 1),
        Int("/vaz/still", 0),
        Int("/vaz/pip", 1),
        Int("/vaz/rate", 3),
        Text("/vaz/transition", "fade"),
        Text("/vaz/wipe", "r"),
        Text("/vaz/audio", "mix"),
        {"/vaz/volume", {std::int64_t{1}, std::int64_t{80}}},
        {"/vaz/volume", {std::int64_t{2}, std::int64_t{5}}},
    };
    EXPECT_EQ(bridge::FeedbackMessages(Sample(), true), expected);
}

TEST(Feedback, NamesOfTransitionsWipeDirectionsAndAudioModes) {
    struct Case {
        std::uint8_t trans_type;
        std::uint8_t wipe_type;
        std::uint8_t audio_type;
        const char* transition;
        const char* wipe;
        const char* audio;
    };
    // The first three cases cover wipe types 0, 2 and 6 as l, u and d; type 4, r, is in the full
    // list above. The last case has numbers without a name, which are sent as their digits:
    // transition 3 becomes "3".
    for (const Case& c : {Case{1, 0, 0, "mix", "l", "afv"}, Case{4, 2, 1, "wipe", "u", "mix"},
                          Case{4, 6, 1, "wipe", "d", "mix"}, Case{3, 5, 7, "3", "5", "7"}}) {
        SwitcherAllData state = Sample();
        state.TransType = c.trans_type;
        state.WipeType = c.wipe_type;
        state.AudioType = c.audio_type;
        const std::vector<OscMessage> messages = bridge::FeedbackMessages(state, true);
        // Positions 7 to 9 follow online, pgm, pvw, ftb, still, pip and rate in the full list.
        EXPECT_EQ(messages[7], Text("/vaz/transition", c.transition));
        EXPECT_EQ(messages[8], Text("/vaz/wipe", c.wipe));
        EXPECT_EQ(messages[9], Text("/vaz/audio", c.audio));
    }
}

// With no state there is nothing to report but the connection: the other values are left out, not
// sent as zeros.
TEST(Feedback, OnlyOnlineWhileNoStateIsKnown) {
    EXPECT_EQ(bridge::FeedbackMessages(std::nullopt, false),
              std::vector<OscMessage>{Int("/vaz/online", 0)});
}

TEST(Feedback, ChangedValuesOnlyAndAllOfThemAfterTheFirstRead) {
    const auto before = bridge::FeedbackMessages(Sample(), true);
    SwitcherAllData after_state = Sample();
    after_state.pgmCh = 4;
    after_state.AudioVol2 = 6;
    const auto after = bridge::FeedbackMessages(after_state, true);
    // A volume counts as changed by its channel, not by its address alone: channel 2 went from 5
    // to 6 and is listed, channel 1 stayed at 80 and is not.
    EXPECT_EQ(bridge::ChangedFeedback(before, after),
              (std::vector<OscMessage>{Int("/vaz/pgm", 4),
                                       {"/vaz/volume", {std::int64_t{2}, std::int64_t{6}}}}));
    EXPECT_TRUE(bridge::ChangedFeedback(after, after).empty());

    // The list without a state holds only online 0, so against it each value is new and online
    // itself goes to 1: the whole later list comes back, in its order.
    const auto unknown = bridge::FeedbackMessages(std::nullopt, false);
    EXPECT_EQ(bridge::ChangedFeedback(unknown, after), after);
    // The state is the same on both sides, so the connection flag alone accounts for the one
    // message.
    EXPECT_EQ(bridge::ChangedFeedback(before, bridge::FeedbackMessages(Sample(), false)),
              std::vector<OscMessage>{Int("/vaz/online", 0)});
}

// The change is made to a copy of the sample and the whole state is compared, so a field the
// change leaves alone is also checked to stay as it was.
struct ExpectedCase {
    const char* name;
    devlink::OperatorRequest request;
    std::function<void(SwitcherAllData&)> change;
};

TEST(AppliedAsSent, OurRequestsChangeWhatTheFeedbackShows) {
    using namespace devlink;
    // Cut swaps 3 and 9, and the toggles turn over what the sample holds (FTB 1 to 0, STILL 0 to
    // 1). A wipe sets two fields at once: 0x29 leaves the wipe transition and WipeType 6, the one
    // the feedback names d. An empty change means that the prediction must leave the state
    // untouched, as for AUTO, F2 and F3.
    const std::vector<ExpectedCase> cases = {
        {"pgm", {CMD_PGM, 2}, [](auto& s) { s.pgmCh = 2; }},
        {"pvw", {CMD_PVW, 4}, [](auto& s) { s.pvwCh = 4; }},
        {"cut", {CMD_CUT, {}}, [](auto& s) { s.pgmCh = 9, s.pvwCh = 3; }},
        {"auto waits for the read", {CMD_AUTO, {}}, [](auto&) {}},
        {"ftb toggles", {CMD_FTB, {}}, [](auto& s) { s.FTB = 0; }},
        {"still toggles", {CMD_STILL, {}}, [](auto& s) { s.StillState = 1; }},
        {"pip", {CMD_PIP, 0}, [](auto& s) { s.PIP_State = 0; }},
        {"mix", {CMD_TRANS_MIX, {}}, [](auto& s) { s.TransType = kTransTypeMix; }},
        {"fade", {CMD_TRANS_FADE, {}}, [](auto& s) { s.TransType = kTransTypeFade; }},
        {"wipe down",
         {CMD_TRANS_WIPE, 0x29},
         [](auto& s) { s.TransType = kTransTypeWipe, s.WipeType = 6; }},
        {"rate", {CMD_RATE, 0}, [](auto& s) { s.Rate = 0; }},
        {"afv", {CMD_AUDIO_AFV, {}}, [](auto& s) { s.AudioType = kAudioTypeAfv; }},
        {"mix", {CMD_AUDIO_MIX, {}}, [](auto& s) { s.AudioType = kAudioTypeMix; }},
        {"volume 1", {CMD_AUDIO_VOL1, 33}, [](auto& s) { s.AudioVol1 = 33; }},
        {"volume 2", {CMD_AUDIO_VOL2, 44}, [](auto& s) { s.AudioVol2 = 44; }},
        {"f2", {CMD_F2, {}}, [](auto&) {}},
        {"f3", {CMD_F3, {}}, [](auto&) {}},
    };
    for (const ExpectedCase& c : cases) {
        SwitcherAllData expected = Sample();
        c.change(expected);
        EXPECT_EQ(devlink::AppliedAsSent(Sample(), c.request), expected) << c.name;
    }
}

}  // namespace
