// The cue words through show control's one intake: each answered in HTTP's
// terms by the phase the session's cue show is in, as every transport then
// says it, and only what the answer says is done.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cue_session_fixture.h"
#include "link/command_catalogue.h"

namespace {

using bridge::RequestValue;
using Phase = cue::ShowState::Phase;

constexpr char kRefusedList[] = R"({"version": 1, "name": "Bad", "cues": [
  {"name": "One", "steps": [{"pvw": "7"}]}
]})";

struct CueCase {
    const char* name;
    Phase before;  // the phase the show is brought to first
    const char* word;
    std::vector<RequestValue> arguments;
    int status;
    const char* error;  // the start of it; "" from 200 to 299
    Phase after;
};

std::vector<RequestValue> Text(const char* text) {
    return {std::string(text)};
}

const std::vector<CueCase>& Cases() {
    static const std::vector<CueCase> cases = {
        {"go with no list", Phase::kEmpty, "cue/go", {}, 409, "no cue list loaded", Phase::kEmpty},
        {"skip with no list",
         Phase::kEmpty,
         "cue/skip",
         {},
         409,
         "no cue list loaded",
         Phase::kEmpty},
        {"stop with no list",
         Phase::kEmpty,
         "cue/stop",
         {},
         409,
         "no cue list loaded",
         Phase::kEmpty},
        {"a name with a slash", Phase::kEmpty, "cue/load", Text("cues/sunday"), 400,
         "expects a cue list's name", Phase::kEmpty},
        {"a name that climbs", Phase::kEmpty, "cue/load", Text(".."), 400,
         "expects a cue list's name", Phase::kEmpty},
        {"a path", Phase::kEmpty, "cue/load", Text("../cues/sunday"), 400,
         "expects a cue list's name", Phase::kEmpty},
        {"a name as a number",
         Phase::kEmpty,
         "cue/load",
         {std::int64_t{1}},
         400,
         "expects a cue list's name",
         Phase::kEmpty},
        {"no name", Phase::kEmpty, "cue/load", {}, 400, "expects a cue list's name", Phase::kEmpty},
        {"a list not there", Phase::kEmpty, "cue/load", Text("monday"), 404, "no such cue list",
         Phase::kEmpty},
        {"a list the reader refuses", Phase::kEmpty, "cue/load", Text("bad"), 400,
         "line 2: ", Phase::kEmpty},
        {"a refused list leaves the one loaded", Phase::kReady, "cue/load", Text("bad"), 400,
         "line 2: ", Phase::kReady},
        {"load", Phase::kEmpty, "cue/load", Text("sunday"), 202, "", Phase::kReady},
        {"load while ready", Phase::kReady, "cue/load", Text("sunday"), 202, "", Phase::kReady},
        {"load while a cue runs", Phase::kRunning, "cue/load", Text("sunday"), 409,
         "a cue is running", Phase::kRunning},
        {"load once stopped", Phase::kStopped, "cue/load", Text("sunday"), 202, "", Phase::kReady},
        {"load once ended", Phase::kDone, "cue/load", Text("sunday"), 202, "", Phase::kReady},
        {"go", Phase::kReady, "cue/go", {}, 202, "", Phase::kRunning},
        {"go as a button", Phase::kReady, "cue/go", {std::int64_t{1}}, 202, "", Phase::kRunning},
        {"go's release",
         Phase::kReady,
         "cue/go",
         {std::int64_t{0}},
         400,
         "0 is a button's release",
         Phase::kReady},
        {"go while a cue runs",
         Phase::kRunning,
         "cue/go",
         {},
         409,
         "a cue is running",
         Phase::kRunning},
        {"go once stopped", Phase::kStopped, "cue/go", {}, 202, "", Phase::kRunning},
        {"go once ended", Phase::kDone, "cue/go", {}, 409, "the cue list has ended", Phase::kDone},
        {"go with an argument too many", Phase::kReady, "cue/go", Text("now"), 400,
         "expects no argument", Phase::kReady},
        {"skip", Phase::kReady, "cue/skip", {}, 202, "", Phase::kReady},
        {"skip while a cue runs",
         Phase::kRunning,
         "cue/skip",
         {},
         409,
         "a cue is running",
         Phase::kRunning},
        {"skip once stopped", Phase::kStopped, "cue/skip", {}, 202, "", Phase::kReady},
        {"skip once ended",
         Phase::kDone,
         "cue/skip",
         {},
         409,
         "the cue list has ended",
         Phase::kDone},
        {"stop while ready",
         Phase::kReady,
         "cue/stop",
         {},
         409,
         "no cue is running",
         Phase::kReady},
        {"stop while a cue runs", Phase::kRunning, "cue/stop", {}, 202, "", Phase::kStopped},
        {"stop once stopped: the run ends",
         Phase::kStopped,
         "cue/stop",
         {},
         202,
         "",
         Phase::kReady},
        {"stop once ended",
         Phase::kDone,
         "cue/stop",
         {},
         409,
         "the cue list has ended",
         Phase::kDone},
    };
    return cases;
}

