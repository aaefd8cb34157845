// A control surface's messages through the MIDI bridge: what reaches the
// switcher, what the log says, and how a flood is bounded so that the
// operator's keys still go at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "midi_fixture.h"

namespace {

using testing_support::MidiPc;

// One message and all it may cause. Empty codes also mean that the switcher's state must stay as
// it was, and a null line means that nothing at all may be logged.
struct RequestCase {
    const char* name;
    // Set on the switcher's own panel before, unseen by the program.
    std::uint8_t ftb_before;
    std::vector<std::uint8_t> message;
    std::vector<std::uint8_t> codes;  // the frames to the switcher
    const char* line;                 // the log line, or null for none
};

class MidiRequests : public testing::TestWithParam<RequestCase> {};

// Each case builds its own MidiPc, so no queue, log or switcher state carries over from one to the
// next. The message goes in at the surface, and the result is read at the far end, from the frames
// and the log.
TEST_P(MidiRequests, ReachTheSwitcherThroughTheIntake) {
    const RequestCase& c = GetParam();
    MidiPc pc;
    // The program's own record is now behind, so a wanted state comes out right only if the
    // switcher is read before the decision.
    pc.FrontPanel([&](devlink::SwitcherAllData& state) { state.FTB = c.ftb_before; });
    // Taken after the panel change, so that only an effect of the message itself can make the
    // later comparison fail.
    const devlink::SwitcherAllData before = pc.switcher().state();
    const auto mark = pc.Now();
    pc.Surface(c.message);
    EXPECT_EQ(pc.CodesSince(mark), c.codes);
    const std::vector<std::string> lines = pc.LogSince(mark);
    if (c.line != nullptr) {
        // The whole line must match, but other lines may stand beside it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << testing::PrintToString(lines);
    } else {
        EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    }
    if (c.codes.empty()) {
        EXPECT_EQ(pc.switcher().state(), before);
    }
}

using namespace devlink;
// The low half of the first byte is the channel, counted from 0: 0x90 is a note on for channel 1,
// 0x91 for channel 2, which the map does not bind. A note on with velocity 0 counts as a release,
// as MIDI has it. The controller's top value 127 becomes volume 100. Note 39 wants black rather
// than pressing the key, so the same message sends FTB when the panel is at 0 and nothing when it
// is at 1. The names serve as test names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MidiRequests,
    testing::Values(RequestCase{"note_takes_pgm_3",
                                0,
                                {0x90, 36, 100},
                                {CMD_PGM},
                                "midi Pads In: note 36 ch 1: sending PGM 3"},
                    RequestCase{"cc_sets_the_volume",
                                0,
                                {0xB0, 7, 127},
                                {CMD_AUDIO_VOL1},
                                "midi Pads In: cc 7 ch 1 = 127: sending VOLUME 1 100"},
                    RequestCase{"note_off_is_a_release", 0, {0x80, 36, 64}, {}, nullptr},
                    RequestCase{"note_on_at_0_is_a_release", 0, {0x90, 36, 0}, {}, nullptr},
                    RequestCase{"another_channel_is_unbound", 0, {0x91, 36, 100}, {}, nullptr},
                    RequestCase{"an_unbound_note", 0, {0x90, 59, 100}, {}, nullptr},
                    RequestCase{"a_lamp_only_pad_asks_nothing", 0, {0x90, 40, 100}, {}, nullptr},
                    RequestCase{"a_message_cut_short", 0, {0x90, 36}, {}, nullptr},
                    RequestCase{"black_wanted_and_not_black",
                                0,
                                {0x90, 39, 100},
                                {CMD_FTB},
                                "FTB on wanted: sending FTB"},
                    RequestCase{"black_wanted_and_black_already",
                                1,
                                {0x90, 39, 100},
                                {},
                                "FTB on wanted: the switcher is there already, nothing sent"}),
    [](const testing::TestParamInfo<RequestCase>& param) { return param.param.name; });

TEST(MidiRequestsAsked, AreByMidi) {
    MidiPc pc;
    struct Askers : session::SessionObserver {
        // Registers itself here and leaves in the destructor. It is declared after the MidiPc, so
        // it is destroyed first, while the session it watches still exists.
        explicit Askers(session::SwitcherSession& s) : session(s) { session.AddObserver(*this); }
        ~Askers() override { session.RemoveObserver(*this); }
        void OnRequestSent(const devlink::OperatorRequest&, bool) override {
            // The asker is read during the announcement, while the session still names the one
            // whose request is being sent.
            askers.push_back(session.asker());
        }
        void OnRecordRead(const session::RecordRead&) override {}
        session::SwitcherSession& session;
        std::vector<std::string> askers;
    } askers{pc.session()};
    pc.Surface({0x90, 36, 100});
    // Exactly one entry: one press is announced once.
    EXPECT_EQ(askers.askers, std::vector<std::string>{"midi"});
    EXPECT_EQ(pc.switcher().state().pgmCh, 3);
}

