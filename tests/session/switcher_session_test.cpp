// The session on the fake network: what it announces and when, how its
// queue runs under the host's moments, and that a tool's search, choice,
// requests and reads go through it.
#include "session/switcher_session.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "hex.h"
#include "link_harness.h"

namespace {

using devlink::OperatorRequest;
using testing_support::kDeviceA;

// Records announcements, with the network's sends at that moment, so a test
// sees whether the frame had left and whether the pause had passed.
class Recorder : public session::SessionObserver {
  public:
    // Keeps a reference, so the network has to outlive the recorder. The fixture ensures this by
    // declaring the network first.
    explicit Recorder(net::FakeSystem& network) : network_(network) {}

    // Writes a request as text, for example "sent 128 3" for PGM 3, and adds " (failed)" when its
    // frame did not go out.
    void OnRequestSent(const OperatorRequest& request, bool sent) override {
        events.push_back("sent " + std::to_string(request.code) +
                         (request.argument ? " " + std::to_string(*request.argument) : "") +
                         (sent ? "" : " (failed)"));
        // These two lists grow only with requests, while events also grows with reads. An index
        // means the same in all three only as long as no read has been recorded.
        frames_at_announcement.push_back(network_.sent().size());
        ms_at_announcement.push_back(network_.elapsed_ms());
    }
    // The outcome appears as its number. The tests below meet 0 when no switcher is chosen, 1 for
    // no answer, 2 for a state taken and 3 for a read given up.
    void OnRecordRead(const session::RecordRead& read) override {
        events.push_back(std::string("read ") + (read.background ? "background " : "own ") +
                         std::to_string(static_cast<int>(read.outcome)) +
                         (read.changed ? " changed" : ""));
    }

    std::vector<std::string> events;
    std::vector<std::size_t> frames_at_announcement;
    std::vector<std::uint64_t> ms_at_announcement;

  private:
    net::FakeSystem& network_;
};

// A host whose answers are plain fields, so that a test can change the moment between two turns.
// Left alone it is quiet, follows, and leaves every request to the session.
class ScriptedHost : public session::SessionHost {
  public:
    session::Calm CalmNow() override { return calm; }
    // The return value says whether the host has carried the request out. False hands it back to
    // the session, which then sends it itself; the request is noted in either case.
    bool Submit(const OperatorRequest& request) override {
        performed.push_back(request);
        return perform;
    }
    bool FollowsNow() override { return follows; }

    session::Calm calm = session::Calm::kQuiet;
    bool perform = false;
    bool follows = true;
    std::vector<OperatorRequest> performed;
};

class SessionTest : public testing::Test {
  protected:
    // The switcher is on the network but not yet chosen. Tests that need a link call ChooseDeviceA
    // first, and the others rely on there being none.
    SessionTest() {
        switchers.Add(testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}));
        session.AddObserver(recorder);
        session.SetHost(&host);
    }
    void ChooseDeviceA() {
        // A failed ASSERT in a helper leaves only the helper, so the test would carry on without a
        // chosen switcher.
        ASSERT_EQ(session.Search().found, 1u);
        // The index refers to the list from the search just made, so the search has to come first.
        session.Choose(0);
    }
    std::vector<std::string> RequestsSent() const {
        std::vector<std::string> codes;
        for (const auto& sent : network.sent()) {
            // Skips frames to other addresses and frames too short to hold a code. Without the
            // length check, subspan could start past the end of the bytes.
            if (sent.bytes.size() > devlink::kCodeOffset && sent.to == kDeviceA) {
                codes.push_back(testing_support::ToHex(
                    std::span(sent.bytes).subspan(devlink::kCodeOffset, sent.bytes.size() - 19)));
            }
        }
        return codes;
    }

    // Members are built in the order they are declared. The switchers, the session and the
    // recorder all take a reference to the network, so it has to stay above them.
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    Recorder recorder{network};
    ScriptedHost host;
};