// A session whose intake is asked the cue words as OSC or the web asks them.
class CueWords : public testing_support::CueSession {
  public:
    explicit CueWords(bool chosen = true) : CueSession(chosen) {
        WriteList("sunday", testing_support::kTwoCues);
        WriteList("bad", kRefusedList);
    }

    // The intake's answer to the word from OSC, at once or when decided.
    std::optional<bridge::IntakeAnswer> Ask(const char* word,
                                            std::vector<RequestValue> arguments = {},
                                            bridge::Origin origin = bridge::Origin::kOsc) {
        bridge::ShowRequest request;
        request.origin = origin;
        request.from = origin == bridge::Origin::kWeb ? "127.0.0.1" : "osc 127.0.0.1:53000";
        request.shown = origin == bridge::Origin::kWeb ? "" : std::string("/vaz/") + word;
        request.word = word;
        request.arguments = std::move(arguments);
        std::optional<bridge::IntakeAnswer> answer;
        intake_.intake().Take(request, [&](const bridge::IntakeAnswer& a) { answer = a; });
        return answer;
    }

    // The show brought to the phase: a list loaded, a cue begun, stopped by
    // the operator, or both cues run to their end.
    void BringTo(Phase phase) {
        if (phase == Phase::kEmpty) return;
        ASSERT_EQ(Ask("cue/load", Text("sunday"))->status, 202);
        if (phase == Phase::kReady) return;
        ASSERT_EQ(Ask("cue/go")->status, 202);
        if (phase == Phase::kRunning) return;
        if (phase == Phase::kStopped) {
            ASSERT_EQ(Ask("cue/stop")->status, 202);
            return;
        }
        for (int cue = 0; cue < 2; ++cue) {
            if (cue > 0) {
                ASSERT_EQ(Ask("cue/go")->status, 202);
            }
            ASSERT_TRUE(RunUntil([this] { return show().phase != Phase::kRunning; }))
                << show().reason;
        }
    }
};

class CueIntakeTest : public testing::Test, public CueWords {};

TEST(CueIntake, EachCueWordIsAnsweredByThePhaseOfTheShow) {
    for (const CueCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A show of its own for each case.
        CueWords fresh;
        fresh.BringTo(c.before);
        ASSERT_EQ(fresh.show().phase, c.before) << fresh.show().reason;
        const auto answer = fresh.Ask(c.word, c.arguments);
        ASSERT_TRUE(answer.has_value()) << "answered at once";
        EXPECT_EQ(answer->status, c.status);
        EXPECT_TRUE(answer->error.starts_with(c.error)) << answer->error;
        EXPECT_EQ(answer->error.empty(), c.status < 300) << answer->error;
        EXPECT_EQ(fresh.show().phase, c.after) << fresh.show().reason;
    }
}

// Skip passes the next cue over; from the last, the list has ended.
TEST_F(CueIntakeTest, SkipPassesTheNextCueOver) {
    BringTo(Phase::kReady);
    ASSERT_EQ(show().next, 0);
    EXPECT_EQ(Ask("cue/skip")->status, 202);
    EXPECT_EQ(show().next, 1);
    EXPECT_EQ(Ask("cue/skip")->status, 202);
    EXPECT_EQ(show().phase, Phase::kDone);
    EXPECT_EQ(FramesWithCode(devlink::CMD_PVW), 0) << "nothing skipped was sent";
}

