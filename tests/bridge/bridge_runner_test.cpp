// The headless bridge against a switcher on the fake network: an OSC command
// reaches the switcher as the panel's frame, the switcher's own changes come
// back as feedback and tally, and the bridge rides out a silent switcher.
#include "bridge/bridge_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bridge/osc_feedback.h"
#include "fake_switcher.h"
#include "link/frame.h"
#include "link_harness.h"
#include "tsl_reader.h"

namespace {

using bridge::OscMessage;
using testing_support::FakeSwitcher;
using testing_support::FakeSwitchers;
using testing_support::kDeviceA;

constexpr net::Endpoint kDesk{0x7F000001, 53000};
// Feedback and tally go to different ports, so the tests can sort what was sent by its destination
// alone.
constexpr net::Endpoint kFeedback{0x7F000001, 9001};
constexpr net::Endpoint kTally{0x7F000001, 9100};

// A change made to the fake world once the clock has reached at_ms, while the bridge is running.
struct Step {
    std::uint64_t at_ms;
    std::function<void()> act;
};

// RunBridge returns only when it is told to stop, so a test schedules its datagrams and steps
// first, runs the bridge to the end, and then judges it by the datagrams the fake system recorded,
// the switcher's state and the log.
class RunBridgeTest : public testing::Test {
  protected:
    RunBridgeTest() : switcher_(switchers_.Add(Switcher())) {
        harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
        options_.feedback = {kFeedback};
        options_.tsl = {kTally};
    }

    static FakeSwitcher Switcher() {
        return FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                            sim::DefaultSwitcherState());
    }

    // Runs the bridge until the fake clock reaches end_ms, taking each step
    // when its time has come.
    bool Run(std::vector<Step> steps, std::uint64_t end_ms) {
        std::size_t next = 0;
        // The bridge polls this function to learn whether to stop, and the steps are run from
        // inside it. The loop halts at the first step that is not yet due, so steps must be given
        // in order of time; several that have come due run in one poll.
        const auto stop = [&] {
            const std::uint64_t now = harness_.system.elapsed_ms();
            while (next < steps.size() && steps[next].at_ms <= now) steps[next++].act();
            return now >= end_ms;
        };
        // The result is RunBridge's own: false means that it did not start.
        return bridge::RunBridge(harness_.session, options_, stop,
                                 [this](std::string_view line) { log_.emplace_back(line); });
    }

    // The delay counts from this call. The tests call it before Run, so the datagram is already
    // waiting in the fake network when the bridge starts.
    void OscAt(std::uint64_t delay_ms, const OscMessage& message) {
        harness_.system.DeliverTo(delay_ms, kDesk, options_.osc_port,
                                  bridge::EncodeOscMessage(message));
    }

    std::vector<OscMessage> Feedback() const {
        std::vector<OscMessage> messages;
        for (const auto& sent : harness_.system.sent()) {
            if (sent.to != kFeedback) continue;
            // std::get throws when the bytes did not decode to a message, so malformed feedback
            // fails the test instead of being skipped.
            messages.push_back(std::get<OscMessage>(bridge::DecodeOscMessage(sent.bytes)));
        }
        return messages;
    }

    // The displays as a receiver shows them after everything sent: each
    // packet's displays, the last one of each index kept, by index.
    std::map<std::uint16_t, testing_support::ReadDisplay> TallyShown() const {
        std::map<std::uint16_t, testing_support::ReadDisplay> shown;
        for (const auto& sent : harness_.system.sent()) {
            if (sent.to != kTally) continue;
            const auto packet = testing_support::ReadTsl(sent.bytes);
            // EXPECT_TRUE does not leave the function, so the check below it keeps an unreadable
            // packet from being dereferenced.
            EXPECT_TRUE(packet.has_value());
            if (!packet) continue;
            for (const auto& display : packet->displays) shown[display.index] = display;
        }
        return shown;
    }

    // The order of these members matters: switchers_ is built on harness_.system, and switcher_
    // refers to the switcher added to switchers_. Through that reference a test changes the very
    // switcher that answers the bridge.
    testing_support::SessionHarness harness_;
    FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    bridge::BridgeOptions options_;
    std::vector<std::string> log_;
};

