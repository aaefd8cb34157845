// Cue lists run on the fake network through a real session and show
// control's real intake: each step proven by a read before the next; a lost
// AUTO, CUT or toggle stops the list with nothing sent after it and is never
// sent again, a lost value is; other hands' change ends the cue after its
// step and is left as it is; GO retries, Skip goes on, a follow cue starts
// by itself, a wait waits, a dry run sends no control frame; and on a link
// that loses a fifth of the datagrams each way, no step is ever reported
// confirmed that no answer from the switcher showed.
#include "cue/cue_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/cue_step_intake.h"
#include "bridge/session_intake.h"
#include "cue/cue_file.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "power_on_record.h"
#include "scene/scene_folder.h"
#include "session/exchange_queue.h"
#include "session/take_confirmation.h"

namespace {

namespace fs = std::filesystem;
using cue::ShowState;
using devlink::SwitcherAllData;
using Phase = ShowState::Phase;
using Stop = ShowState::Stop;
using test_support::PowerOn;
using testing_support::kDeviceA;

// Takes just the array of cues and wraps the rest of the file around it, so the cases go through
// the real reader. A refused text fails the test without ending it and gives an empty list, so
// callers that index the cues check the count first.
cue::CueList ListOf(std::string_view cues) {
    const std::string text =
        "{\"version\": 1, \"name\": \"Sunday\", \"cues\": " + std::string(cues) + "}";
    auto read = cue::ReadCueList(text);
    if (const auto* error = std::get_if<cue::CueError>(&read)) {
        ADD_FAILURE() << cue::Describe(*error) << "\n" << text;
        return {};
    }
    return std::get<cue::CueList>(std::move(read));
}

// Who each request announced was by, as the as-run log will record it.
class Askers final : public session::SessionObserver {
  public:
    // Registers itself with the session and takes itself off again in the destructor, so the
    // session must outlive this object. The tests declare it as a local, while the session belongs
    // to the fixture.
    explicit Askers(session::SwitcherSession& session) : session_(session) {
        session_.AddObserver(*this);
    }
    ~Askers() override { session_.RemoveObserver(*this); }
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {
        // Asked at the moment of sending, because the session's asker changes from step to step;
        // read after the run it would show only the last state.
        askers.push_back(session_.asker());
    }
    void OnRecordRead(const session::RecordRead&) override {}

    std::vector<std::string> askers;

  private:
    session::SwitcherSession& session_;
};

// The switcher's own panel sets field to value once a PVW frame and then
// passing more datagrams have reached it: the next datagram finds it so.
struct OtherHands {
    // A pointer to a member, so one struct can stand for a change of any one-byte field, such as
    // program in one case and preview in another.
    std::uint8_t SwitcherAllData::*field = nullptr;
    std::uint8_t value = 0;
    // Datagrams let through after the PVW frame before the change is made. With 0 the very next
    // one finds the new value; with 1 the next passes and the one after it finds it.
    int passing = 0;
};

// Joins a fake network and switcher to a real session, intake and cue show. Time moves only when
// Turn advances the fake clock, so waits of many seconds cost no real time. Tests usually load a
// list, call Mark, start with Go, turn the session until the show stops, and then compare the
// lines told and the frames sent with what they expect.
class CueShowTest : public testing::Test {
  protected:
    // The search and the choice of switcher come before the hooks are set, so neither loss nor
    // delay can disturb them. Losses are off until a test asks for them.
    CueShowTest() {
        switchers.Add(testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}, PowerOn()));
        // A check that does not end the test, since GoogleTest's fatal ones cannot be used in a
        // constructor.
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
        switchers.on_request = [this](const net::FakeSystem::SentDatagram& sent) {
            OnRequest(sent);
        };
        switchers.loses_request = [this](const net::FakeSystem::SentDatagram& sent) {
            return Loses(sent);
        };
        // Slows only the answers to state reads. Acknowledgements of other frames still come after
        // one millisecond, so a test can make reads late without changing the rest.
        switchers.answer_delay = [this](const net::FakeSystem::SentDatagram& sent) {
            const bool slowed = reply_delay_ms > 0 && Code(sent) == devlink::CMD_READ_STATE;
            return slowed ? reply_delay_ms : std::uint64_t{1};
        };
        switchers.loses_answer = [this](const net::FakeSystem::SentDatagram& sent) {
            // The random number is drawn only when the link is lossy, as the test comes first. A
            // remainder of 0 out of 5 loses one answer in five.
            const bool lost = lossy_ && random_() % 5 == 0;
            // The read being answered is the last datagram sent.
            if (!lost && Code(sent) == devlink::CMD_READ_STATE) {
                // Keeps the state as the switcher held it when it answered, together with the
                // read's index, so the loss test can later ask whether some reply after a given
                // frame really showed a step's result.
                delivered_.push_back({network.sent().size() - 1, OnAir()});
            }
            return lost;
        };
        // Used for the folder's name only. The losses come from random_, whose fixed seed makes
        // them repeat.
        std::random_device seed;
        scenes_ = fs::temp_directory_path() / ("vaz_cue_show_" + std::to_string(seed()));
        fs::create_directories(scenes_);
        show.SetScenesFolder(scenes_);
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    ~CueShowTest() override {
        std::error_code ignored;
        fs::remove_all(scenes_, ignored);
    }

