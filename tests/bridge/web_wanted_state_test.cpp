// The web panel's FTB and STILL with a state, and its sync, on the fake
// network, the server on 127.0.0.1: a state is decided by a read that begins
// after the request, as on OSC, however old the record; syncs from the web
// and from OSC alike cost at most one read per kMinReadIntervalMs.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "bridge/session_bridge.h"
#include "bridge/web_bridge.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "web_client.h"

namespace {

using testing_support::FakeSwitcher;
using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::kDeviceA;
using testing_support::RawRequest;

constexpr std::uint16_t kOscPort = 9000;
constexpr net::Endpoint kDesk{0x7F000001, 53000};

class WebWantedStateTest : public testing::Test {
  protected:
    WebWantedStateTest()
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))),
          intake_(harness_.session, [](std::string_view) {}),
          web_(intake_, LoopbackOptions(), [](std::string_view) {}) {
        harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
    }

    static web::WebOptions LoopbackOptions() {
        web::WebOptions options;
        options.bind_ip = 0x7F000001;
        return options;
    }

    // As vaz-ctl serve --follow 0 starts: one read, then none but those asked.
    void SetUp() override {
        ASSERT_TRUE(web_.Open());
        ASSERT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
    }

    // The session's turns, the fake clock standing still, while the client
    // waits for its answer on a thread of its own.
    HttpAnswer Post(const std::string& target) {
        const std::uint16_t port = web_.port();
        auto answer = std::async(std::launch::async, [port, target] {
            return HttpConnection(port).Exchange(RawRequest("POST", target, port));
        });
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            web_.CarryWaiting();
            while (harness_.session.RunDue()) {
            }
        }
        return answer.get();
    }

    int Sent(std::uint8_t code) const {
        int frames = 0;
        for (const auto& sent : harness_.system.sent()) {
            frames += sent.to == kDeviceA && sent.bytes.size() > devlink::kCodeOffset &&
                      sent.bytes[devlink::kCodeOffset] == code;
        }
        return frames;
    }

    testing_support::SessionHarness harness_;
    testing_support::FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    bridge::SessionIntake intake_;
    bridge::WebBridge web_;
};

TEST_F(WebWantedStateTest, AStateIsDecidedByAFreshReadNeverByTheRecordHeld) {
    struct Case {
        const char* name;
        std::uint8_t ftb_behind;  // set on the switcher's own panel after the last read
        std::uint8_t still_behind;
        bool answers_read;
        const char* target;
        int status;
        std::string body;
        std::uint8_t key;
        int keys_sent;
    };
    const Case cases[] = {
        {"FTB on behind our back, 1 wanted: nothing sent", 1, 0, true, "/api/ftb/1", 200,
         R"({"request":"FTB","already":true})", devlink::CMD_FTB, 0},
        {"FTB on behind our back, 0 wanted: the key", 1, 0, true, "/api/ftb/0", 202,
         R"({"request":"FTB"})", devlink::CMD_FTB, 1},
        {"FTB off, 1 wanted: the key", 0, 0, true, "/api/ftb/1", 202, R"({"request":"FTB"})",
         devlink::CMD_FTB, 1},
        {"STILL on behind our back, 1 wanted: nothing sent", 0, 1, true, "/api/still/1", 200,
         R"({"request":"STILL","already":true})", devlink::CMD_STILL, 0},
        {"STILL on behind our back, 0 wanted: the key", 0, 1, true, "/api/still/0", 202,
         R"({"request":"STILL"})", devlink::CMD_STILL, 1},
        {"the read unanswered: nothing sent", 1, 0, false, "/api/ftb/0", 503,
         R"({"error":"the switcher's state could not be read: nothing sent"})", devlink::CMD_FTB,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devlink::SwitcherAllData behind = switcher_.state();
        behind.FTB = c.ftb_behind;
        behind.StillState = c.still_behind;
        switcher_.SetState(behind);
        switcher_.answers_state = c.answers_read;
        const int before = Sent(c.key);
        const HttpAnswer answer = Post(c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(Sent(c.key) - before, c.keys_sent);
        // The next case starts from a record read again, off again.
        switcher_.answers_state = true;
        switcher_.SetState(sim::DefaultSwitcherState());
        harness_.system.AdvanceMs(session::kMinReadIntervalMs);
        ASSERT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
    }
}

// Syncs asked together share one read; asked a read's interval apart, each
// has its own; asked within the interval of a read begun, they share the
// one read that follows it. Whoever asks: the web's /api/sync or OSC's
// /vaz/sync.
TEST_F(WebWantedStateTest, SyncsFromTheWebAndFromOscCostOneReadPerInterval) {
    bridge::BridgeOptions options;
    options.osc_port = kOscPort;
    options.follow_ms = 0;
    bridge::SessionBridge osc(intake_, options, [](std::string_view) {});
    ASSERT_TRUE(osc.Open());
    const auto reads = [this] { return Sent(devlink::CMD_READ_STATE); };
    const auto session_turns = [this] {
        while (harness_.session.RunDue()) {
        }
    };
    const auto osc_sync = [&] {
        harness_.system.DeliverTo(0, kDesk, kOscPort, bridge::EncodeOscMessage({"/vaz/sync", {}}));
        osc.OnOscReadable();
        session_turns();
    };
    const auto web_sync = [&] { return Post("/api/sync"); };
    session_turns();  // the bridge's first read

    struct Case {
        const char* name;
        int syncs;
        std::uint32_t apart_ms;
        bool from_web;
        int reads;
    };
    const Case cases[] = {
        {"10 from OSC at once", 10, 0, false, 1},
        {"10 from the web at once", 10, 0, true, 1},
        {"10 from OSC 5 ms apart", 10, 5, false, 1},
        {"10 from the web 5 ms apart", 10, 5, true, 1},
        {"4 from OSC an interval apart", 4, session::kMinReadIntervalMs, false, 4},
        {"4 from the web an interval apart", 4, session::kMinReadIntervalMs, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sync's read begins now; those that follow within its interval
        // share the next one.
        harness_.system.AdvanceMs(session::kMinReadIntervalMs);
        const int first = reads();
        osc_sync();
        ASSERT_EQ(reads(), first + 1) << "a sync with none before it reads at once";
        const int before = reads();
        for (int i = 0; i < c.syncs; ++i) {
            if (c.from_web) {
                const HttpAnswer answer = web_sync();
                EXPECT_EQ(answer.status, 202) << "a sync that joins a read is no error";
                EXPECT_TRUE(answer.body.starts_with(R"({"request":"SYNC")")) << answer.body;
            } else {
                osc_sync();
            }
            harness_.system.AdvanceMs(c.apart_ms);
            session_turns();
        }
        // Whatever waits out its interval runs once the interval has passed.
        harness_.system.AdvanceMs(session::kMinReadIntervalMs);
        session_turns();
        EXPECT_EQ(reads() - before, c.reads);
    }
}

}  // namespace
