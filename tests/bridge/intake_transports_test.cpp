// Every show-control request through both transports, OSC and the web, each
// on a session and switcher of its own: the same frames reach the switcher
// and the answer is the same, as each transport says it (the web's status
// and body, OSC's log line), because one intake decides for both.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "bridge/session_bridge.h"
#include "bridge/session_intake.h"
#include "bridge/web_bridge.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "web_client.h"

namespace {

using testing_support::FakeSwitcher;
using testing_support::kDeviceA;

constexpr std::uint16_t kOscPort = 9000;
constexpr net::Endpoint kDesk{0x7F000001, 53000};

enum class Before {
    kReady,          // a switcher chosen and read
    kNoSwitcher,     // none chosen yet
    kAutoTaken,      // an AUTO taken through the same transport, not yet run
    kFtbOnUnseen,    // the switcher's own panel turned FTB on since the last read
    kStillOnUnseen,  // the same for STILL
};

struct Case {
    const char* name;
    Before before;
    const char* web;  // the path after /api/
    bridge::OscMessage osc;
    int status;
    // The body's "request" from 200 on, its "error" from 300 on.
    const char* says;
    std::vector<std::uint8_t> codes;  // the frames to the switcher, by code
};

using bridge::RequestValue;
RequestValue I(std::int64_t value) {
    return value;
}
RequestValue S(const char* text) {
    return std::string(text);
}

const std::vector<Case>& Cases() {
    using namespace devlink;
    static const std::vector<Case> cases = {
        {"program", Before::kReady, "pgm/3", {"/vaz/pgm", {I(3)}}, 202, "PGM 3", {CMD_PGM}},
        {"preview bar",
         Before::kReady,
         "pvw/bar",
         {"/vaz/pvw", {S("bar")}},
         202,
         "PVW BAR",
         {CMD_PVW}},
        {"cut", Before::kReady, "cut", {"/vaz/cut", {}}, 202, "CUT", {CMD_CUT}},
        {"cut as a button", Before::kReady, "cut/1", {"/vaz/cut", {I(1)}}, 202, "CUT", {CMD_CUT}},
        {"auto", Before::kReady, "auto", {"/vaz/auto", {}}, 202, "AUTO", {CMD_AUTO}},
        {"ftb key", Before::kReady, "ftb", {"/vaz/ftb", {}}, 202, "FTB", {CMD_FTB}},
        {"still key", Before::kReady, "still", {"/vaz/still", {}}, 202, "STILL", {CMD_STILL}},
        {"pip on", Before::kReady, "pip/on", {"/vaz/pip", {S("on")}}, 202, "PIP ON", {CMD_PIP}},
        {"pip 0", Before::kReady, "pip/0", {"/vaz/pip", {I(0)}}, 202, "PIP OFF", {CMD_PIP}},
        {"mix",
         Before::kReady,
         "transition/mix",
         {"/vaz/transition", {S("mix")}},
         202,
         "MIX",
         {CMD_TRANS_MIX}},
        {"wipe down",
         Before::kReady,
         "wipe/d",
         {"/vaz/wipe", {S("d")}},
         202,
         "WIPE D",
         {CMD_TRANS_WIPE}},
        {"rate 2", Before::kReady, "rate/2", {"/vaz/rate", {I(2)}}, 202, "RATE 2", {CMD_RATE}},
        {"audio afv",
         Before::kReady,
         "audio/afv",
         {"/vaz/audio", {S("afv")}},
         202,
         "AFV",
         {CMD_AUDIO_AFV}},
        {"volume",
         Before::kReady,
         "volume/2/40",
         {"/vaz/volume", {I(2), I(40)}},
         202,
         "VOLUME 2 40",
         {CMD_AUDIO_VOL2}},
        {"f2", Before::kReady, "f2", {"/vaz/f2", {}}, 202, "F2", {CMD_F2}},
        {"f3", Before::kReady, "f3", {"/vaz/f3", {}}, 202, "F3", {CMD_F3}},
        {"a source out of range",
         Before::kReady,
         "pgm/5",
         {"/vaz/pgm", {I(5)}},
         400,
         "expects 1, 2, 3, 4 or bar (9)",
         {}},
        {"a word not taken",
         Before::kReady,
         "wipe/x",
         {"/vaz/wipe", {S("x")}},
         400,
         "expects l, u, r or d",
         {}},
        {"too many arguments",
         Before::kReady,
         "cut/1/1",
         {"/vaz/cut", {I(1), I(1)}},
         400,
         "expects no argument (or one number, as a button)",
         {}},
        {"no switcher",
         Before::kNoSwitcher,
         "pgm/3",
         {"/vaz/pgm", {I(3)}},
         503,
         "no switcher yet",
         {}},
        {"no switcher, a state wanted",
         Before::kNoSwitcher,
         "ftb/1",
         {"/vaz/ftb", {I(1)}},
         503,
         "no switcher yet",
         {}},
        {"a second AUTO",
         Before::kAutoTaken,
         "auto",
         {"/vaz/auto", {}},
         409,
         "an AUTO runs already",
         {CMD_AUTO}},
        {"a cut while an AUTO runs",
         Before::kAutoTaken,
         "cut",
         {"/vaz/cut", {}},
         202,
         "CUT",
         {CMD_AUTO, CMD_CUT}},
        {"ftb on, wanted on: the record was behind",
         Before::kFtbOnUnseen,
         "ftb/1",
         {"/vaz/ftb", {I(1)}},
         200,
         "FTB",
         {}},
        {"ftb on, wanted off",
         Before::kFtbOnUnseen,
         "ftb/0",
         {"/vaz/ftb", {I(0)}},
         202,
         "FTB",
         {CMD_FTB}},
        {"ftb off, wanted on",
         Before::kReady,
         "ftb/1",
         {"/vaz/ftb", {I(1)}},
         202,
         "FTB",
         {CMD_FTB}},
        {"ftb off, wanted off", Before::kReady, "ftb/0", {"/vaz/ftb", {I(0)}}, 200, "FTB", {}},
        {"still on, wanted on",
         Before::kStillOnUnseen,
         "still/1",
         {"/vaz/still", {I(1)}},
         200,
         "STILL",
         {}},
        {"still on, wanted off",
         Before::kStillOnUnseen,
         "still/0",
         {"/vaz/still", {I(0)}},
         202,
         "STILL",
         {CMD_STILL}},
        {"a state is 0 or 1",
         Before::kReady,
         "ftb/2",
         {"/vaz/ftb", {I(2)}},
         400,
         "expects no argument (the key) or 0 or 1 (the state wanted)",
         {}},
    };
    return cases;
}

// What one transport made of a case.
struct Outcome {
    std::vector<std::vector<std::uint8_t>> frames;  // to the switcher, reads left out
    std::vector<std::string> log;
    testing_support::HttpAnswer web;  // the web's answer; none for OSC
};

// One PC running show control as vaz-ctl serve does, following off, every
// take confirmed.
class ShowControlPc {
  public:
    explicit ShowControlPc(bool chosen)
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))) {
        if (chosen) harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
        bridge::BridgeOptions options;
        options.osc_port = kOscPort;
        options.follow_ms = 0;
        osc_ = std::make_unique<bridge::SessionBridge>(intake_, options, Log());
        web::WebOptions web_options;
        web_options.bind_ip = 0x7F000001;
        web_ = std::make_unique<bridge::WebBridge>(intake_, web_options, Log());
        EXPECT_TRUE(osc_->Open());
        EXPECT_TRUE(web_->Open());
        harness_.session.ConfirmTakes([](const session::Unconfirmed&) {});
        if (chosen) {
            EXPECT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
        }
        RunSession();
        // The bridge's first read was a sync: the next may begin at once.
        harness_.system.AdvanceMs(session::kMinReadIntervalMs);
    }

    FakeSwitcher& switcher() { return switcher_; }
    // Who each request was by, as the session named it when it announced it.
    const std::vector<std::string>& askers() const { return askers_.askers; }

    void Osc(const bridge::OscMessage& message, bool run = true) {
        harness_.system.DeliverTo(0, kDesk, kOscPort, bridge::EncodeOscMessage(message));
        osc_->OnOscReadable();
        if (run) RunSession();
    }

    // The session's turns while the client waits for its answer on a thread
    // of its own; with run false, what the request queued is left waiting.
    testing_support::HttpAnswer Web(const std::string& words, bool run = true) {
        return Answer(Post(words), run);
    }

    std::future<testing_support::HttpAnswer> Post(const std::string& words) {
        const std::uint16_t port = web_->port();
        const std::string target = "/api/" + words;
        return std::async(std::launch::async, [port, target] {
            return testing_support::HttpConnection(port).Exchange(
                testing_support::RawRequest("POST", target, port));
        });
    }

    testing_support::HttpAnswer Answer(std::future<testing_support::HttpAnswer> answer,
                                       bool run = true) {
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            web_->CarryWaiting();
            if (run) {
                RunSession();
            } else {
                AnswerOnly();
            }
        }
        return answer.get();
    }

    // Takes what the web was asked until a state read waits to be run.
    void PollWebUntilAReadWaits() {
        while (!harness_.session.queue().read_asked()) web_->CarryWaiting();
    }

    void RunSession() {
        while (harness_.session.RunDue()) {
        }
    }

    // A turn at a moment when nothing may be sent: the web is answered, and
    // what was queued waits.
    void AnswerOnly() {
        harness_.session.SetHost(&busy_);
        harness_.session.RunDue();
        harness_.session.SetHost(nullptr);
    }

    std::size_t Mark() {
        log_.clear();
        return harness_.system.sent().size();
    }

    Outcome Since(std::size_t mark) const {
        Outcome outcome;
        outcome.log = log_;
        const auto& sent = harness_.system.sent();
        for (std::size_t i = mark; i < sent.size(); ++i) {
            if (sent[i].to != kDeviceA || sent[i].bytes.size() <= devlink::kCodeOffset ||
                sent[i].bytes[devlink::kCodeOffset] == devlink::CMD_READ_STATE) {
                continue;
            }
            outcome.frames.push_back(sent[i].bytes);
        }
        return outcome;
    }

  private:
    bridge::BridgeLog Log() {
        return [this](std::string_view line) { log_.emplace_back(line); };
    }

    testing_support::SessionHarness harness_;
    testing_support::FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    std::vector<std::string> log_;
    bridge::SessionIntake intake_{harness_.session, Log()};
    std::unique_ptr<bridge::SessionBridge> osc_;
    std::unique_ptr<bridge::WebBridge> web_;
    struct BusyHost : session::SessionHost {
        session::Calm CalmNow() override { return session::Calm::kBusy; }
    } busy_;
    struct Askers : session::SessionObserver {
        explicit Askers(session::SwitcherSession& watched) : session(watched) {
            session.AddObserver(*this);
        }
        ~Askers() override { session.RemoveObserver(*this); }
        void OnRequestSent(const devlink::OperatorRequest&, bool) override {
            askers.push_back(session.asker());
        }
        void OnRecordRead(const session::RecordRead&) override {}
        session::SwitcherSession& session;
        std::vector<std::string> askers;
    } askers_{harness_.session};
};