    // Tells what a datagram is by the command code at its fixed place, which is how reads are told
    // from control frames throughout these tests.
    static std::uint8_t Code(const net::FakeSystem::SentDatagram& sent) {
        return sent.bytes[devlink::kCodeOffset];
    }
    // Turns the session as vaz-ctl's loop does, the clock moved on to each
    // moment something is due, until the show stops running.
    void RunWhileRunning() {
        // The bound turns a show that never finishes into a failure below instead of a hung test.
        // As a turn either does due work or moves the clock on, it leaves far more room than any
        // case needs.
        for (int turn = 0; turn < 100000 && show.state().phase == Phase::kRunning; ++turn) Turn();
        EXPECT_NE(show.state().phase, Phase::kRunning) << "still running";
    }
    // Keeps the session turning for a stretch of fake time whether or not the show is running, so
    // frames that leave late are caught too. Passing the time that is left to Turn keeps the clock
    // from jumping past the end.
    void RunFor(std::uint64_t ms) {
        const std::uint64_t end = network.elapsed_ms() + ms;
        while (network.elapsed_ms() < end) Turn(end - network.elapsed_ms());
    }
    // One turn either runs work that is due, with the clock standing still, or moves the clock on.
    // at_most_ms must be at least 1, as it is the upper end of a clamp that starts at 1.
    void Turn(std::uint64_t at_most_ms = 10) {
        if (session.RunDue()) return;
        const std::optional<std::uint32_t> due = session.MsUntilDue();
        // Something due in 500 ms still moves the clock by at most 10 by default, and a due time
        // of 0 moves it by 1, so a loop over Turn always gets forward.
        network.AdvanceMs(std::clamp<std::uint64_t>(due.value_or(at_most_ms), 1, at_most_ms));
    }
    void Load(std::string_view cues) { show.Load(ListOf(cues), "sunday"); }
    // Sets the point that Frames and DatagramsSinceMark count from and forgets the lines told so
    // far. It is called after Load and before Go, so that what is compared belongs to the run
    // alone.
    void Mark() {
        mark_ = network.sent().size();
        told.clear();
    }
    // The control frames that left from the mark on, by code, reads left out.
    std::vector<std::uint8_t> Frames() const {
        // Built from what was sent, not from what arrived, so a frame that was lost on the way is
        // in the list as well. That is how the tests see a resend, or its absence.
        std::vector<std::uint8_t> codes;
        for (std::size_t i = mark_; i < network.sent().size(); ++i) {
            if (Code(network.sent()[i]) != devlink::CMD_READ_STATE) {
                codes.push_back(Code(network.sent()[i]));
            }
        }
        return codes;
    }
    // Counts reads too, unlike Frames, for the cases where nothing at all may leave.
    std::size_t DatagramsSinceMark() const { return network.sent().size() - mark_; }
    // The fake switcher's own state, not the session's last reading of it. It is a live reference,
    // so a later look may show other values.
    const SwitcherAllData& OnAir() { return switchers.at(0).state(); }
    // One call loses one frame of that code, so a resend gets through unless the code was added
    // twice.
    void LoseNext(std::uint8_t code) { lose_codes_.push_back(code); }
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(scenes_ / (name + ".json"), std::ios::binary) << text;
    }

    std::optional<OtherHands> other_hands;
    // How long the switcher's state replies take; one millisecond when 0.
    std::uint64_t reply_delay_ms = 0;

    // The order of these members matters. The switchers and session refer to the network, the
    // intake to the session, the sender to the intake, and the show to the session and sender.
    // They are built from top to bottom and destroyed in reverse, so none outlives what it refers
    // to.
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    bridge::SessionIntake intake{session,
                                 [this](std::string_view line) { log.emplace_back(line); }};
    // Steps go through show control's intake, so they meet the same checks there as requests from
    // elsewhere, such as the read before a toggle.
    bridge::IntakeStepSender sender{intake.intake()};
    std::vector<std::string> told;
    std::vector<std::string> log;
    int changes = 0;
    // The callbacks write to told and changes, which are declared above and so exist before the
    // show does and are still there while it is destroyed.
    cue::CueShow show{session,
                      sender,
                      {.changed = [this] { ++changes; },
                       .told = [this](const std::string& line) { told.push_back(line); }}};
    bool lossy_ = false;
    // Seeded with a fixed number so that the same datagrams are lost each time and a failure can
    // be repeated. Extra or missing datagrams shift the pattern for all that follow.
    std::mt19937 random_{20261220};
    struct Delivered {
        std::size_t read;  // the read's place in network.sent()
        SwitcherAllData state;
    };
    // Every state reply the switcher's answer reached us with.
    std::vector<Delivered> delivered_;

  private:
    // On a lossy link a fifth of the datagrams are dropped at random and the list of codes is not
    // looked at. Otherwise the first entry with this code is used up and its frame lost; with no
    // entry the frame arrives.
    bool Loses(const net::FakeSystem::SentDatagram& sent) {
        if (lossy_) return random_() % 5 == 0;
        const auto once = std::find(lose_codes_.begin(), lose_codes_.end(), Code(sent));
        if (once == lose_codes_.end()) return false;
        lose_codes_.erase(once);
        return true;
    }
    // Waits for a PVW frame to arm itself, then counts datagrams down. The arming frame is not
    // counted. With passing 1 the first datagram after it finds 1 and lowers it to 0, and the
    // second finds 0 and makes the change. It happens once, as other_hands is cleared with it.
    void OnRequest(const net::FakeSystem::SentDatagram& sent) {
        if (!other_hands) return;
        if (!other_hands_armed_) {
            other_hands_armed_ = Code(sent) == devlink::CMD_PVW;
        } else if (other_hands->passing-- == 0) {
            // Starts from a copy of the current state so that only the chosen field changes and
            // what the cue has already set stays in place.
            SwitcherAllData changed = OnAir();
            changed.*other_hands->field = other_hands->value;
            switchers.at(0).SetState(changed);
            other_hands.reset();
            other_hands_armed_ = false;
        }
    }

    fs::path scenes_;
    std::vector<std::uint8_t> lose_codes_;
    bool other_hands_armed_ = false;
    std::size_t mark_ = 0;
};

