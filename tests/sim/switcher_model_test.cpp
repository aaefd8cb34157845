// What every command does to a simulated switcher's state.
#include "switcher_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/command_catalogue.h"

namespace {

using devlink::SwitcherAllData;
using sim::ReplyKind;

// Indexed by the rate, 0 to 2. The three values differ so that a model using the wrong rate would
// end at the wrong time.
constexpr sim::AutoDurations kDurations = {100, 200, 300};

// The two middle values are the same for every request here, so results depend only on the code,
// the payload and the time.
sim::Request Req(std::uint8_t code, std::vector<std::uint8_t> payload = {}) {
    return {code, 0x42, 0x01, std::move(payload)};
}

// Puts the low byte first, the order in which the position commands carry it: 1440 is 0x05A0 and
// becomes 0xA0, 0x05.
sim::Request Position(std::uint8_t code, std::uint16_t position) {
    return Req(code, {static_cast<std::uint8_t>(position & 0xFF),
                      static_cast<std::uint8_t>(position >> 8)});
}

// Joins the two bytes the state keeps for one coordinate: 0x05 and 0xA0 give 5 * 256 + 160 = 1440.
std::uint16_t X(const SwitcherAllData& s) {
    return static_cast<std::uint16_t>(s.PIP_Rect_X_H << 8 | s.PIP_Rect_X_L);
}

std::uint16_t Y(const SwitcherAllData& s) {
    return static_cast<std::uint16_t>(s.PIP_Rect_Y_H << 8 | s.PIP_Rect_Y_L);
}

// A command without an answer. The change is applied to a copy of the starting state, which gives
// the whole state expected afterwards.
struct SendOnlyCase {
    const char* name;
    sim::Request request;
    std::function<void(SwitcherAllData&)> change;
};

// Compares complete states, so a command that also touches a field it should leave alone fails as
// well.
TEST(SwitcherModel, SendOnlyCommandsChangeExactlyTheirFields) {
    const SwitcherAllData start = sim::DefaultSwitcherState();
    // The table relies on these two: CUT shows only because the buses differ, and PGM 3 and PVW 4
    // must be new values.
    ASSERT_EQ(start.pgmCh, 1);
    ASSERT_EQ(start.pvwCh, 2);
    // Payloads are not always stored as sent. The wipe codes 0x23, 0x25, 0x27 and 0x29 become
    // types 0, 2, 4 and 6, which is the code less 0x23; a PIP value of 7 is stored as 1; a volume
    // of 250 is stored as 100.
    const std::vector<SendOnlyCase> cases = {
        {"PGM 3", Req(devlink::CMD_PGM, {3}), [](auto& s) { s.pgmCh = 3; }},
        {"PGM BAR", Req(devlink::CMD_PGM, {9}), [](auto& s) { s.pgmCh = 9; }},
        {"PVW 4", Req(devlink::CMD_PVW, {4}), [](auto& s) { s.pvwCh = 4; }},
        {"CUT", Req(devlink::CMD_CUT), [](auto& s) { std::swap(s.pgmCh, s.pvwCh); }},
        {"FTB", Req(devlink::CMD_FTB), [](auto& s) { s.FTB = 1; }},
        {"PIP on", Req(devlink::CMD_PIP, {1}), [](auto& s) { s.PIP_State = 1; }},
        {"PIP any non-zero is on", Req(devlink::CMD_PIP, {7}), [](auto& s) { s.PIP_State = 1; }},
        {"STILL", Req(devlink::CMD_STILL), [](auto& s) { s.StillState = 1; }},
        {"FADE", Req(devlink::CMD_TRANS_FADE), [](auto& s) { s.TransType = 2; }},
        {"WIPE left", Req(devlink::CMD_TRANS_WIPE, {0x23}),
         [](auto& s) { s.TransType = 4, s.WipeType = 0; }},
        {"WIPE up", Req(devlink::CMD_TRANS_WIPE, {0x25}),
         [](auto& s) { s.TransType = 4, s.WipeType = 2; }},
        {"WIPE right", Req(devlink::CMD_TRANS_WIPE, {0x27}),
         [](auto& s) { s.TransType = 4, s.WipeType = 4; }},
        {"WIPE down", Req(devlink::CMD_TRANS_WIPE, {0x29}),
         [](auto& s) { s.TransType = 4, s.WipeType = 6; }},
        {"RATE3", Req(devlink::CMD_RATE, {2}), [](auto& s) { s.Rate = 2; }},
        {"audio MIX", Req(devlink::CMD_AUDIO_MIX), [](auto& s) { s.AudioType = 1; }},
        {"CH1 MIC2", Req(devlink::CMD_AUDIO_CH1, {0}), [](auto& s) { s.AudioCh1 = 0; }},
        {"CH2 IN 4", Req(devlink::CMD_AUDIO_CH2, {6}), [](auto& s) { s.AudioCh2 = 6; }},
        {"VOL1 42", Req(devlink::CMD_AUDIO_VOL1, {42}), [](auto& s) { s.AudioVol1 = 42; }},
        {"VOL2 over 100 is 100", Req(devlink::CMD_AUDIO_VOL2, {250}),
         [](auto& s) { s.AudioVol2 = 100; }},
    };
    for (const SendOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case, so no case builds on the change of the one before.
        sim::SwitcherModel model(start, kDurations);
        SwitcherAllData expected = start;
        c.change(expected);
        // If the expected value were already the default, a command that did nothing would pass
        // unnoticed.
        ASSERT_NE(expected, start) << "the case must change something";
        const sim::Outcome outcome = model.Apply(c.request, 0);
        EXPECT_EQ(outcome.reply, ReplyKind::kNone);
        EXPECT_EQ(model.state(), expected);
    }
}

// The start is moved away from the results, 4 against 1 for the transition and 1 against 0 for the
// audio, so that commands which did nothing would fail.
TEST(SwitcherModel, ModeCommandsSetTheirValueFromAnyStart) {
    SwitcherAllData start = sim::DefaultSwitcherState();
    start.TransType = 4;
    start.AudioType = 1;
    sim::SwitcherModel model(start, kDurations);
    model.Apply(Req(devlink::CMD_TRANS_MIX), 0);
    EXPECT_EQ(model.state().TransType, 1);
    model.Apply(Req(devlink::CMD_AUDIO_AFV), 0);
    EXPECT_EQ(model.state().AudioType, 0);
}

// The first press must change something, or the comparison after the second would also hold for a
// command that is ignored.
TEST(SwitcherModel, TogglesReturnAfterTwoPresses) {
    for (const std::uint8_t code : {devlink::CMD_FTB, devlink::CMD_STILL}) {
        sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
        model.Apply(Req(code), 0);
        EXPECT_NE(model.state(), sim::DefaultSwitcherState());
        model.Apply(Req(code), 0);
        EXPECT_EQ(model.state(), sim::DefaultSwitcherState());
    }
}

// These commands get no answer, so the note is the only sign of a refusal. Volumes are absent
// because they are clamped instead.
TEST(SwitcherModel, RefusesValuesOutsideTheirCoding) {
    // The values sit next to valid ones: 5 lies between sources 4 and 9, 0x24 between two wipe
    // codes, 0x2B just past the last of them, and rate 3 just past the last rate.
    const sim::Request cases[] = {
        Req(devlink::CMD_PGM, {5}),
        Req(devlink::CMD_PVW, {0}),
        Req(devlink::CMD_TRANS_WIPE, {0x24}),
        Req(devlink::CMD_TRANS_WIPE, {0x2B}),
        Req(devlink::CMD_TRANS_WIPE, {0x01}),
        Req(devlink::CMD_RATE, {3}),
        Req(devlink::CMD_AUDIO_CH1, {1}),
        Req(devlink::CMD_AUDIO_CH2, {9}),
        Req(devlink::CMD_F2),
        Req(devlink::CMD_F3),
        Req(0x50),
    };
    for (const sim::Request& request : cases) {
        // The braces turn the code into an int; as a uint8_t it would be printed as a character.
        SCOPED_TRACE(testing::Message() << "code " << int{request.code});
        sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
        const sim::Outcome outcome = model.Apply(request, 0);
        EXPECT_EQ(model.state(), sim::DefaultSwitcherState());
        EXPECT_FALSE(outcome.note.empty());
        EXPECT_EQ(outcome.reply, ReplyKind::kNone);
    }
}

// A command that is answered. One value serves for both checks, since the answer must report what
// the state holds after the command, not what was asked for.
struct AckedCase {
    const char* name;
    sim::Request request;
    std::uint16_t value;  // reported and in force
    std::uint8_t status;
    std::function<std::uint16_t(const SwitcherAllData&)> field;
    bool two_bytes;
};

// Out-of-range numbers are clamped and acknowledged with status 0. Only the unknown output format
// is refused, with status 1.
TEST(SwitcherModel, AcknowledgedCommandsReportTheValueInForce) {
    auto bor_en = [](const SwitcherAllData& s) { return std::uint16_t{s.PIP_Bor_En}; };
    auto color = [](const SwitcherAllData& s) { return std::uint16_t{s.PIP_Bor_Color}; };
    auto width = [](const SwitcherAllData& s) { return std::uint16_t{s.PIP_Bor_Width}; };
    auto size = [](const SwitcherAllData& s) { return std::uint16_t{s.PIP_Size}; };
    auto reso = [](const SwitcherAllData& s) { return std::uint16_t{s.outputReso}; };
    // Width is held to 2 through 7, so 1 gives 2 and 200 gives 7. The refused format 0x02 leaves
    // the default 7 in force, and the answer carries that 7. The position limits of 1440 and 810
    // are those of the smallest window, which is the default.
    const std::vector<AckedCase> cases = {
        {"border off", Req(devlink::CMD_PIP_BOR_EN, {0}), 0, 0, bor_en, false},
        {"border on by any non-zero", Req(devlink::CMD_PIP_BOR_EN, {5}), 1, 0, bor_en, false},
        {"colour green", Req(devlink::CMD_PIP_BOR_COLOR, {3}), 3, 0, color, false},
        {"colour past green clamps", Req(devlink::CMD_PIP_BOR_COLOR, {9}), 3, 0, color, false},
        {"width 5", Req(devlink::CMD_PIP_BOR_WIDTH, {5}), 5, 0, width, false},
        {"width 1 clamps to 2", Req(devlink::CMD_PIP_BOR_WIDTH, {1}), 2, 0, width, false},
        {"width 200 clamps to 7", Req(devlink::CMD_PIP_BOR_WIDTH, {200}), 7, 0, width, false},
        {"size medium", Req(devlink::CMD_PIP_SIZE, {1}), 1, 0, size, false},
        {"size past large clamps", Req(devlink::CMD_PIP_SIZE, {7}), 2, 0, size, false},
        {"X 1440", Position(devlink::CMD_PIP_X, 1440), 1440, 0, X, true},
        {"X 0", Position(devlink::CMD_PIP_X, 0), 0, 0, X, true},
        {"X past the picture clamps", Position(devlink::CMD_PIP_X, 2000), 1440, 0, X, true},
        {"Y 300", Position(devlink::CMD_PIP_Y, 300), 300, 0, Y, true},
        {"Y past the picture clamps", Position(devlink::CMD_PIP_Y, 0xFFFF), 810, 0, Y, true},
        {"1080i50", Req(devlink::CMD_OUTPUT_RESO, {0x01}), 1, 0, reso, false},
        {"1080p24", Req(devlink::CMD_OUTPUT_RESO, {0x05}), 5, 0, reso, false},
        {"unknown format is refused", Req(devlink::CMD_OUTPUT_RESO, {0x02}), 7, 1, reso, false},
    };
    for (const AckedCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
        const sim::Outcome outcome = model.Apply(c.request, 0);
        EXPECT_EQ(outcome.reply, ReplyKind::kAcknowledgement);
        EXPECT_EQ(outcome.value, c.value);
        EXPECT_EQ(outcome.status, c.status);
        // Tells the encoder how wide the value is; only the two coordinates need both bytes.
        EXPECT_EQ(outcome.two_byte_value, c.two_bytes);
        EXPECT_EQ(c.field(model.state()), c.value);
    }
}

// The limit keeps the whole window inside a 1920 by 1080 picture. The window is a quarter, a third
// or half of each side: 1440 + 480, 1280 + 640 and 960 + 960 all make 1920, and 810 + 270 makes
// 1080.
TEST(SwitcherModel, PositionRangeFollowsTheWindowSize) {
    struct Case {
        std::uint8_t size;
        std::uint16_t max_x;
        std::uint16_t max_y;
    };
    for (const Case& c : {Case{0, 1440, 810}, Case{1, 1280, 720}, Case{2, 960, 540}}) {
        SCOPED_TRACE(testing::Message() << "size " << int{c.size});
        sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
        // The size goes first because the limits applied to a position are those of the size in
        // force at that moment.
        model.Apply(Req(devlink::CMD_PIP_SIZE, {c.size}), 0);
        // 1919 and 1079 are the last pixels of the picture, past the limit for every size, so the
        // value reported is the limit itself.
        EXPECT_EQ(model.Apply(Position(devlink::CMD_PIP_X, 1919), 0).value, c.max_x);
        EXPECT_EQ(model.Apply(Position(devlink::CMD_PIP_Y, 1079), 0).value, c.max_y);
    }
}

TEST(SwitcherModel, LargerWindowPushesThePositionBackInside) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    // 1200 is allowed while the window is small, but size 2 permits only 960, so changing the size
    // has to move the window as well.
    model.Apply(Position(devlink::CMD_PIP_X, 1200), 0);
    model.Apply(Position(devlink::CMD_PIP_Y, 300), 0);
    model.Apply(Req(devlink::CMD_PIP_SIZE, {2}), 0);
    EXPECT_EQ(X(model.state()), 960);
    EXPECT_EQ(Y(model.state()), 300);  // still inside: kept
}