void Prepare(ShowControlPc& pc, Before before, bool web) {
    devlink::SwitcherAllData state = pc.switcher().state();
    switch (before) {
        case Before::kReady:
        case Before::kNoSwitcher:
            return;
        case Before::kAutoTaken:
            if (web) {
                EXPECT_EQ(pc.Web("auto", false).status, 202);
            } else {
                pc.Osc({"/vaz/auto", {}}, false);
            }
            return;
        case Before::kFtbOnUnseen:
            state.FTB = 1;
            break;
        case Before::kStillOnUnseen:
            state.StillState = 1;
            break;
    }
    pc.switcher().SetState(state);
}

Outcome Through(const Case& c, bool web) {
    ShowControlPc pc(c.before != Before::kNoSwitcher);
    const std::size_t mark = pc.Mark();
    Prepare(pc, c.before, web);
    Outcome outcome;
    if (web) {
        const testing_support::HttpAnswer answer = pc.Web(c.web);
        outcome = pc.Since(mark);
        outcome.web = answer;
    } else {
        pc.Osc(c.osc);
        outcome = pc.Since(mark);
    }
    return outcome;
}

bool Logged(const Outcome& outcome, const std::string& fragment) {
    return std::any_of(outcome.log.begin(), outcome.log.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

TEST(IntakeTransports, EveryRequestSendsTheSameFramesAndGetsTheSameAnswer) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Outcome web = Through(c, true);
        const Outcome osc = Through(c, false);
        EXPECT_EQ(web.frames, osc.frames);
        std::vector<std::uint8_t> codes;
        for (const auto& frame : web.frames) codes.push_back(frame[devlink::kCodeOffset]);
        EXPECT_EQ(codes, c.codes);

        EXPECT_EQ(web.web.status, c.status) << web.web.body;
        const std::string key = c.status < 300 ? "request" : "error";
        EXPECT_TRUE(web.web.body.starts_with("{\"" + key + "\":\"" + c.says + "\""))
            << web.web.body;
        EXPECT_EQ(web.web.body.find("\"already\":true") != std::string::npos, c.status == 200)
            << web.web.body;
        EXPECT_TRUE(
            Logged(web, "web: " + std::to_string(c.status) + " " + c.says + " from 127.0.0.1"));
        // OSC has no answer of its own to give: its log line says it.
        const std::string shown = bridge::ShownOscMessage(c.osc);
        if (c.status >= 300) {
            EXPECT_TRUE(Logged(osc, ": ignored " + shown + ": " + c.says)) << shown;
        } else if (c.status == 200) {
            EXPECT_TRUE(Logged(osc, "wanted: the switcher is there already, nothing sent"));
        } else {
            EXPECT_TRUE(Logged(osc, "sending " + std::string(c.says))) << shown;
        }
    }
}