// One run from the power-on state: the list, the disturbance, and all that must come of it. The
// fields after told have defaults, so a row names them only as far as it needs to; being
// positional, a new field in the middle would shift the rows that give more.
struct RunCase {
    const char* name;
    const char* cues;
    std::vector<std::uint8_t> lose;  // the next frame of each code is lost on the way
    // Control frames in the order they left, lost ones included, without reads. A lost PGM that is
    // sent again therefore appears twice.
    std::vector<std::uint8_t> frames;
    Phase phase;
    Stop stop;
    // Counted from 0, while the lines told count from 1: a stop at "step 2" is 1 here. It is -1
    // once no step is under way, as after a cue or the list has ended.
    int step;  // state().step once it has stopped running
    std::vector<std::string> told;
    // Checked against the switcher itself, not the show's view of it. An empty function means the
    // row makes no such check.
    std::function<bool(const SwitcherAllData&)> on_air = {};
    bool dry_run = false;
    // Applies to state reads only; the switcher is still there and was found by the search.
    bool silent_switcher = false;  // answers no state read
    std::optional<OtherHands> other_hands = {};
    bool sends_nothing = false;  // not even a read
    std::uint64_t reply_delay_ms = 0;
};

// The rows separate what may be repeated from what may not. PGM sets a value, so sending it again
// does no harm after a loss. CUT, AUTO and FTB act on the state they find, so a second one could
// undo a first whose proof was merely late. That is why those rows stop with one frame, and why a
// reply slowed to 150 ms stops even PGM from being sent again.
std::vector<RunCase> RunCases() {
    using namespace devlink;
    // Power-on has program 1 and preview 2, which the expected numbers build on. In the dry run
    // PVW 3 changes preview 2 to 3, and the CUT then starts from that imagined state: program 1 to
    // 3, preview 3 to 1. In the row with a changed preview the switcher's panel puts preview at 4
    // during the wait, so the CUT brings 4 to air; it is confirmed because the state was read
    // again just before it.
    return {
        {"a clean run: each step confirmed in order, F2 only sent",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"rate": 2}, {"auto": true}, {"pip": "on"},
             {"f2": true}]}])",
         {},
         {CMD_PVW, CMD_RATE, CMD_AUTO, CMD_PIP, CMD_F2},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 confirmed",
          "cue 1 \"Welcome\", step 2: RATE 2 confirmed",
          "cue 1 \"Welcome\", step 3: AUTO confirmed",
          "cue 1 \"Welcome\", step 4: PIP ON confirmed",
          "cue 1 \"Welcome\", step 5: F2 sent; nothing a read can show", "cue 1 \"Welcome\" ended",
          "the cue list has ended"},
         [](const SwitcherAllData& s) {
             // AUTO swaps the buses: preview 3 goes to program and the old program 1 to preview.
             // The list's rate 2 is 1 in the record. F2 leaves no trace in a read, so nothing here
             // can check it.
             return s.pgmCh == 3 && s.pvwCh == 1 && s.Rate == 1 && s.PIP_State == 1;
         }},
        {"a lost AUTO stops the list with nothing sent after it",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"auto": true}, {"pip": "on"}]}])",
         {CMD_AUTO},
         {CMD_PVW, CMD_AUTO},
         Phase::kStopped,
         Stop::kNotConfirmed,
         1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 confirmed",
          "stopped at cue 1 \"Welcome\", step 2: AUTO not confirmed: the switcher shows program 1"},
         [](const SwitcherAllData& s) { return s.pgmCh == 1 && s.PIP_State == 0; }},
        {"a lost CUT is never sent again",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"cut": true}, {"pip": "on"}]}])",
         {CMD_CUT},
         {CMD_PVW, CMD_CUT},
         Phase::kStopped,
         Stop::kNotConfirmed,
         1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 confirmed",
          "stopped at cue 1 \"Welcome\", step 2: CUT not confirmed: the switcher shows program 1"}},
        {"a lost PGM is sent again, then confirmed",
         R"([{"name": "Welcome", "steps": [{"pgm": 3}, {"pvw": 4}]}])",
         {CMD_PGM},
         {CMD_PGM, CMD_PGM, CMD_PVW},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PGM 3 confirmed",
          "cue 1 \"Welcome\", step 2: PVW 4 confirmed", "cue 1 \"Welcome\" ended",
          "the cue list has ended"},
         [](const SwitcherAllData& s) { return s.pgmCh == 3 && s.pvwCh == 4; }},
        {"a lost toggle is never sent again",
         R"([{"name": "Break", "steps": [{"ftb": "on"}, {"pgm": 2}]}])",
         {CMD_FTB},
         {CMD_FTB},
         Phase::kStopped,
         Stop::kNotConfirmed,
         0,
         {"cue 1 \"Break\" begun",
          "stopped at cue 1 \"Break\", step 1: FTB on not confirmed: the switcher shows fade to "
          "black off"},
         [](const SwitcherAllData& s) { return s.FTB == 0 && s.pgmCh == 1; }},
        {"a state the intake could not read is refused, nothing sent",
         R"([{"name": "Break", "steps": [{"ftb": "on"}, {"pgm": 2}]}])",
         {CMD_READ_STATE},
         {},
         Phase::kStopped,
         Stop::kRefused,
         0,
         {"cue 1 \"Break\" begun",
          "stopped at cue 1 \"Break\", step 1: FTB on refused: the switcher's state could not be "
          "read: nothing sent"},
         [](const SwitcherAllData& s) { return s == PowerOn(); }},
        {"a state the switcher is in already sends nothing",
         R"([{"name": "Break", "steps": [{"still": "off"}]}])",
         {},
         {},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Break\" begun",
          "cue 1 \"Break\", step 1: STILL off confirmed: the switcher was there already",
          "cue 1 \"Break\" ended", "the cue list has ended"}},
        {"other hands' change ends the cue after its step and is left as it is",
         R"([{"name": "Sermon", "steps": [{"pvw": 3}, {"rate": 2}]}])",
         {},
         {CMD_PVW},
         Phase::kStopped,
         Stop::kOtherHands,
         1,
         {"cue 1 \"Sermon\" begun", "cue 1 \"Sermon\", step 1: PVW 3 confirmed",
          "stopped at cue 1 \"Sermon\" after step 1: program changed to 4, not by this cue"},
         [](const SwitcherAllData& s) { return s.pgmCh == 4 && s.pvwCh == 3 && s.Rate == 0; },
         false,
         false,
         OtherHands{&SwitcherAllData::pgmCh, 4, 0}},
        {"a preview other hands changed is read again before a CUT, and is no change on air",
         R"([{"name": "Sermon", "steps": [{"pvw": 3}, {"wait": 1000}, {"cut": true}]}])",
         {},
         {CMD_PVW, CMD_CUT},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Sermon\" begun", "cue 1 \"Sermon\", step 1: PVW 3 confirmed",
          "cue 1 \"Sermon\", step 2: wait 1000 ms done", "cue 1 \"Sermon\", step 3: CUT confirmed",
          "cue 1 \"Sermon\" ended", "the cue list has ended"},
         [](const SwitcherAllData& s) { return s.pgmCh == 4 && s.pvwCh == 1; },
         false,
         false,
         OtherHands{&SwitcherAllData::pvwCh, 4, 1}},
        {"a slow answer may be an earlier read's: it never makes a resend",
         R"([{"name": "Welcome", "steps": [{"pgm": 3}]}])",
         {CMD_PGM},
         {CMD_PGM},
         Phase::kStopped,
         Stop::kNotConfirmed,
         0,
         {"cue 1 \"Welcome\" begun",
          "stopped at cue 1 \"Welcome\", step 1: PGM 3 not confirmed: the switcher shows program "
          "1"},
         [](const SwitcherAllData& s) { return s.pgmCh == 1; },
         false,
         false,
         {},
         false,
         150},
        {"a follow cue starts by itself",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}]},
             {"name": "Sermon", "follow": true, "steps": [{"cut": true}]}])",
         {},
         {CMD_PVW, CMD_CUT},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 confirmed",
          "cue 1 \"Welcome\" ended", "cue 2 \"Sermon\" begun",
          "cue 2 \"Sermon\", step 1: CUT confirmed", "cue 2 \"Sermon\" ended",
          "the cue list has ended"},
         [](const SwitcherAllData& s) { return s.pgmCh == 3 && s.pvwCh == 1; }},
        {"a cue that does not follow waits for GO",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}]},
             {"name": "Sermon", "steps": [{"cut": true}]}])",
         {},
         {CMD_PVW},
         Phase::kReady,
         Stop::kNone,
         -1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 confirmed",
          "cue 1 \"Welcome\" ended"}},
        {"a setting the switcher acknowledges is recalled",
         R"([{"name": "Look", "steps": [{"pip-size": "large"}]}])",
         {},
         {CMD_PIP_SIZE},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Look\" begun", "cue 1 \"Look\", step 1: PIP size large confirmed",
          "cue 1 \"Look\" ended", "the cue list has ended"},
         [](const SwitcherAllData& s) { return s.PIP_Size == 2; }},
        {"a scene is recalled, every setting confirmed",
         R"([{"name": "Look", "steps": [{"scene": "look"}]}])",
         {},
         {CMD_RATE, CMD_PIP_SIZE},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Look\" begun", "cue 1 \"Look\", step 1: scene look confirmed: 2 of 2 set",
          "cue 1 \"Look\" ended", "the cue list has ended"},
         [](const SwitcherAllData& s) { return s.PIP_Size == 2 && s.Rate == 1; }},
        {"a wait step waits and sends nothing",
         R"([{"name": "Pause", "steps": [{"wait": 2000}]}])",
         {},
         {},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Pause\" begun", "cue 1 \"Pause\", step 1: wait 2000 ms done",
          "cue 1 \"Pause\" ended", "the cue list has ended"},
         {},
         false,
         false,
         {},
         true},
        {"with no state read answered nothing is sent",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}]}])",
         {},
         {},
         Phase::kStopped,
         Stop::kNoFirstRead,
         0,
         {"cue 1 \"Welcome\" begun",
          "stopped at cue 1 \"Welcome\", step 1: PVW 3 not sent: no state reply to 5 reads"},
         {},
         false,
         true},
        {"a dry run tells each change and sends no control frame",
         R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"cut": true}, {"ftb": "on"},
             {"pip-size": "large"}, {"wait": 500}, {"f3": true}]}])",
         {},
         {},
         Phase::kDone,
         Stop::kNone,
         -1,
         {"cue 1 \"Welcome\" begun", "cue 1 \"Welcome\", step 1: PVW 3 would change preview 2 to 3",
          "cue 1 \"Welcome\", step 2: CUT would change program 1 to 3, preview 3 to 1",
          "cue 1 \"Welcome\", step 3: FTB on would change fade to black off to on",
          "cue 1 \"Welcome\", step 4: PIP size large would change PIP size small to large",
          "cue 1 \"Welcome\", step 5: wait 500 ms would change nothing",
          "cue 1 \"Welcome\", step 6: F3 would be sent; nothing a read can show",
          "cue 1 \"Welcome\" ended", "the cue list has ended"},
         [](const SwitcherAllData& s) { return s == PowerOn(); },
         true},
    };
}

