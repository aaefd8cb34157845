// The as-run log on the fake network: each change a read shows is one line,
// put down to the request of ours that explains it and to whoever the
// session named for it, or to the switcher when none does; an AUTO is a
// line as its frame leaves and another, with its length, in the read that
// shows it done. The first read writes nothing, and a name is never written
// raw.
#include "asrun/as_run_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "power_on_record.h"

namespace {

namespace fs = std::filesystem;
using devlink::OperatorRequest;
using devlink::SwitcherAllData;
using test_support::PowerOn;
using testing_support::kDeviceA;

// What a line says, but its time, switcher and format.
struct Said {
    std::string change;
    std::string value;
    // "key" for a request made with Send, the name handed to SubmitBridgeRequest for one of those,
    // or "switcher" when no request explains the change.
    std::string by;
    // False for an auto-start line, which is written before a read has shown anything.
    bool confirmed;
    friend bool operator==(const Said&, const Said&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Said& said) {
        return out << said.change << " " << said.value << " by " << said.by
                   << (said.confirmed ? " confirmed" : " unconfirmed");
    }
};

// The tick of each request's frame leaving and of each read's end, as the
// session announces them: what an AUTO's length is measured between.
struct Ticks : session::SessionObserver {
    explicit Ticks(net::System& clock) : system(clock) {}
    void OnRequestSent(const OperatorRequest&, bool) override { sent = system.TickMs(); }
    void OnRecordRead(const session::RecordRead&) override { read = system.TickMs(); }
    net::System& system;
    // The next frame or read overwrites these, so a test copies the tick it needs before going on.
    std::uint32_t sent = 0;
    std::uint32_t read = 0;
};

// Public: the table's cases act on it.
class AsRunLogTest : public testing::Test {
  public:
    // The log is a member, so it is made before this body adds the switchers, searches and chooses
    // the first: it meets a session that has no switcher yet. A second name adds a second switcher
    // at an address of its own.
    explicit AsRunLogTest(std::string name = "SIM1", std::string second = {}) {
        switchers.Add(testing_support::FakeSwitcher(name, kDeviceA, {0x42, 7, 0}, PowerOn()));
        if (!second.empty()) {
            switchers.Add(testing_support::FakeSwitcher(second, testing_support::kDeviceB,
                                                        {0x42, 8, 0}, PowerOn()));
        }
        EXPECT_EQ(session.Search().found, second.empty() ? 1u : 2u);
        session.Choose(0);
        // A request with this code still leaves, and the log hears of it, but it does not reach
        // the switcher: a request without an effect.
        switchers.loses_request = [this](const net::FakeSystem::SentDatagram& sent) {
            return sent.bytes[devlink::kCodeOffset] == lost_code_;
        };
        session.AddObserver(ticks);
    }
    // ticks is destroyed before session, which must not be left holding it.
    ~AsRunLogTest() override { session.RemoveObserver(ticks); }