TEST_F(SessionTest, ARequestIsAnnouncedOnceTheMomentItsFrameHasLeft) {
    ChooseDeviceA();
    const std::uint64_t start = network.elapsed_ms();
    session.Send({devlink::CMD_PGM, 3});
    ASSERT_EQ(recorder.events, std::vector<std::string>{"sent 128 3"});
    EXPECT_EQ(recorder.frames_at_announcement[0], network.sent().size()) << "the frame had left";
    // The recorder noted the clock inside the announcement, while Send returns only after the
    // pause. The two times therefore differ by kSendPauseMs, which the next check confirms.
    EXPECT_EQ(recorder.ms_at_announcement[0], start) << "before the 10 ms pause";
    EXPECT_EQ(network.elapsed_ms(), start + devlink::kSendPauseMs);
    EXPECT_EQ(switchers.at(0).state().pgmCh, 3);
}

TEST_F(SessionTest, OnlyOperatorRequestsAreAnnouncedAndReadsSayHowTheyEnded) {
    ChooseDeviceA();
    session.SendAckedPosition(devlink::CMD_PIP_X, 640);  // a page's setting, not a key
    session.SendAcked(devlink::CMD_PIP_SIZE, 1);
    EXPECT_EQ(session.Read(), devlink::StateRead::kTaken);  // the acknowledgements stored it all
    // The change is made at the switcher itself and not through the session, so only a read can
    // bring it to light.
    devlink::SwitcherAllData changed = switchers.at(0).state();
    changed.pgmCh = 4;
    switchers.at(0).SetState(changed);
    EXPECT_EQ(session.Read(), devlink::StateRead::kTaken);
    switchers.at(0).answers_state = false;
    EXPECT_EQ(session.Read(), devlink::StateRead::kNoAnswer);
    // The position set first leaves no event. The three reads follow the one announced setting:
    // nothing new, then the changed PGM, then no answer.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"sent 162 1", "read own 2",
                                                         "read own 2 changed", "read own 1"}));
    // A read that fails leaves the record as it was, so the 4 from the read before it is still
    // there.
    EXPECT_EQ(session.record().pgmCh, 4);
}