// Each transport logs a cue word as it logs every request: OSC what was
// done or why not, the web the answer.
TEST_F(CueIntakeTest, TheLogSaysEachWordAsForEveryRequest) {
    EXPECT_EQ(Ask("cue/go")->status, 409);
    EXPECT_TRUE(Logged("osc 127.0.0.1:53000: ignored /vaz/cue/go: no cue list loaded"));
    EXPECT_EQ(Ask("cue/load", Text("sunday"))->status, 202);
    EXPECT_TRUE(Logged("osc 127.0.0.1:53000: /vaz/cue/load: loading the cue list"));
    EXPECT_EQ(Ask("cue/go", {}, bridge::Origin::kWeb)->status, 202);
    EXPECT_TRUE(Logged("web: 202 CUE GO from 127.0.0.1"));
    EXPECT_EQ(Ask("cue/go", {}, bridge::Origin::kWeb)->status, 409);
    EXPECT_TRUE(Logged("web: 409 a cue is running from 127.0.0.1"));
}

// A list is loaded by the operator's surfaces and OSC, as scenes are; the
// web runs it.
TEST_F(CueIntakeTest, TheWebLoadsNoList) {
    const auto answer = Ask("cue/load", Text("sunday"), bridge::Origin::kWeb);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->error, "not offered on the web");
    EXPECT_EQ(show().phase, Phase::kEmpty);
}

// What the cue show tells goes to the intake's log, the file's names made
// safe for a terminal.
TEST_F(CueIntakeTest, TheShowsLinesReachTheLogTerminalSafe) {
    WriteList("escape", R"({"version": 1, "name": "Esc", "cues": [
  {"name": "Left\u202eright", "steps": [{"pvw": "3"}]}]})");
    ASSERT_EQ(Ask("cue/load", Text("escape"))->status, 202);
    ASSERT_EQ(Ask("cue/go")->status, 202);
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kDone; })) << show().reason;
    // The right-to-left override would turn the rest of the line around.
    EXPECT_TRUE(Logged("cue 1 \"Left\\u202eright\" ended")) << "escaped";
    for (const std::string& line : log_) {
        EXPECT_EQ(line.find("\u202e"), std::string::npos) << line;
    }
}

class NoSwitcherCueIntakeTest : public testing::Test, public CueWords {
  protected:
    NoSwitcherCueIntakeTest() : CueWords(false) {}
};

// A list loads without a switcher; GO waits for one.
TEST_F(NoSwitcherCueIntakeTest, GoIsNotNowWithoutASwitcher) {
    EXPECT_EQ(Ask("cue/load", Text("sunday"))->status, 202);
    const auto answer = Ask("cue/go");
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(answer->error, "no switcher chosen");
    EXPECT_EQ(show().phase, Phase::kReady);
}

// A step no read proves stops the run there; GO, from any transport,
// retries that step, and the run goes on from it.
TEST_F(CueIntakeTest, AGoOnceStoppedRetriesTheStep) {
    BringTo(Phase::kReady);
    switcher_.answers_state = false;
    ASSERT_EQ(Ask("cue/go")->status, 202);
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kStopped; }));
    ASSERT_EQ(show().current, 0);
    ASSERT_EQ(show().step, 0);
    switcher_.answers_state = true;
    const std::size_t mark = harness_.system.sent().size();
    ASSERT_EQ(Ask("cue/go", {}, bridge::Origin::kWeb)->status, 202);
    EXPECT_EQ(show().current, 0) << "the same cue";
    EXPECT_EQ(show().step, 0) << "from the same step";
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    EXPECT_EQ(switcher_.state().pvwCh, 3);
    EXPECT_EQ(show().next, 1);
    EXPECT_GE(FramesWithCode(devlink::CMD_PVW, mark), 1);
}

}  // namespace