OscMessage Int(const char* address, std::int64_t value) {
    return {address, {value}};
}

TEST_F(RunBridgeTest, AnOscCommandReachesTheSwitcherAsThePanelsFrame) {
    // The input is given by name: "bar" has to arrive at the switcher as program input 9.
    OscAt(100, {"/vaz/pgm", {std::string("bar")}});
    ASSERT_TRUE(Run({}, 300));
    EXPECT_EQ(switcher_.state().pgmCh, 9);
    // The expected frame is built for the session's own switcher, so the comparison covers every
    // byte. The sizes are compared first because this form of std::equal reads as many bytes from
    // the frame as the datagram holds.
    const devlink::Frame panel_frame =
        devlink::BuildRequest(harness_.session.switcher(), devlink::CMD_PGM, std::uint8_t{9});
    int frames = 0;
    for (const auto& sent : harness_.system.sent()) {
        if (sent.to == kDeviceA && sent.bytes.size() == panel_frame.size &&
            std::equal(sent.bytes.begin(), sent.bytes.end(), panel_frame.bytes.begin())) {
            ++frames;
        }
    }
    EXPECT_EQ(frames, 1);
    const std::vector<OscMessage> feedback = Feedback();
    ASSERT_FALSE(feedback.empty());
    EXPECT_EQ(feedback.back(), Int("/vaz/pgm", 9)) << "our own command, fed back at once";
}

TEST_F(RunBridgeTest, TheSwitchersOwnChangesAndItsSilenceComeBack) {
    const std::vector<Step> steps = {
        {1000,
         [this] {
             devlink::SwitcherAllData changed = switcher_.state();
             changed.pvwCh = 4;
             switcher_.SetState(changed);
         }},
        {2000, [this] { switcher_.answers_state = false; }},
        {3000, [this] { switcher_.answers_state = true; }},
    };
    ASSERT_TRUE(Run(steps, 4000));

    const std::vector<OscMessage> feedback = Feedback();
    const std::vector<OscMessage> announced =
        bridge::FeedbackMessages(sim::DefaultSwitcherState(), true);
    // There must be more feedback than the opening announcement, or the iterator below would point
    // past the end.
    ASSERT_GT(feedback.size(), announced.size());
    const auto after_announced = feedback.begin() + static_cast<std::ptrdiff_t>(announced.size());
    EXPECT_EQ(std::vector<OscMessage>(feedback.begin(), after_announced), announced);
    // The list is exact. The change at 1000 ms gives one message, the silence and the return one
    // each, and the values already announced are not repeated when the switcher answers again.
    EXPECT_EQ(std::vector<OscMessage>(after_announced, feedback.end()),
              (std::vector<OscMessage>{Int("/vaz/pvw", 4), Int("/vaz/online", 0),
                                       Int("/vaz/online", 1)}));

    auto tally = TallyShown();
    ASSERT_EQ(tally.size(), 5u);
    EXPECT_EQ(tally[1].text, 1) << "input 1 on program: red";
    EXPECT_EQ(tally[4].text, 2) << "input 4 on preview: green";
    EXPECT_EQ(tally[2].text, 0);
    EXPECT_EQ(log_.back(), "stopped");
}

TEST_F(RunBridgeTest, ASilentSwitchersTallyKeepsTheLastConfirmedTake) {
    // The switcher takes the command but answers no read until 3 s.
    const std::vector<Step> steps = {
        {500, [this] { switcher_.answers_state = false; }},
        {3000, [this] { switcher_.answers_state = true; }},
    };
    OscAt(1000, Int("/vaz/pgm", 3));
    std::map<std::uint16_t, testing_support::ReadDisplay> while_silent;
    std::vector<Step> with_look = steps;
    // The look at 2900 ms goes between the steps at 500 and 3000 ms, because Run needs them in
    // order of time. It samples the tally while the reads are still unanswered.
    with_look.insert(with_look.begin() + 1, {2900, [&] { while_silent = TallyShown(); }});
    ASSERT_TRUE(Run(with_look, 5000));
    // Only the reads went unanswered; the switcher did act on the command.
    EXPECT_EQ(switcher_.state().pgmCh, 3);

    ASSERT_EQ(while_silent.size(), 5u);
    EXPECT_EQ(while_silent[1].text, 1) << "input 1 stays red while nothing confirms 3";
    EXPECT_EQ(while_silent[3].text, 0) << "an unconfirmed take is never tallied";
    auto tally = TallyShown();
    EXPECT_EQ(tally[3].text, 1) << "red once a read confirms it";
    EXPECT_EQ(tally[1].text, 0);
}