// All rows share one fixture, so the state, the switcher's silence, the other hands, the delay and
// the dry run are set anew for each row. A setting left over from the row before would change the
// frames of the next.
TEST_F(CueShowTest, EachCaseRunsItsStepsAsReadsProveThem) {
    for (const RunCase& one : RunCases()) {
        SCOPED_TRACE(one.name);
        switchers.at(0).SetState(PowerOn());
        switchers.at(0).answers_state = !one.silent_switcher;
        other_hands = one.other_hands;
        reply_delay_ms = one.reply_delay_ms;
        // A look of two settings, the rest of the switcher as it is.
        scene::Scene look;
        // A scene has values and a set of bits saying which settings it holds. Both are filled in
        // here, and only the two held ones are recalled, which gives the "2 of 2 set" in the line
        // told.
        scene::SetValue(*scene::FindSetting("pip-size"), look.values, 2);
        scene::SetValue(*scene::FindSetting("rate"), look.values, 1);
        look.held.set(scene::IndexOf(*scene::FindSetting("pip-size")));
        look.held.set(scene::IndexOf(*scene::FindSetting("rate")));
        WriteScene("look", scene::WriteScene(look));
        for (const std::uint8_t code : one.lose) LoseNext(code);
        // Set for each row, also when false, since the show keeps the mode from one list to the
        // next.
        show.SetDryRun(one.dry_run);
        Load(one.cues);
        // After Load and before Go, so the first line expected is that the cue has begun.
        Mark();
        const std::uint64_t started = network.elapsed_ms();
        // An empty optional means that Go was accepted; otherwise it holds the reason why not.
        ASSERT_EQ(show.Go(), std::nullopt);
        RunWhileRunning();
        EXPECT_EQ(told, one.told);
        EXPECT_EQ(Frames(), one.frames);
        EXPECT_EQ(show.state().phase, one.phase);
        EXPECT_EQ(show.state().stop, one.stop);
        EXPECT_EQ(show.state().step, one.step);
        if (one.stop != Stop::kNone) {
            // The reason kept in the state must be the very line the operator was told last, so
            // that a display and a log agree.
            EXPECT_EQ(show.state().reason, one.told.back());
        }
        // Tested first because calling an empty std::function throws.
        if (one.on_air) {
            EXPECT_TRUE(one.on_air(OnAir()));
        }
        if (one.sends_nothing) {
            EXPECT_EQ(DatagramsSinceMark(), 0u);
            // Without this a wait step that ended at once would pass, as it sends nothing either
            // way. The 2000 matches the wait in the one row that uses this.
            EXPECT_GE(network.elapsed_ms() - started, 2000u);
        }
        // Stopped or ended, nothing more goes out.
        const std::size_t frames = Frames().size();
        // Ten seconds of fake time, long enough for a late resend to show itself.
        RunFor(10000);
        EXPECT_EQ(Frames().size(), frames);
    }
}