// For rate 0 the swap is due at 5000 + 100 = 5100: nothing happens at 5099 and the buses swap at
// 5100.
TEST(SwitcherModel, AutoSwapsWhenItsRateHasRun) {
    for (std::uint8_t rate = 0; rate < 3; ++rate) {
        SCOPED_TRACE(testing::Message() << "rate " << int{rate});
        sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
        model.Apply(Req(devlink::CMD_RATE, {rate}), 0);
        // Not zero, so a model that took the duration itself as the end time would fail.
        const std::uint64_t start = 5000;
        model.Apply(Req(devlink::CMD_AUTO), start);
        ASSERT_EQ(model.AutoDue(), start + kDurations[rate]);
        EXPECT_FALSE(model.Advance(start + kDurations[rate] - 1));
        EXPECT_EQ(model.state().pgmCh, 1);
        EXPECT_TRUE(model.Advance(start + kDurations[rate]));
        EXPECT_EQ(model.state().pgmCh, 2);
        EXPECT_EQ(model.state().pvwCh, 1);
        // The finished transition is cleared; otherwise the later Advance would swap the buses
        // back.
        EXPECT_FALSE(model.AutoDue().has_value());
        EXPECT_FALSE(model.Advance(start + 10 * kDurations[rate]));
        EXPECT_EQ(model.state().pgmCh, 2);
    }
}