    fs::path DayFile() const { return data_ / "as-run" / "2027-01-04.jsonl"; }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DayFile(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Skips the lines a test has checked already. The conversions throw when a field has another
    // JSON type, so even an AUTO's length must be written as a string.
    std::vector<Said> SaidFrom(std::size_t first) const {
        std::vector<Said> said;
        const auto lines = Lines();
        for (std::size_t i = first; i < lines.size(); ++i) {
            said.push_back(
                {lines[i]["change"], lines[i]["value"], lines[i]["by"], lines[i]["confirmed"]});
        }
        return said;
    }
    // A failed assertion returns from this function only; the test goes on, marked as failed.
    void Read() { ASSERT_EQ(session.Read(), devlink::StateRead::kTaken); }
    // The switcher's own panel: its state changes, nothing of ours asked.
    void FrontPanel(const std::function<void(SwitcherAllData&)>& change) {
        FrontPanelOf(0, change);
    }
    // Changes a copy of the whole state and puts it back. Nothing goes through the session, so the
    // log gets no request to put the change down to.
    void FrontPanelOf(std::size_t index, const std::function<void(SwitcherAllData&)>& change) {
        SwitcherAllData state = switchers.at(index).state();
        change(state);
        switchers.at(index).SetState(state);
    }
    void LoseRequestsOf(std::uint8_t code) { lost_code_ = code; }

    // Removed once the log has closed its file.
    struct TemporaryFolder {
        ~TemporaryFolder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    } folder_{fs::temp_directory_path() / ("vaz-as-run-" + std::to_string(std::random_device{}()))};
    const fs::path& data_ = folder_.path;
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    testing_support::TraceCapture trace;
    session::SwitcherSession session{network, windows};
    // The wall clock the log is given: 10:41:07.123, 60 minutes ahead of UTC. It stands still
    // until a test sets it, and is separate from the network's ticks, which AdvanceMs moves.
    asrun::AsRunTime now{2027, 1, 4, 10, 41, 7, 123, 60};
    std::vector<std::string> told;
    asrun::AsRunLog log{session, data_, [this](std::string_view line) { told.emplace_back(line); },
                        [this] { return now; }};
    Ticks ticks{network};

  private:
    std::uint8_t lost_code_ = 0xFF;
};

TEST_F(AsRunLogTest, TheFirstReadWritesNothingAndAChangeIsOneWholeLine) {
    Read();
    EXPECT_FALSE(fs::exists(DayFile()));
    session.Send({devlink::CMD_PGM, 2});
    Read();
    // Compared as raw text, so that the order of the fields and the line end are checked too,
    // which parsed JSON would not show.
    std::ifstream in(DayFile(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, R"({"time":"2027-01-04T10:41:07.123+01:00","switcher":"SIM1","change":"pgm",)"
                    R"("value":"2","by":"key","confirmed":true,"format":"1080p60"})"
                    "\n");
    EXPECT_TRUE(told.empty());
}

// act runs after a first read; lines is then everything the day file must hold.
struct ChangeCase {
    const char* name;
    std::function<void(AsRunLogTest&)> act;
    std::vector<Said> lines;
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

class AsRunChanges : public AsRunLogTest, public testing::WithParamInterface<ChangeCase> {};

const ChangeCase kChangeCases[] = {
    {"ProgramByKey",
     [](AsRunLogTest& t) {
         // Program 9 is written as "bar", not as a number.
         t.session.Send({devlink::CMD_PGM, 9});
         t.Read();
     },
     {{"pgm", "bar", "key", true}}},
    {"CutByACue",
     [](AsRunLogTest& t) {
         // Submitting only queues the request; RunNext carries it out. The CUT puts the preview,
         // 2, on air, so what is logged is a program change and not the cut itself.
         t.session.SubmitBridgeRequest({devlink::CMD_CUT, std::nullopt}, "cue:Welcome/2");
         EXPECT_TRUE(t.session.RunNext());
         t.Read();
     },
     {{"pgm", "2", "cue:Welcome/2", true}}},
    {"FadeToBlackOnAndOff",
     [](AsRunLogTest& t) {
         t.session.SubmitBridgeRequest({devlink::CMD_FTB, std::nullopt}, "osc");
         EXPECT_TRUE(t.session.RunNext());
         t.Read();
         // FTB is sent without a value and toggles, so "on" or "off" can only come from the state
         // that was read.
         t.session.Send({devlink::CMD_FTB, std::nullopt});
         t.Read();
     },
     {{"ftb", "on", "osc", true}, {"ftb", "off", "key", true}}},
    {"Still",
     [](AsRunLogTest& t) {
         t.session.Send({devlink::CMD_STILL, std::nullopt});
         t.Read();
     },
     {{"still", "on", "key", true}}},
    {"PipOnAndOff",
     [](AsRunLogTest& t) {
         t.session.Send({devlink::CMD_PIP, 1});
         t.Read();
         t.session.SubmitBridgeRequest({devlink::CMD_PIP, 0}, "web");
         EXPECT_TRUE(t.session.RunNext());
         t.Read();
     },
     {{"pip", "on", "key", true}, {"pip", "off", "web", true}}},
    {"OnTheFrontPanel",
     [](AsRunLogTest& t) {
         // Both changes fall in one read and still make two lines, the program first.
         t.FrontPanel([](SwitcherAllData& s) {
             s.pgmCh = 4;
             s.StillState = 1;
         });
         t.Read();
     },
     {{"pgm", "4", "switcher", true}, {"still", "on", "switcher", true}}},
    // Ours asked for another value: the panel's is the one on air.
    {"AValueOursDidNotSet",
     [](AsRunLogTest& t) {
         t.LoseRequestsOf(devlink::CMD_PGM);
         t.session.Send({devlink::CMD_PGM, 2});
         t.FrontPanel([](SwitcherAllData& s) { s.pgmCh = 3; });
         t.Read();
     },
     {{"pgm", "3", "switcher", true}}},
    // Ours was lost long ago: the toggle now seen is another's.
    {"ARequestPastTheWindow",
     [](AsRunLogTest& t) {
         t.LoseRequestsOf(devlink::CMD_FTB);
         t.session.Send({devlink::CMD_FTB, std::nullopt});
         // One millisecond past the window, counted on the network's clock and not on the wall
         // clock, which stands still here.
         t.network.AdvanceMs(asrun::kAttributionWindowMs + 1);
         t.FrontPanel([](SwitcherAllData& s) { s.FTB = 1; });
         t.Read();
     },
     {{"ftb", "on", "switcher", true}}},
    {"ARequestWithinTheWindow",
     [](AsRunLogTest& t) {
         t.LoseRequestsOf(devlink::CMD_FTB);
         t.session.Send({devlink::CMD_FTB, std::nullopt});
         // A toggle names no value to compare, so a request still in the window is taken as the
         // cause, though here it was lost and the panel made the change. The 100 ms to spare keep
         // the read itself inside the window.
         t.network.AdvanceMs(asrun::kAttributionWindowMs - 100);
         t.FrontPanel([](SwitcherAllData& s) { s.FTB = 1; });
         t.Read();
     },
     {{"ftb", "on", "key", true}}},
    // Only the most recent few are remembered.
    {"ARequestPushedOutOfTheList",
     [](AsRunLogTest& t) {
         t.LoseRequestsOf(devlink::CMD_FTB);
         t.session.Send({devlink::CMD_FTB, std::nullopt});
         // As many requests as the log remembers push the FTB out by number, not by age: the test
         // does not advance the clock.
         for (std::size_t i = 0; i < asrun::kMaxRecentRequests; ++i) {
             t.session.Send({devlink::CMD_PIP, 0});  // already off: nothing changes
         }
         t.FrontPanel([](SwitcherAllData& s) { s.FTB = 1; });
         t.Read();
     },
     {{"ftb", "on", "switcher", true}}},
    // A change once explained is not explained again.
    {"ARequestExplainsOneChange",
     [](AsRunLogTest& t) {
         t.session.Send({devlink::CMD_STILL, std::nullopt});
         t.Read();
         // Follows at once, well inside the window: were the request still remembered, this change
         // would be put down to "key" as well.
         t.FrontPanel([](SwitcherAllData& s) { s.StillState = 0; });
         t.Read();
     },
     {{"still", "on", "key", true}, {"still", "off", "switcher", true}}},
};

TEST_P(AsRunChanges, AreWrittenAsTheReadsShowThem) {
    // Later reads are compared with this one; without it the case's first change would be taken as
    // the starting state and write nothing.
    Read();
    GetParam().act(*this);
    EXPECT_EQ(SaidFrom(0), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AsRunChanges, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST_F(AsRunLogTest, AnAutoIsALineAsItLeavesAndOneWithItsLengthWhenAReadShowsItDone) {
    Read();
    now.second = 10;
    session.Send({devlink::CMD_AUTO, std::nullopt});
    const std::uint32_t sent_ms = ticks.sent;
    // The start names the preview, 2, as the source the AUTO goes to, and is unconfirmed because
    // no read has shown it.
    EXPECT_EQ(SaidFrom(0), (std::vector<Said>{{"auto-start", "2", "key", false}}));
    // Under way: the program has not changed yet.
    Read();
    EXPECT_EQ(Lines().size(), 1u);
    network.AdvanceMs(1200);
    // The wall clock moves by one second but the ticks by 1200 ms, so a length worked out from the
    // written times would come out too short.
    now.second = 11;
    Read();
    const std::string length = std::to_string(ticks.read - sent_ms);
    EXPECT_GE(ticks.read - sent_ms, 1200u);
    EXPECT_EQ(SaidFrom(1),
              (std::vector<Said>{{"auto-end", length, "key", true}, {"pgm", "2", "key", true}}));
    // The end and its program change are one moment.
    const auto lines = Lines();
    EXPECT_EQ(lines[1]["time"], "2027-01-04T10:41:11.123+01:00");
    EXPECT_EQ(lines[2]["time"], lines[1]["time"]);
}

TEST_F(AsRunLogTest, ACutAfterAnAutoIsAPlainProgramChange) {
    Read();
    session.SubmitBridgeRequest({devlink::CMD_AUTO, std::nullopt}, "osc");
    EXPECT_TRUE(session.RunNext());
    network.AdvanceMs(1200);
    session.Send({devlink::CMD_CUT, std::nullopt});
    Read();
    // The AUTO put 2 on air, the CUT 1 again: the read shows only the CUT's.
    EXPECT_EQ(switchers.at(0).state().pgmCh, 1);
    // Program 1 is also what the read before the AUTO showed, so there is no pgm line, and the
    // AUTO gets no end either.
    EXPECT_EQ(SaidFrom(0), (std::vector<Said>{{"auto-start", "2", "osc", false}}));
    FrontPanel([](SwitcherAllData& s) { s.pgmCh = 3; });
    session.Send({devlink::CMD_CUT, std::nullopt});
    Read();
    // The panel's 3 was replaced before any read and leaves no line. The CUT puts 2 on air, the
    // same source the AUTO went to, and must still not bring up an auto-end.
    EXPECT_EQ(SaidFrom(1), (std::vector<Said>{{"pgm", "2", "key", true}}));
}

class TwoSwitchersTest : public AsRunLogTest {
  protected:
    TwoSwitchersTest() : AsRunLogTest("SIM1", "SIM2") {}
};

TEST_F(TwoSwitchersTest, AnotherSwitcherChosenStartsFromItsOwnFirstRead) {
    SwitcherAllData other = PowerOn();
    other.pgmCh = 3;
    other.FTB = 1;
    // Its program and FTB differ from the first switcher's, so a comparison across the two would
    // write lines at its first read.
    switchers.at(1).SetState(other);
    Read();
    // Sent to the first: it explains nothing the second shows.
    LoseRequestsOf(devlink::CMD_STILL);
    session.Send({devlink::CMD_STILL, std::nullopt});
    LoseRequestsOf(0xFF);
    session.Choose(1);
    ASSERT_EQ(session.switcher().name, "SIM2");
    Read();
    EXPECT_FALSE(fs::exists(DayFile()));
    FrontPanelOf(1, [](SwitcherAllData& s) { s.StillState = 1; });
    Read();
    EXPECT_EQ(SaidFrom(0), (std::vector<Said>{{"still", "on", "switcher", true}}));
    session.Send({devlink::CMD_FTB, std::nullopt});
    Read();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["switcher"], "SIM2");
    EXPECT_EQ(lines[1]["change"], "ftb");
    // "off" because SIM2 was at black from its own first read, while the first switcher was not.
    EXPECT_EQ(lines[1]["value"], "off");
}

TEST_F(AsRunLogTest, ANewDayGoesToItsOwnFile) {
    Read();
    session.Send({devlink::CMD_STILL, std::nullopt});
    Read();
    // Just past midnight on the log's clock, which picks the file; the 5 ms must be written with
    // three digits, as .005.
    now = {2027, 1, 5, 0, 0, 1, 5, 60};
    session.Send({devlink::CMD_STILL, std::nullopt});
    Read();
    EXPECT_EQ(Lines().size(), 1u);
    std::ifstream next(data_ / "as-run" / "2027-01-05.jsonl", std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(next, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json["time"], "2027-01-05T00:00:01.005+01:00");
    EXPECT_EQ(json["value"], "off");
}

// A name with a control character and a Latin-1 letter, as the search
// answer carries them.
class AsRunNameTest : public AsRunLogTest {
  protected:
    // The byte E9 is the Latin-1 letter, and 1B begins a terminal's control sequence, here the one
    // that clears the screen.
    AsRunNameTest() : AsRunLogTest("Caf\xE9\x1B[2J") {}
};

TEST_F(AsRunNameTest, ANameIsWrittenEscapedAndExact) {
    Read();
    session.Send({devlink::CMD_FTB, std::nullopt});
    Read();
    std::ifstream in(DayFile(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // In a raw string the backslashes stay as they are: this looks for the six characters of each
    // escape, not for the letter or the control byte.
    EXPECT_NE(text.find(R"("switcher":"Caf\u00e9\u001b[2J")"), std::string::npos) << text;
    for (const char c : text) {
        // A raw byte from 0x80 up fails whether char is signed, and the byte so negative, or
        // unsigned.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c);
    }
    // Parsed again, the name has its letter and its control character back: the escapes lose
    // nothing.
    EXPECT_EQ(Lines().at(0)["switcher"], "Caf\u00E9\x1B[2J");
}

}  // namespace