// The operator's window is busy past the queue's limit: the step's frame is
// dropped unsent, and the step is not done.
TEST_F(CueShowTest, AStepTheQueueDropsIsNotDone) {
    // A host that reports itself busy on demand, which holds the queued frame back until it grows
    // too old to send.
    struct BusyHost final : session::SessionHost {
        session::Calm CalmNow() override {
            return busy ? session::Calm::kBusy : session::Calm::kQuiet;
        }
        bool busy = false;
    } host;
    // The session keeps this pointer to a local object, so it is taken away again at the end of
    // the test, before the object is gone.
    session.SetHost(&host);
    Load(R"([{"name": "Welcome", "steps": [{"pgm": 3}, {"pvw": 4}]}])");
    Mark();
    ASSERT_EQ(show.Go(), std::nullopt);
    // Turns until the step's frame is waiting in the queue, so that the host becomes busy just
    // between queueing and sending. The test of the phase ends the loop if the show stops before
    // that.
    while (session.queue().waiting_requests() == 0 && show.state().phase == Phase::kRunning) {
        Turn();
    }
    host.busy = true;
    // Half a second longer than a request may wait, so the frame is surely too old by the time the
    // host is quiet again.
    RunFor(session::kStaleAfterMs + 500);
    host.busy = false;
    RunWhileRunning();
    EXPECT_EQ(show.state().stop, Stop::kNotConfirmed);
    EXPECT_EQ(show.state().reason,
              "stopped at cue 1 \"Welcome\", step 1: PGM 3 not sent: dropped by the queue");
    // Checked after the host has become quiet and the show has stopped: the old frame was given
    // up, not merely put off, and PVW did not follow it.
    EXPECT_TRUE(Frames().empty());
    session.SetHost(nullptr);
}