// A second AUTO at 50 would end at 150 if it started over. The end stays at 100, and the note says
// that the press had no effect.
TEST(SwitcherModel, AutoWhileRunningKeepsItsEnd) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    model.Apply(Req(devlink::CMD_AUTO), 0);
    const sim::Outcome again = model.Apply(Req(devlink::CMD_AUTO), 50);
    EXPECT_FALSE(again.note.empty());
    EXPECT_EQ(model.AutoDue(), kDurations[0]);
}

// The cut at 10 makes the swap and cancels the one due at 100. If both took place, program would
// be back at 1.
TEST(SwitcherModel, CutDuringAutoSwapsOnceAndEndsIt) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    model.Apply(Req(devlink::CMD_AUTO), 0);
    model.Apply(Req(devlink::CMD_CUT), 10);
    EXPECT_EQ(model.state().pgmCh, 2);
    EXPECT_FALSE(model.Advance(1000));
    EXPECT_EQ(model.state().pgmCh, 2);
}

TEST(SwitcherModel, AddressChangeReportsTheNewAddress) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    // Only the first four of the twelve bytes are filled in here, highest octet first: 10, 0, 0, 7
    // gives 0x0A000007.
    std::vector<std::uint8_t> payload(12, 0);
    payload[0] = 10, payload[3] = 7;
    EXPECT_EQ(model.Apply(Req(devlink::CMD_SET_IP, payload), 0).new_address, 0x0A000007u);
    // An address of all zeros is refused: no new address, and a note instead.
    const sim::Outcome zero =
        model.Apply(Req(devlink::CMD_SET_IP, std::vector<std::uint8_t>(12)), 0);
    EXPECT_FALSE(zero.new_address.has_value());
    EXPECT_FALSE(zero.note.empty());
    // The new address is only reported in the outcome; the switcher state does not hold it.
    EXPECT_EQ(model.state(), sim::DefaultSwitcherState());
}