// However a request goes out, its listeners hear the request it carries the
// moment its frame has left: before the pause and before the switcher's
// answer, a millisecond later. A position or an address change is no
// operator's request, whichever way it is sent.
TEST_F(SessionTest, EachWayOfSendingAnnouncesTheRequestItCarriesTheMomentItsFrameHasLeft) {
    ChooseDeviceA();
    const devlink::DeviceRecord& device = session.switcher();
    // Builds the same text as Recorder does, so the two formats have to be changed together.
    const auto sent = [](std::uint8_t code, std::optional<std::uint8_t> argument = std::nullopt) {
        return "sent " + std::to_string(code) + (argument ? " " + std::to_string(*argument) : "");
    };
    // The payload's length decides what is announced: one byte is the request's argument, an empty
    // payload is a request without one, and two bytes are a position, which is not announced.
    const std::uint8_t one_byte[] = {5};
    const std::uint8_t two_bytes[] = {0x80, 0x02};
    const std::array<std::uint8_t, devlink::kSetIpPayloadLength> new_address{10, 77, 0, 21};
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> announced;
    };
    // An empty list means that the frame must leave but no listener may hear of it.
    const Case cases[] = {
        {"a request with no argument",
         [&] {
             session.Send({devlink::CMD_CUT, std::nullopt});
         },
         {sent(devlink::CMD_CUT)}},
        {"an acknowledged setting",
         [&] { session.SendAcked(devlink::CMD_PIP_SIZE, std::uint8_t{1}); },
         {sent(devlink::CMD_PIP_SIZE, 1)}},
        {"an acknowledged setting's one byte",
         [&] { session.SendAcked(devlink::CMD_PIP_BOR_WIDTH, one_byte); },
         {sent(devlink::CMD_PIP_BOR_WIDTH, 5)}},
        {"an acknowledged command with no payload",
         [&] { session.SendAcked(devlink::CMD_PIP_SIZE, std::span<const std::uint8_t>{}); },
         {sent(devlink::CMD_PIP_SIZE)}},
        {"an acknowledged position's two bytes",
         [&] { session.SendAcked(devlink::CMD_PIP_X, two_bytes); },
         {}},
        {"an acknowledged position",
         [&] { session.SendAckedPosition(devlink::CMD_PIP_Y, 810); },
         {}},
        {"a raw frame with an argument",
         [&] { session.SendFrame(devlink::BuildRequest(device, devlink::CMD_PVW, 4)); },
         {sent(devlink::CMD_PVW, 4)}},
        {"a raw frame with none",
         [&] { session.SendFrame(devlink::BuildRequest(device, devlink::CMD_AUTO)); },
         {sent(devlink::CMD_AUTO)}},
        {"a raw position frame",
         [&] { session.SendFrame(devlink::BuildPositionRequest(device, devlink::CMD_PIP_X, 640)); },
         {}},
        {"a raw address change",
         [&] { session.SendFrame(devlink::BuildSetIpRequest(device, new_address)); },
         {}},
    };
    for (const Case& c : cases) {
        // The lists start empty for each case, so index 0 below is always this case's own
        // announcement.
        recorder.events.clear();
        recorder.frames_at_announcement.clear();
        recorder.ms_at_announcement.clear();
        const std::size_t frames_before = network.sent().size();
        const std::uint64_t start = network.elapsed_ms();
        c.send();
        // Checked for the silent cases too: it shows that they sent their one frame, so an empty
        // list of events cannot come from nothing having been sent.
        ASSERT_EQ(network.sent().size(), frames_before + 1) << c.name;
        ASSERT_EQ(recorder.events, c.announced) << c.name;
        // Without an announcement the other two lists are empty as well, and reading their first
        // element would be out of bounds.
        if (c.announced.empty()) continue;
        EXPECT_EQ(recorder.frames_at_announcement[0], frames_before + 1)
            << c.name << ": the frame had left";
        EXPECT_EQ(recorder.ms_at_announcement[0], start)
            << c.name << ": before the pause and the answer";
    }
}

TEST_F(SessionTest, ARequestThatCouldNotBeSentIsAnnouncedAsNotSent) {
    session.Send({devlink::CMD_CUT, std::nullopt});  // no switcher chosen: no socket to send on
    // The listeners are told even though nothing left, so that they can tell a failed request from
    // one that was never made.
    EXPECT_EQ(recorder.events,
              std::vector<std::string>{"sent " + std::to_string(devlink::CMD_CUT) + " (failed)"});
    EXPECT_TRUE(network.sent().empty());
}

TEST_F(SessionTest, TheQueueRunsOneExchangeAtATimeWhenTheHostsMomentAllows) {
    ChooseDeviceA();
    int wake_ups = 0;
    session.SetWakeUp([&] { ++wake_ups; });
    session.SubmitBridgeRequest({devlink::CMD_PVW, 4});
    session.AskRead();
    // A request and a read each wake the host, since neither runs until the host gives the session
    // a turn.
    EXPECT_EQ(wake_ups, 2);

    host.calm = session::Calm::kBusy;
    // RunNext says whether an exchange ran. False at a busy moment leaves both exchanges waiting
    // for the steps below.
    EXPECT_FALSE(session.RunNext());
    host.calm = session::Calm::kCommandsOnly;
    EXPECT_TRUE(session.RunNext());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"sent 129 4"});
    EXPECT_FALSE(session.RunNext()) << "the read waits for a quiet moment";
    host.calm = session::Calm::kQuiet;
    EXPECT_TRUE(session.RunNext());
    // The PVW 4 altered the switcher, and the record holds only what was read, so this read is the
    // first to see the difference and reports a change.
    EXPECT_EQ(recorder.events.back(), "read background 2 changed");
    EXPECT_FALSE(session.RunNext());
}