TEST_F(CueShowTest, TheAskerFollowsTheStepUnderWay) {
    const Askers askers(session);
    Load(R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"wait": 100}, {"cut": true}]}])");
    ASSERT_EQ(show.Go(), std::nullopt);
    RunWhileRunning();
    // The name carries the cue and the step counted from 1. The wait is step 2 and sends no
    // request, so the numbers go from 1 to 3.
    EXPECT_EQ(askers.askers, (std::vector<std::string>{"cue:Welcome/1", "cue:Welcome/3"}));
}

// Both ways on from a stop are run against the same lost CUT. The second cue does not follow, so
// the run must come to rest before it either way.
TEST_F(CueShowTest, GoRetriesTheStepStoppedAtAndSkipGoesOnAfterIt) {
    struct Case {
        const char* name;
        bool skip;
        std::vector<std::uint8_t> frames;
    };
    using namespace devlink;
    // With GO the CUT appears twice, the lost one and the operator's retry. With Skip it appears
    // once, and the cue goes straight on to PIP.
    for (const Case& one : {Case{"GO retries the CUT", false, {CMD_PVW, CMD_CUT, CMD_CUT, CMD_PIP}},
                            Case{"Skip passes it over", true, {CMD_PVW, CMD_CUT, CMD_PIP}}}) {
        SCOPED_TRACE(one.name);
        switchers.at(0).SetState(PowerOn());
        Load(R"([{"name": "Welcome", "steps": [{"pvw": 3}, {"cut": true}, {"pip": "on"}]},
                 {"name": "Sermon", "steps": [{"pvw": 4}]}])");
        // Loses just one CUT, so the retry reaches the switcher.
        LoseNext(CMD_CUT);
        Mark();
        ASSERT_EQ(show.Go(), std::nullopt);
        RunWhileRunning();
        ASSERT_EQ(show.state().phase, Phase::kStopped);
        // Step 1 counted from 0 is the CUT, so the line told below says step 2 for a retry and
        // step 3 for a skip.
        ASSERT_EQ(show.state().step, 1);
        EXPECT_EQ(one.skip ? show.Skip() : show.Go(), std::nullopt);
        EXPECT_EQ(show.state().phase, Phase::kRunning);
        // Looked at before the session is turned again, while this is still the last line.
        EXPECT_EQ(told.back(),
                  std::string("cue 1 \"Welcome\" begun at step ") + (one.skip ? "3" : "2"));
        RunWhileRunning();
        EXPECT_EQ(Frames(), one.frames);
        EXPECT_EQ(OnAir().PIP_State, 1);
        // The lost CUT never took effect, so after Skip program is still 1. After the retry it is
        // 3, the preview set in step 1.
        EXPECT_EQ(OnAir().pgmCh, one.skip ? 1 : 3);
        // The first cue has run to its end, next is the second counted from 0, and the stop with
        // its reason has been cleared away.
        EXPECT_EQ(show.state().phase, Phase::kReady);
        EXPECT_EQ(show.state().next, 1);
        EXPECT_EQ(show.NextName(), "Sermon");
        EXPECT_EQ(show.state().stop, Stop::kNone);
        EXPECT_EQ(show.state().reason, "");
    }
}

TEST_F(CueShowTest, StopEndsTheRunWithNothingMoreSent) {
    Load(R"([{"name": "Pause", "steps": [{"wait": 5000}, {"pgm": 2}]}])");
    Mark();
    ASSERT_EQ(show.Go(), std::nullopt);
    // Refused without disturbing the run: the wait goes on and the cue is not begun a second time.
    EXPECT_EQ(show.Go(), "a cue is running");
    // One second into a wait of five, so Stop comes in the middle of a step, with PGM still to
    // follow.
    RunFor(1000);
    show.Stop();
    EXPECT_EQ(show.state().phase, Phase::kStopped);
    EXPECT_EQ(show.state().stop, Stop::kStopped);
    EXPECT_EQ(show.state().reason, "stopped at cue 1 \"Pause\", step 1: stopped by the operator");
    RunFor(10000);
    // Ten seconds later the wait would long be over, so a PGM still pending would have left by
    // now. Reads are counted too, and there are none.
    EXPECT_EQ(DatagramsSinceMark(), 0u);
    EXPECT_EQ(OnAir(), PowerOn());
    // Stopped, Stop ends the run there: its last cue, so the list has ended.
    show.Stop();
    // The first Stop halts the cue at its step, where GO could retry it; the second gives that up.
    // With a cue after this one the list would not have ended yet.
    EXPECT_EQ(show.state().phase, Phase::kDone);
    EXPECT_EQ(show.Go(), "the cue list has ended");
    EXPECT_EQ(DatagramsSinceMark(), 0u);
}

// A follow cue is rehearsed from the state the cue before would leave (the
// switcher's own preview is still 2), and turning the dry run off meanwhile
// sends nothing of the run under way.
TEST_F(CueShowTest, ADryRunGoesOnFromWhereTheCuesBeforeWouldLeaveIt) {
    Load(R"([{"name": "Welcome", "steps": [{"pvw": 3}]},
             {"name": "Sermon", "follow": true, "steps": [{"cut": true}]}])");
    show.SetDryRun(true);
    Mark();
    ASSERT_EQ(show.Go(), std::nullopt);
    // Called while the first cue is under way. If the run took up the new mode at once, the follow
    // cue's CUT would go on air for real.
    show.SetDryRun(false);
    RunWhileRunning();
    // The last CUT line is the proof: from the switcher's real preview 2 it would read "program 1
    // to 2", but the rehearsed PVW 3 makes it 1 to 3.
    EXPECT_EQ(told, (std::vector<std::string>{
                        "cue 1 \"Welcome\" begun",
                        "cue 1 \"Welcome\", step 1: PVW 3 would change preview 2 to 3",
                        "cue 1 \"Welcome\" ended", "cue 2 \"Sermon\" begun",
                        "cue 2 \"Sermon\", step 1: CUT would change program 1 to 3, preview 3 to 1",
                        "cue 2 \"Sermon\" ended", "the cue list has ended"}));
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(OnAir(), PowerOn());
    // The new mode is in force once the run is over, so the next GO would send.
    EXPECT_FALSE(show.state().dry_run);
}