// Both commands only read. The model names the kind of answer, and its caller builds the bytes.
TEST(SwitcherModel, SearchAndStateReadAskForTheirAnswers) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    EXPECT_EQ(model.Apply(Req(devlink::CMD_SEARCH, std::vector<std::uint8_t>(7)), 0).reply,
              ReplyKind::kSearchAnswer);
    EXPECT_EQ(model.Apply(Req(devlink::CMD_READ_STATE), 0).reply, ReplyKind::kStateReply);
    EXPECT_EQ(model.state(), sim::DefaultSwitcherState());
}

// The exchange can be called directly, without a CUT request; from the default state it gives the
// same 2 and 1.
TEST(SwitcherModel, SwapBusesExchangesProgramAndPreview) {
    sim::SwitcherModel model(sim::DefaultSwitcherState(), kDurations);
    model.SwapBuses();
    EXPECT_EQ(model.state().pgmCh, 2);
    EXPECT_EQ(model.state().pvwCh, 1);
}

// Equal states give an empty list. Otherwise there is one entry per changed field, with the old
// value before the new one, in the form that the simulator's STATE log lines show.
TEST(SwitcherModel, DescribeChangesNamesEachChangedField) {
    SwitcherAllData before = sim::DefaultSwitcherState();
    SwitcherAllData after = before;
    EXPECT_TRUE(sim::DescribeChanges(before, after).empty());
    after.pgmCh = 3;
    after.RtdSource = 9;
    EXPECT_EQ(sim::DescribeChanges(before, after),
              (std::vector<std::string>{"pgmCh 1 -> 3", "RtdSource 0 -> 9"}));
}

}  // namespace