TEST_F(SessionTest, AWaitingRequestIsCarriedOutByTheOperatorsKeyWhenThereIsOne) {
    ChooseDeviceA();
    host.perform = true;
    session.SubmitBridgeRequest({devlink::CMD_CUT, std::nullopt});
    // The exchange counts as run although the session sent nothing: once the host has accepted the
    // request, it has left the queue.
    EXPECT_TRUE(session.RunNext());
    ASSERT_EQ(host.performed.size(), 1u);
    EXPECT_TRUE(RequestsSent().empty()) << "the key sends it, not the queue";

    host.perform = false;
    session.SubmitBridgeRequest({devlink::CMD_CUT, std::nullopt});
    EXPECT_TRUE(session.RunNext());
    // The host declined this time, so the session sent the frame itself. 83 is the hexadecimal
    // form of CUT's code 131, with no argument after it.
    EXPECT_EQ(RequestsSent(), std::vector<std::string>{"83"});
}

TEST_F(SessionTest, FollowReadsComeAtTheShortestPeriodAskedAndAnyReadRestartsIt) {
    ChooseDeviceA();
    // Compares the whole text, so a read that ended otherwise or found a change is not counted.
    // Nothing alters the switcher in this test, so each successful follow read matches.
    const auto reads = [this] {
        return std::count(recorder.events.begin(), recorder.events.end(),
                          std::string("read background 2"));
    };
    // The host runs the session whenever it says something is due.
    const auto run_for = [this](std::uint32_t ms) {
        const std::uint64_t end = network.elapsed_ms() + ms;
        for (;;) {
            // Everything already due runs before the clock moves, so that a read takes place at
            // the time it fell due.
            while (session.RunDue()) {
            }
            // This has to come before the subtraction below: the times are unsigned, and a clock
            // past the end would give a huge remainder.
            if (network.elapsed_ms() >= end) return;
            const std::uint64_t left = end - network.elapsed_ms();
            // Steps to the next due moment but never past the end. With nothing due, it goes
            // straight to the end.
            network.AdvanceMs(std::min<std::uint64_t>(session.MsUntilDue().value_or(left), left));
        }
    };
    EXPECT_FALSE(session.MsUntilDue().has_value()) << "nobody follows";
    // Followers are told apart by address, not by value, so two integers that are both 0 still
    // count as two.
    const int panel = 0;
    const int show_control = 0;
    session.Follow(&panel, 1000);
    session.Follow(&show_control, 400);
    EXPECT_EQ(session.follow_period_ms(), 400u);
    run_for(1000);
    EXPECT_EQ(reads(), 2) << "at 400 and 800 ms";
    // A read of the operator's own is as good as a follow read.
    network.AdvanceMs(200);
    // Another 200 ms have passed since the 1000, so a follow read was just falling due at 1200.
    // The operator's own read takes its place, and the full 400 ms start again.
    EXPECT_EQ(session.Read(), devlink::StateRead::kTaken);
    EXPECT_EQ(session.MsUntilDue(), 400u);
    // A period of 0 withdraws this follower. The panel's 1000 ms then apply, counted from the
    // operator's read: 999 ms bring nothing and one more brings the third read.
    session.Follow(&show_control, 0);
    EXPECT_EQ(session.follow_period_ms(), 1000u);
    run_for(999);
    EXPECT_EQ(reads(), 2);
    run_for(1);
    EXPECT_EQ(reads(), 3);
    // Nothing to show the reads in: none are made.
    host.follows = false;
    // Long enough for three reads at the panel's period, so the unchanged count shows that the
    // host's answer stops them.
    run_for(3000);
    EXPECT_EQ(reads(), 3);
    session.Follow(&panel, 0);
    EXPECT_FALSE(session.MsUntilDue().has_value());
}