// Go and Skip answer with a reason, or nothing when they are accepted, while StartAt answers yes
// or no. The steps here lead one show through no list, ready, ended and no switcher.
TEST_F(CueShowTest, GoSkipAndStartAtSayWhyNot) {
    EXPECT_EQ(show.Go(), "no cue list loaded");
    EXPECT_EQ(show.Skip(), "no cue list loaded");
    EXPECT_FALSE(show.StartAt(0));
    Load(R"([{"name": "A", "steps": [{"f2": true}]}, {"name": "B", "steps": [{"f3": true}]}])");
    EXPECT_EQ(show.state().phase, Phase::kReady);
    EXPECT_EQ(show.NextName(), "A");
    // Cues are counted from 0, so with two of them 2 is the first number out of range. The refusal
    // leaves the next cue as it was.
    EXPECT_FALSE(show.StartAt(2));
    ASSERT_TRUE(show.StartAt(1));
    EXPECT_EQ(show.NextName(), "B");
    // With nothing stopped Skip passes over the whole next cue. That was the last one, so the list
    // ends without having sent anything.
    ASSERT_EQ(show.Skip(), std::nullopt);
    EXPECT_EQ(show.state().phase, Phase::kDone);
    EXPECT_EQ(show.Go(), "the cue list has ended");
    // An ended list can be taken up again from any of its cues without loading it anew.
    ASSERT_TRUE(show.StartAt(0));
    // A choice of -1 leaves the session with no switcher. Go then refuses and the show stays
    // ready, so it can start once one is chosen.
    session.Choose(-1);
    EXPECT_EQ(show.Go(), "no switcher chosen");
    EXPECT_EQ(show.state().phase, Phase::kReady);
}

TEST_F(CueShowTest, AStepsArgumentsReachTheIntakeAsItTakesThem) {
    const cue::CueList list = ListOf(R"([{"name": "A", "steps": [{"ftb": "on"}, {"still": "off"},
        {"volume": [2, 40]}, {"pvw": "bar"}]}])");
    ASSERT_EQ(list.cues.size(), 1u);
    const auto& steps = list.cues[0].steps;
    using bridge::RequestValue;
    // The intake takes a wanted state as a number, so "on" becomes 1 and "off" 0. Digits become
    // integers, as in volume 2 and 40, while a word that is no number, such as "bar", stays text.
    const std::vector<std::vector<RequestValue>> arguments = {{std::int64_t{1}},
                                                              {std::int64_t{0}},
                                                              {std::int64_t{2}, std::int64_t{40}},
                                                              {std::string("bar")}};
    ASSERT_EQ(steps.size(), arguments.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The sender's name is handed through as given, so here it is the same for all steps
        // although they have different places in the cue.
        const bridge::ShowRequest request = bridge::RequestOfStep(steps[i], "cue:A/1");
        EXPECT_EQ(request.origin, bridge::Origin::kCue);
        EXPECT_EQ(request.from, "cue:A/1");
        EXPECT_EQ(request.word, steps[i].word);
        EXPECT_EQ(request.shown, steps[i].shown);
        EXPECT_EQ(request.arguments, arguments[i]) << steps[i].shown;
    }
}