TEST(MidiPortsRefused, OpenSaysWhyAndFails) {
    testing_support::SessionHarness harness;
    bridge::SessionIntake intake(harness.session, [](std::string_view) {});
    // The input that is asked for exists and the output does not, so the failure must come from
    // the output alone.
    midiport::FakePorts ports({{"Pads In"}, {}, {}});
    std::vector<std::string> log;
    bridge::MidiBridge midi(intake, testing_support::TestMap(), ports, {"Pads In", "Lamps Out"},
                            [&log](std::string_view line) { log.emplace_back(line); });
    EXPECT_FALSE(midi.Open());
    ASSERT_FALSE(log.empty());
    // The last line logged must give both the reason and the port's name, so that the operator
    // knows which port to look for.
    EXPECT_NE(log.back().find("the MIDI output cannot be opened"), std::string::npos) << log.back();
    EXPECT_NE(log.back().find("Lamps Out"), std::string::npos) << log.back();
    // A failed Open must not keep the input, even though that port was there to be opened.
    EXPECT_EQ(ports.open_input_count(), 0u) << "nothing is left open";
}

// A stuck controller: thousands of messages in one go. The inbox holds its
// capacity, the budget takes its second's worth, the session's queue holds
// its own bound, and one line counts the rest; the operator's key goes at once.
TEST(MidiFlood, IsBoundedAndCountedAndTheOperatorsKeyGoesAtOnce) {
    MidiPc pc;
    constexpr std::size_t kFlood = 5000;
    const auto mark = pc.Now();
    for (std::size_t i = 0; i < kFlood; ++i) {
        // Pads that each queue a request of their own kind, and a fader.
        const std::uint8_t note = i % 3 == 0 ? 36 : i % 3 == 1 ? 37 : 38;
        // Delivering only fills the inbox; nothing is taken out until CarryWaiting below, so all
        // that comes after its capacity is full is dropped there.
        pc.ports().Deliver(testing_support::kPadsIn, std::vector<std::uint8_t>{0x90, note, 100});
    }
    pc.midi().CarryWaiting();
    EXPECT_LE(pc.session().queue().waiting_requests(), session::kMaxWaitingRequests);

    // Before the session's turn: the operator's key goes ahead of the queue.
    const auto before_key = pc.Now();
    // The codes are looked at before RunSession is called, so CUT has to go out from Submit itself
    // and be the first frame, with the flood's requests still queued.
    pc.session().Submit(devlink::OperatorRequestOf("cut"));
    const std::vector<std::uint8_t> key = pc.CodesSince(before_key);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key.front(), devlink::CMD_CUT);

    pc.RunSession();
    // The mark is from before the flood, so this counts all that was sent: at most a full queue,
    // plus the one CUT.
    EXPECT_LE(pc.CodesSince(mark).size(), session::kMaxWaitingRequests + 1)
        << "the queue's worth and the key";
    // The first of two separate losses: of the messages the inbox held, those beyond the second's
    // budget.
    const std::string over =
        std::to_string(midiport::MessageInbox::kCapacity - bridge::kMidiMessagesPerSecond) +
        " messages dropped (over " + std::to_string(bridge::kMidiMessagesPerSecond) + " a second)";
    // The second loss: what never got into the inbox, 5000 less its capacity. Together the two
    // counts make 5000 less the budget, so each message not taken is accounted for once.
    const std::string waiting =
        std::to_string(kFlood - midiport::MessageInbox::kCapacity) + " messages dropped (" +
        std::to_string(midiport::MessageInbox::kCapacity) + " waiting already)";
    const std::vector<std::string> lines = pc.LogSince(mark);
    // Both counts must stand in the same line; two lines with one count each would not pass.
    const auto counted = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(over) != std::string::npos && line.find(waiting) != std::string::npos;
    });
    EXPECT_NE(counted, lines.end()) << testing::PrintToString(lines);
    // The bound is on lines and not on messages: it stays the same however large the flood is.
    EXPECT_LE(lines.size(), bridge::kReceivedLinesPerSecond + 2) << "the log is bounded too";
}

}  // namespace