TEST_F(SessionTest, TheExpectedRecordIsTheLastReadWithOurRequestsSinceAndTheAcknowledged) {
    ChooseDeviceA();
    ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
    // Copied as a value, because it has to serve as the starting point after the session's records
    // have moved on.
    const std::uint8_t ftb = session.record().FTB;
    session.Send({devlink::CMD_FTB, std::nullopt});
    session.Send({devlink::CMD_PGM, 4});
    // A toggle carries no value, so the session can only work out the result from the state it
    // last knew. For PGM the request itself says what to expect.
    EXPECT_EQ(session.expected_record().FTB, devlink::FtbAfterToggle(ftb));
    EXPECT_EQ(session.expected_record().pgmCh, 4);
    EXPECT_EQ(session.record().FTB, ftb) << "the record is only ever what was read";
    session.Send({devlink::CMD_FTB, std::nullopt});
    // The second toggle is applied to the expected state and not to the last record, so two of
    // them lead back to the start.
    EXPECT_EQ(session.expected_record().FTB, ftb);
    // An acknowledged setting is what the switcher said it took.
    session.SendAcked(devlink::CMD_PIP_BOR_WIDTH, 9);
    EXPECT_EQ(session.expected_record().PIP_Bor_Width, session.record().PIP_Bor_Width);
    // The switcher changes under us; the next read is the truth again.
    devlink::SwitcherAllData changed = switchers.at(0).state();
    // The session still expects PGM 4 from its own request. The read has to replace that with 2
    // rather than keep the expectation on top of it.
    changed.pgmCh = 2;
    switchers.at(0).SetState(changed);
    ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
    EXPECT_EQ(session.expected_record(), session.record());
}

TEST_F(SessionTest, BeforeASwitcherIsChosenNothingIsSentAndAReadEndsWithoutALink) {
    session.SubmitBridgeRequest({devlink::CMD_CUT, std::nullopt});
    session.AskRead();
    // Both turns report an exchange although there is no link. Each is used up and does not stay
    // in the queue to be tried again.
    EXPECT_TRUE(session.RunNext());
    EXPECT_TRUE(session.RunNext());
    EXPECT_TRUE(network.sent().empty());
    // The queued CUT leaves no announcement here, unlike a direct Send without a switcher, which
    // is announced as failed. The read does report how it ended, with 0.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"read background 0"});
}

TEST_F(SessionTest, ABackgroundReadGivesWayToTheOperator) {
    // Keeps the quiet moment of ScriptedHost so that the read may start, then says at every
    // question that the operator wants it given up.
    struct AbandoningHost : ScriptedHost {
        void BeginAbandonableRead() override { ++begun; }
        void EndAbandonableRead() override { ++ended; }
        bool ReadAbandoned() override { return true; }
        int begun = 0;
        int ended = 0;
    } abandoning;
    session.SetHost(&abandoning);
    ChooseDeviceA();
    // With no state answer on its way, the read is still waiting when the host is asked, so it
    // ends as abandoned (3) and not as taken.
    switchers.at(0).answers_state = false;
    session.AskRead();
    EXPECT_TRUE(session.RunNext());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"read background 3"});
    // Begin and end have to come in pairs, even when the read is cut short, or the host would go
    // on believing that one is under way.
    EXPECT_EQ(abandoning.begun, 1);
    EXPECT_EQ(abandoning.ended, 1);
    EXPECT_EQ(trace.Count("state read abandoned \n"), 1);
}

TEST(SessionOrTrace, WithoutASessionAHandlerTracesAndSendsNothing) {
    // Has to exist before the call, since it can only catch lines traced during its lifetime.
    testing_support::TraceCapture trace;
    EXPECT_EQ(session::ReadSwitcherState(nullptr), devlink::StateRead::kNoLink);
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"main dlg p is null ,return \n"});
}

}  // namespace