// Six steps, a hundred times, on a link that loses a fifth of the datagrams
// each way. Each step reported confirmed is checked against what the
// switcher holds and against the replies it delivered after the step's
// first frame left: one of them must show it.
TEST_F(CueShowTest, UnderLossNoStepIsConfirmedThatNoReplyShowed) {
    using namespace devlink;
    // The frame's code and a test for its result, in the same order as the steps of the list
    // below, because the step number from a line told is used as the index.
    struct Step {
        std::uint8_t code;
        std::function<bool(const SwitcherAllData&)> done;
    };
    // The results build on each other from power-on, program 1 and preview 2. PVW makes preview 3,
    // CUT gives 3 and 1, and AUTO swaps them back to 1 and 3. The six codes all differ, so the
    // first frame with a given code in a run belongs to one step.
    const std::vector<Step> steps = {
        {CMD_PVW, [](const SwitcherAllData& s) { return s.pvwCh == 3; }},
        {CMD_CUT, [](const SwitcherAllData& s) { return s.pgmCh == 3 && s.pvwCh == 1; }},
        {CMD_RATE, [](const SwitcherAllData& s) { return s.Rate == 1; }},
        {CMD_PIP, [](const SwitcherAllData& s) { return s.PIP_State == 1; }},
        {CMD_AUTO, [](const SwitcherAllData& s) { return s.pgmCh == 1 && s.pvwCh == 3; }},
        {CMD_FTB, [](const SwitcherAllData& s) { return s.FTB == 1; }},
    };
    const cue::CueList list = ListOf(
        R"([{"name": "Six", "steps": [{"pvw": 3}, {"cut": true}, {"rate": 2}, {"pip": "on"},
            {"auto": true}, {"ftb": "on"}]}])");
    // Set after the fixture's search, so finding the switcher is not subject to loss.
    lossy_ = true;
    int confirmed = 0;
    int done = 0;
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE(run);
        switchers.at(0).SetState(PowerOn());
        show.Load(list, "six");
        Mark();
        // Indexes in network.sent() run on through all the runs, so this is the lower bound that
        // keeps frames and replies of earlier runs out of the checks.
        const std::size_t run_began = network.sent().size();
        // How many of the told lines have been looked at. It starts again from 0 because Mark has
        // just emptied them.
        std::size_t checked = 0;
        ASSERT_EQ(show.Go(), std::nullopt);
        // The lines are checked after each turn, not after the run, because a later step changes
        // what an earlier one set: CUT moves the preview that PVW chose.
        while (show.state().phase == Phase::kRunning) {
            Turn();
            for (; checked < told.size(); ++checked) {
                const std::string& line = told[checked];
                // "not confirmed" also contains " confirmed", so the second search is needed to
                // leave out the lines that report a failure.
                const bool reported_done = line.find(" confirmed") != std::string::npos &&
                                           line.find("not confirmed") == std::string::npos;
                if (!reported_done) continue;
                const auto at = line.find(", step ");
                ASSERT_NE(at, std::string::npos) << line;
                // The text searched for is 7 characters long and stoi stops at the colon, so ",
                // step 2: CUT confirmed" gives 2 and the index 1.
                const std::size_t index =
                    static_cast<std::size_t>(std::stoi(line.substr(at + 7))) - 1;
                ASSERT_LT(index, steps.size()) << line;
                const Step& step = steps[index];
                EXPECT_TRUE(step.done(OnAir())) << line << ": not so on the switcher";
                // Read after the step's first frame left, or since the run
                // began for a state the intake found already there.
                std::size_t since = run_began;
                // Looks for the first frame with the step's code, not the last, because a resent
                // value may be proven by a reply that followed the first sending.
                for (std::size_t i = run_began; i < network.sent().size(); ++i) {
                    if (Code(network.sent()[i]) == step.code) {
                        since = i;
                        break;
                    }
                }
                const bool shown =
                    std::any_of(delivered_.begin(), delivered_.end(), [&](const Delivered& reply) {
                        // The read must have left after the frame. A reply to an earlier read
                        // could show the wanted value by chance and proves nothing about this
                        // step.
                        return reply.read > since && step.done(reply.state);
                    });
                EXPECT_TRUE(shown) << line << ": no reply showed it";
                ++confirmed;
            }
        }
        const std::vector<std::uint8_t> frames = Frames();
        // These three act on the state they find, so a second frame could undo the first. None at
        // all is also right, when the run stopped before the step.
        for (const std::uint8_t once : {CMD_CUT, CMD_AUTO, CMD_FTB}) {
            EXPECT_LE(std::count(frames.begin(), frames.end(), once), 1) << "sent again";
        }
        // Nobody else touches the switcher here: loss is never taken for other hands.
        EXPECT_NE(show.state().stop, Stop::kOtherHands) << show.state().reason;
        // Adds 1 for a run that reached the end of the list.
        done += show.state().phase == Phase::kDone;
        // Whatever stopped it, nothing more is sent; the intake's AUTO
        // window passes before the next run.
        RunFor(6000);
        // Compared with the frames seen when the run stopped, so a resend in the pause would be
        // noticed.
        EXPECT_EQ(Frames().size(), frames.size());
    }
    // Out of at most 600 steps and 100 runs. Without these floors the test would pass even if loss
    // stopped every run at once and no confirmation was ever checked.
    EXPECT_GT(confirmed, 200);
    EXPECT_GT(done, 5);
}

}  // namespace

// GO sends a cue's first value at once, as a key does, when a sure read is
// recent and nothing has been sent since; with none, or for a CUT (whose
// starting point must be read right before it), the cue reads first.
TEST_F(CueShowTest, AFirstValueGoesAtOnceFromARecentReadAndACutReadsFirst) {
    struct Case {
        const char* name;
        const char* cues;
        // True leaves the read taken just before GO fresh; false lets it grow too old to act on.
        bool read_lately;
        std::uint8_t first;  // the first datagram's code after GO
    };
    using namespace devlink;
    for (const Case& one :
         {Case{"a value after a recent read", R"([{"name": "A", "steps": [{"pgm": 3}]}])", true,
               CMD_PGM},
          Case{"a value with no recent read", R"([{"name": "A", "steps": [{"pgm": 3}]}])", false,
               CMD_READ_STATE},
          Case{"a cut after a recent read", R"([{"name": "A", "steps": [{"cut": true}]}])", true,
               CMD_READ_STATE}}) {
        SCOPED_TRACE(one.name);
        switchers.at(0).SetState(PowerOn());
        Load(one.cues);
        // Must succeed, since a failed read would leave all three cases without a recent one and
        // the first would be judged wrongly.
        ASSERT_EQ(session.Read(), devlink::StateRead::kTaken);
        // A tenth of a second past the age up to which the session acts on a read.
        if (!one.read_lately) RunFor(session::kActWithinMs + 100);
        Mark();
        ASSERT_EQ(show.Go(), std::nullopt);
        RunWhileRunning();
        // Fatal, because with nothing sent the index below would be one past the end.
        ASSERT_GT(DatagramsSinceMark(), 0u);
        // The total less those since the mark is the mark itself, so this is the first datagram
        // after GO. The fixture keeps the mark private, hence the sum.
        EXPECT_EQ(Code(network.sent()[network.sent().size() - DatagramsSinceMark()]), one.first);
        // Reaching the end shows that a value sent without a read first is still proven by one
        // afterwards.
        EXPECT_EQ(show.state().phase, Phase::kDone) << show.state().reason;
    }
}