// A button's release asks for nothing: the web is told so, OSC sends and
// logs nothing.
TEST(IntakeTransports, AReleaseSendsNothingOverEither) {
    for (const bool web : {true, false}) {
        ShowControlPc pc(true);
        const std::size_t mark = pc.Mark();
        if (web) {
            const testing_support::HttpAnswer answer = pc.Web("cut/0");
            EXPECT_EQ(answer.status, 400);
            EXPECT_NE(answer.body.find("0 is a button's release"), std::string::npos);
        } else {
            pc.Osc({"/vaz/cut", {I(0)}});
            EXPECT_TRUE(pc.Since(mark).log.empty());
        }
        EXPECT_TRUE(pc.Since(mark).frames.empty());
    }
}

// One toggle wanted from both transports at once is decided by one read and
// pressed once: two intakes would each press it, and undo each other.
TEST(IntakeTransports, OneStateWantedOverBothIsPressedOnce) {
    ShowControlPc pc(true);
    const std::size_t mark = pc.Mark();
    auto posted = pc.Post("ftb/1");
    pc.PollWebUntilAReadWaits();
    pc.Osc({"/vaz/ftb", {I(1)}}, false);
    const testing_support::HttpAnswer answer = pc.Answer(std::move(posted));
    EXPECT_EQ(answer.status, 202) << answer.body;
    std::vector<std::uint8_t> codes;
    for (const auto& frame : pc.Since(mark).frames) codes.push_back(frame[devlink::kCodeOffset]);
    EXPECT_EQ(codes, std::vector<std::uint8_t>{devlink::CMD_FTB});
    EXPECT_EQ(pc.switcher().state().FTB, 1);
}

}  // namespace

// Whoever records what went to air hears who asked: a request and a state's
// key are by the transport that carried them.
TEST(IntakeAskers, EachRequestIsByTheTransportThatCarriedIt) {
    ShowControlPc pc(true);
    pc.Osc({"/vaz/ftb", {I(1)}});
    EXPECT_EQ(pc.Web("pvw/2").status, 202);
    pc.Osc({"/vaz/pgm", {I(3)}});
    EXPECT_EQ(pc.Web("cut").status, 202);
    EXPECT_EQ(pc.askers(), (std::vector<std::string>{"osc", "web", "osc", "web"}));
}