// Who asked, as those who record a request hear it: the operator for a key,
// the queue's asker for show control's, a task's own for what its turn sends.
class AskerRecorder : public session::SessionObserver {
  public:
    explicit AskerRecorder(const session::SwitcherSession& session) : session_(session) {}
    void OnRequestSent(const OperatorRequest& /*request*/, bool /*sent*/) override {
        // The asker belongs to the request being announced, so it has to be asked for inside the
        // callback. By the next request the session may give another name.
        askers.push_back(session_.asker());
    }
    void OnRecordRead(const session::RecordRead& /*read*/) override {}
    std::vector<std::string> askers;

  private:
    const session::SwitcherSession& session_;
};

class OneRequestTask final : public session::SessionTask {
  public:
    std::string_view what() const override { return "a test task"; }
    // Submits one request and returns false to say that the task is finished, so a single turn of
    // the session completes it.
    bool Turn(session::SwitcherSession& session) override {
        session.Submit({devlink::CMD_PVW, 2});
        return false;
    }
    std::optional<std::string> failure() const override { return std::nullopt; }
    std::string asker() const override { return "cue:Welcome/2"; }
};

TEST_F(SessionTest, EachRequestIsAnnouncedWithWhoAskedForIt) {
    ChooseDeviceA();
    AskerRecorder askers{session};
    session.AddObserver(askers);
    session.Send({devlink::CMD_PGM, 3});
    session.SubmitBridgeRequest({devlink::CMD_PVW, 4}, "osc");
    // Show control's request waits in the queue until this turn, whereas the key's Send above went
    // out at once.
    EXPECT_TRUE(session.RunNext());
    OneRequestTask task;
    ASSERT_TRUE(session.StartTask(task));
    EXPECT_TRUE(session.RunDue());
    // Sent after the task has ended, to show that its name does not stick: the asker is the key
    // again.
    session.Send({devlink::CMD_CUT, std::nullopt});
    EXPECT_EQ(askers.askers, (std::vector<std::string>{"key", "osc", "cue:Welcome/2", "key"}));
    // The recorder is a local object and goes away before the fixture's session, which must not be
    // left with a reference to it.
    session.RemoveObserver(askers);
}

// A task that waits (a cue's wait step) is not turned before its time, and
// the host hears when that is.
class WaitingTask final : public session::SessionTask {
  public:
    std::string_view what() const override { return "a waiting task"; }
    // Returning true keeps the task with the session, so it can be asked again when its next turn
    // is due.
    bool Turn(session::SwitcherSession& /*session*/) override {
        ++turns;
        return true;
    }
    std::optional<std::string> failure() const override { return std::nullopt; }
    // The three kinds of answer each mean something else: a number is the wait in milliseconds, 0
    // is due now, and no value means that no time is set.
    std::optional<std::uint32_t> MsUntilTurn() const override { return until; }
    std::optional<std::uint32_t> until = 500;
    int turns = 0;
};

TEST_F(SessionTest, ATaskIsTurnedOnlyWhenItSaysItIsDue) {
    ChooseDeviceA();
    WaitingTask task;
    ASSERT_TRUE(session.StartTask(task));
    // The session passes on the task's own wait. The clock does not move in this test; only the
    // changing answer decides whether a turn comes.
    EXPECT_EQ(session.MsUntilDue(), std::optional<std::uint32_t>{500});
    EXPECT_FALSE(session.RunDue());
    task.until.reset();
    EXPECT_EQ(session.MsUntilDue(), std::nullopt) << "only what it hears of can move it on";
    // Having no time set must not be taken for being due, or the session would turn the task over
    // and over while it waits.
    EXPECT_FALSE(session.RunDue());
    task.until = 0;
    EXPECT_EQ(session.MsUntilDue(), std::optional<std::uint32_t>{0});
    EXPECT_TRUE(session.RunDue());
    EXPECT_EQ(task.turns, 1);
    // The task would go on after its turn, so it has to be stopped before the local object
    // disappears.
    session.StopTask(task);
}