TEST_F(RunBridgeTest, ABurstBeyondTheQueueIsCountedInOneLogLine) {
    constexpr int kCuts = 41;
    // Forty CUTs arrive at the same moment and one more 100 ms later, against a queue that holds
    // 32.
    for (int i = 0; i < kCuts - 1; ++i) OscAt(1000, {"/vaz/cut", {}});
    OscAt(1100, {"/vaz/cut", {}});
    ASSERT_TRUE(Run({}, 3000));

    std::vector<std::string> drop_lines;
    std::copy_if(
        log_.begin(), log_.end(), std::back_inserter(drop_lines),
        [](const std::string& line) { return line.find("dropped (") != std::string::npos; });
    ASSERT_EQ(drop_lines.size(), 1u) << "one line a second, however many were dropped";
    // std::stoi stops at the first character that is no digit, so it takes the count that opens
    // the line. The comparison below then fixes the rest, including that no command was dropped
    // for waiting too long.
    const int dropped = std::stoi(drop_lines[0]);
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(drop_lines[0], std::to_string(dropped) +
                                 " commands dropped (32 waiting already), 0 dropped after "
                                 "waiting over 1000 ms");
    const devlink::Frame cut = devlink::BuildRequest(harness_.session.switcher(), devlink::CMD_CUT);
    const auto cuts_sent = std::count_if(
        harness_.system.sent().begin(), harness_.system.sent().end(), [&](const auto& sent) {
            // With an end given for both ranges std::equal also compares the lengths, so no
            // separate size check is needed.
            return sent.to == kDeviceA &&
                   std::equal(sent.bytes.begin(), sent.bytes.end(), cut.bytes.begin(),
                              cut.bytes.begin() + cut.size);
        });
    EXPECT_EQ(cuts_sent + dropped, kCuts) << "each CUT either sent or counted as dropped";
}

// A sustained flood of commands must not starve the reads that keep feedback
// and tally true, nor the read /vaz/sync asks for.
TEST_F(RunBridgeTest, AFloodOfCommandsStillLetsTheStateBeRead) {
    constexpr std::uint64_t kFloodFromMs = 1000;
    constexpr std::uint64_t kFloodToMs = 3000;
    // One CUT every 2 ms for two seconds makes 1000 commands.
    for (std::uint64_t at = kFloodFromMs; at < kFloodToMs; at += 2) OscAt(at, {"/vaz/cut", {}});
    OscAt(2000, {"/vaz/sync", {}});
    // The run ends with the flood, so a read that was merely put off until the flood is over would
    // not be found.
    ASSERT_TRUE(Run({}, kFloodToMs));
    const auto reads_between = [this](std::uint64_t from_ms, std::uint64_t to_ms) {
        return std::count_if(
            harness_.system.sent().begin(), harness_.system.sent().end(), [&](const auto& sent) {
                // The span includes from_ms and excludes to_ms, so a read at exactly 2000 ms
                // counts only for the second check.
                return sent.to == kDeviceA && sent.at_ms >= from_ms && sent.at_ms < to_ms &&
                       sent.bytes[devlink::kCodeOffset] == devlink::CMD_READ_STATE;
            });
    };
    // The first 100 ms are left out, so that a read sent just as the flood begins does not pass
    // for one made during it.
    EXPECT_GE(reads_between(kFloodFromMs + 100, 2000), 1) << "following's reads";
    EXPECT_GE(reads_between(2000, 2100), 1) << "the read /vaz/sync asked for";
}

TEST_F(RunBridgeTest, DoesNotStartWithoutItsOscPort) {
    harness_.system.fail_bind = true;
    EXPECT_FALSE(Run({}, 1000));
    // A failed start leaves no trace on the network: no request to the switcher, no feedback and
    // no tally.
    EXPECT_TRUE(harness_.system.sent().empty());
}

}  // namespace
