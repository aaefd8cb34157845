// The web panel's API and WebSocket without a browser: the server on
// 127.0.0.1 (a port the system picks), its commands carried out by a
// switcher session on the fake network, its answers read by a client that
// can also send what no browser would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/web_bridge.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "link_harness.h"
#include "net/real_system.h"
#include "session/take_confirmation.h"
#include "stopped_clock.h"
#include "web/web_server.h"
#include "web_client.h"

namespace {

using testing_support::FakeSwitcher;
using testing_support::FakeSwitchers;
using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::kDeviceA;
using testing_support::RawRequest;
using testing_support::WebSocketClient;

constexpr char kPin[] = "4711";
// On the fake clock, where PumpUntil moves 10 ms a turn, this is 20 turns.
constexpr std::uint32_t kFollowMs = 200;

// Joins a real web server to a switcher session on the fake network. The test's own thread plays
// the session's thread and takes its turns through Pump, while clients block on threads of their
// own. A command sent from the test's thread without that split would wait for an answer nobody is
// there to give.
class WebApiTest : public testing::Test {
  protected:
    explicit WebApiTest(std::string pin = {})
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))),
          intake_(harness_.session, [this](std::string_view line) { log_.emplace_back(line); }),
          web_(intake_,
               web::WebOptions{0x7F000001, 0, pin.empty() ? web::PinCheck{} : web::SamePin(pin),
                               web::kRequestDeadline, clock_.Function()},
               [this](std::string_view line) { log_.emplace_back(line); }) {
        // 0x42 and 0x01 are the first two numbers of the simulated switcher's identity above, so
        // the session addresses the device that will answer.
        harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
    }

    void SetUp() override {
        ASSERT_TRUE(web_.Open());
        // The port is known only once the server is open, and the requests below need it for their
        // address, Host and Origin.
        port_ = web_.port();
        // As serve does: the switcher followed, every take confirmed by a read.
        harness_.session.Follow(this, kFollowMs);
        harness_.session.ConfirmTakes([](const session::Unconfirmed&) {});
        // One read before the test starts fills the record, so a client that asks for the state at
        // once finds the switcher's values there.
        ASSERT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
    }
    // Takes back what SetUp asked of the session, in reverse order: the follower is named by the
    // same pointer, now with 0 in place of an interval.
    void TearDown() override {
        harness_.session.ConfirmTakes({});
        harness_.session.Follow(this, 0);
    }

    // The session's turn: what the web handed over, then the queue (held
    // back by a busy moment while run_session_ is false) and the answers;
    // then the fake clock moves on by advance_ms. While a client waits it
    // stands still, so that nothing waiting in the queue grows old meanwhile.
    void Pump(std::uint32_t advance_ms = 0) {
        // Carried first, so that a command which arrived since the last turn is in the queue when
        // RunDue looks at it in this same turn.
        web_.CarryWaiting();
        // The busy host is set for this turn alone and taken away below, so tests that call RunDue
        // themselves are not held back by it.
        harness_.session.SetHost(run_session_ ? nullptr : &busy_);
        while (harness_.session.RunDue()) {
        }
        harness_.session.SetHost(nullptr);
        // With no socket to watch, the fake system's wait does nothing but move its clock on; 0
        // leaves the time as it is.
        harness_.system.WaitReadable(net::kNoSocket, advance_ms);
    }

    // Runs the client's work on a thread of its own while this one takes
    // the session's turns.
    template <typename Work>
    auto WhilePumping(Work work) {
        // launch::async is needed here: a deferred task would start only at get(), wait_for would
        // never report it ready, and the loop would not end.
        auto result = std::async(std::launch::async, std::move(work));
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Pump();
        // Also rethrows on the test's thread whatever the client's work threw on its own.
        return result.get();
    }

    // Takes the session's turns, the fake clock moving 10 ms a turn, until
    // done() or a turn 5000 (a bound for what was lost, not a measure of
    // speed); each turn also waits a millisecond for the server's thread.
    template <typename Done>
    bool PumpUntil(Done done) {
        // 5000 turns of 10 ms are 50 s on the fake clock. The condition is looked at before each
        // turn and once more after the last, so what the final turn brought still counts.
        for (int turn = 0; turn < 5000; ++turn) {
            if (done()) return true;
            Pump(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // A new connection for each request, so one that the server closed after a refusal does not
    // spoil the next.
    HttpAnswer Ask(const std::string& raw) {
        return WhilePumping([this, raw] { return HttpConnection(port_).Exchange(raw); });
    }

    std::string OwnOrigin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // A WebSocket handshake as a browser's page sends it.
    std::string Upgrade(const std::string& origin, const std::string& extra = {}) const {
        // The extra headers go in as they are, just before the end of the head, so each must bring
        // its own line ending.
        return RawRequest(
            "GET", "/ws", port_,
            "Upgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Origin: " +
                origin + "\r\n" + extra);
    }

    HttpAnswer Post(const std::string& target, const std::string& extra = {}) {
        return Ask(RawRequest("POST", target, port_, extra));
    }

    // Builds the whole frame the session's switcher would be sent and compares length and bytes,
    // so a frame with the same code but another argument is not counted, nor is one sent to
    // another address.
    int FramesSent(std::uint8_t code, std::uint8_t argument) const {
        const devlink::Frame frame =
            devlink::BuildRequest(harness_.session.switcher(), code, argument);
        int frames = 0;
        for (const auto& sent : harness_.system.sent()) {
            if (sent.to == kDeviceA && sent.bytes.size() == frame.size &&
                std::equal(sent.bytes.begin(), sent.bytes.end(), frame.bytes.begin())) {
                ++frames;
            }
        }
        return frames;
    }

    // Looks through everything logged since the test began, so a test that expects the same words
    // twice has to clear the log in between.
    bool Logged(const std::string& fragment) const {
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    // The PIN's lock-out waits for this one alone.
    testing_support::StoppedClock clock_;
    // The order of these members matters, as they are destroyed from the last to the first: the
    // switchers use the harness's system and the intake its session, so the harness has to outlive
    // both.
    testing_support::SessionHarness harness_;
    FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    // Declared before the intake and the bridge, whose callbacks write into it: the bridge may
    // still log a last line of refusals while it is being destroyed.
    std::vector<std::string> log_;
    bridge::SessionIntake intake_;
    bridge::WebBridge web_;
    std::uint16_t port_ = 0;
    bool run_session_ = true;  // false: requests wait in the queue
    // Reports every moment as busy, which makes RunDue leave the queue alone until another host is
    // set.
    struct BusyHost : session::SessionHost {
        session::Calm CalmNow() override { return session::Calm::kBusy; }
    } busy_;
};

// One request and what must come back. The body is checked for a fragment only, so a case can name
// the words that matter and leave the rest of the answer free.
struct ApiCase {
    const char* name;
    std::string method;
    std::string target;
    std::string extra_headers;
    std::string body;
    int status;
    std::string body_holds;
};

TEST_F(WebApiTest, AnswersEachRequestAsItDeserves) {
    // The filler alone is as long as the bound, so with its name and the other headers the head is
    // certain to pass it.
    const std::string big_header = "X-Filler: " + std::string(web::kMaxHeaderBytes, 'a') + "\r\n";
    // The state comes first for a reason: it expects program 1, which the CUTs further down may
    // change.
    const std::vector<ApiCase> cases = {
        {"the state in vaz-ctl's words", "GET", "/api/state", "", "", 200,
         R"("pgmCh":{"value":1,"meaning":"1"})"},
        {"a command", "POST", "/api/pvw/4", "", "", 202, R"({"request":"PVW 4"})"},
        {"a command with two arguments", "POST", "/api/volume/2/40", "", "", 202, "VOLUME 2"},
        {"a key with no argument", "POST", "/api/cut", "", "", 202, R"({"request":"CUT"})"},
        {"a bad argument", "POST", "/api/pgm/7", "", "", 400, "expects 1, 2, 3, 4 or bar"},
        {"a missing argument", "POST", "/api/rate", "", "", 400, "expects"},
        {"a button's release", "POST", "/api/cut/0", "", "", 400, "release"},
        {"an unknown command", "POST", "/api/format/c", "", "", 404, "no such"},
        {"too many words", "POST", "/api/volume/1/2/3", "", "", 404, "no such"},
        {"a path outside", "GET", "/../etc/passwd", "", "", 404, "no such"},
        {"an unknown page", "GET", "/admin", "", "", 404, "no such"},
        {"a command by GET", "GET", "/api/cut", "", "", 405, "use POST"},
        {"the state by POST", "POST", "/api/state", "", "", 405, "use GET"},
        {"a page by POST", "POST", "/", "", "", 405, "use GET"},
        {"a page", "GET", "/tally/bar", "", "", 200, "<!DOCTYPE html>"},
        {"another site's page", "POST", "/api/cut", "Origin: http://example.com\r\n", "", 403,
         "own page"},
        {"the panel's own page", "POST", "/api/cut", "Origin: http://127.0.0.1:PORT\r\n", "", 202,
         "CUT"},
        {"a body too large", "POST", "/api/cut", "", std::string(web::kMaxBodyBytes + 1, 'x'), 413,
         "too large"},
        {"a header too large", "GET", "/api/state", big_header, "", 431, "too large"},
    };
    for (const ApiCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string extra = c.extra_headers;
        if (const auto at = extra.find("PORT"); at != std::string::npos) {
            // The port is not known when the table is written, so the four letters PORT in an
            // Origin header stand in for it until here.
            extra.replace(at, 4, std::to_string(port_));
        }
        const HttpAnswer answer = Ask(RawRequest(c.method, c.target, port_, extra, c.body));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.body.find(c.body_holds), std::string::npos) << answer.body;
    }
    HttpAnswer wrong_method = Ask(RawRequest("GET", "/api/cut", port_));
    // A refusal with 405 also names the method that would do, as HTTP asks.
    EXPECT_EQ(wrong_method.headers["allow"], "POST");
}

TEST_F(WebApiTest, RefusesWhatIsNotHttpAndNamesThatAreNotThisHost) {
    EXPECT_EQ(Ask("HELLO THERE\r\n\r\n").status, 400);
    // A site's name made to point at this host: its page would be "same origin".
    const HttpAnswer rebound =
        Ask("POST /api/cut HTTP/1.1\r\nHost: studio.example.com\r\nOrigin: "
            "http://studio.example.com\r\n"
            "Content-Length: 0\r\n\r\n");
    // Origin and Host agree here, so comparing the two would let the request pass; it is refused
    // because the name in Host is not this server's.
    EXPECT_EQ(rebound.status, 403);
    // 500 ms on the fake clock, enough for a queued CUT to go out and for the state to be read
    // again.
    for (int i = 0; i < 50; ++i) Pump(10);
    EXPECT_EQ(switcher_.state().pgmCh, 1) << "no CUT reached the switcher";
}

TEST_F(WebApiTest, ATapSendsThePanelsFrameOnceAndTheStateFollows) {
    const HttpAnswer answer = Post("/api/pgm/3");
    // 202 says that the request was taken, not that the switcher has acted, so the change of
    // program is waited for below.
    ASSERT_EQ(answer.status, 202);
    EXPECT_EQ(answer.body, R"({"request":"PGM 3"})");
    EXPECT_TRUE(PumpUntil([this] { return switcher_.state().pgmCh == 3; }));
    // Exactly one frame: confirming the take reads the state again and does not send the command a
    // second time.
    EXPECT_EQ(FramesSent(devlink::CMD_PGM, 3), 1);
    EXPECT_TRUE(Logged("web: 202 PGM 3 from 127.0.0.1"));
}

TEST_F(WebApiTest, ASecondAutoWhileOneRunsIsAConflict) {
    // Keeps the first AUTO in the queue, so the second is sure to meet it there. Otherwise the
    // outcome would hang on how fast the first one ran.
    run_session_ = false;
    EXPECT_EQ(Post("/api/auto").status, 202);
    const HttpAnswer second = Post("/api/auto");
    run_session_ = true;
    EXPECT_EQ(second.status, 409);
    EXPECT_NE(second.body.find("an AUTO runs already"), std::string::npos);
    // Once it has run and its take is confirmed, the next one is taken.
    const auto auto_done = [this] {
        // Both conditions are needed: the switcher may show the new program before the session has
        // read it back, and until the take is settled another AUTO could still be refused.
        return switcher_.state().pgmCh == 2 && harness_.session.takes_settled();
    };
    ASSERT_TRUE(PumpUntil(auto_done)) << "program " << int(switcher_.state().pgmCh) << ", settled "
                                      << harness_.session.takes_settled();
    EXPECT_EQ(Post("/api/auto").status, 202);
}

TEST_F(WebApiTest, TheWebSocketPushesTheStateAndTakesTaps) {
    const std::string origin = OwnOrigin();
    const auto result = WhilePumping([&] {
        std::vector<std::string> seen;
        WebSocketClient page(port_, origin);
        // Returning early leaves too few entries for the size check below. An ASSERT cannot stand
        // here, since it returns no value and this lambda must return one.
        if (!page.opened()) return seen;
        // The first message is the state, pushed without the page having asked for it.
        seen.push_back(page.Receive().value_or(""));
        // A tap is the command's path without /api/ in front, and its answer carries the same
        // status and body a POST would get.
        page.Send("pvw/bar");
        seen.push_back(page.Receive().value_or(""));
        page.Send(std::string(web::kMaxWebSocketMessageBytes + 1, 'p'));
        // State pushes already on their way may come first.
        int pushed = 0;
        while (pushed < 10 && page.Receive()) ++pushed;
        seen.push_back(pushed < 10 ? "closed" : "still open");
        return seen;
    });
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(result[0].starts_with(R"({"type":"state",)")) << result[0];
    EXPECT_NE(result[0].find(R"("online":true,)"), std::string::npos) << result[0];
    EXPECT_NE(result[0].find(R"("pgmCh":{"value":1,)"), std::string::npos) << result[0];
    EXPECT_EQ(result[1], R"({"type":"answer","status":202,"body":{"request":"PVW BAR"}})");
    EXPECT_EQ(result[2], "closed") << "a message past the bound ends the page's socket";
    EXPECT_TRUE(PumpUntil([this] { return Logged("web: refused 1 too large"); }));
}

TEST_F(WebApiTest, TheWebSocketRefusesAnotherSitesPage) {
    EXPECT_FALSE(
        WhilePumping([&] { return WebSocketClient(port_, "http://example.com").opened(); }));
    // The same handshake sent by hand shows the status behind the failed opening, and the next
    // line that the Origin header alone makes the difference.
    EXPECT_EQ(Ask(Upgrade("http://example.com")).status, 403);
    EXPECT_EQ(Ask(Upgrade(OwnOrigin())).status, 101);
    const std::string line =
        "Origin http://example.com is not this host 127.0.0.1:" + std::to_string(port_);
    EXPECT_TRUE(PumpUntil([&] { return Logged(line); }));
    EXPECT_TRUE(PumpUntil([this] { return Logged("from another site or name"); }));
}

// A header's value may hold a tab and any byte past ASCII: the log shows
// them escaped, once, and only what the line bounds.
TEST_F(WebApiTest, AnotherSitesOriginIsLoggedEscapedAndCutShort) {
    // The text before the d's is 13 bytes long, so a cut at 64 leaves 51 of the 100. In the log
    // the backslash is doubled, the tab becomes \x09 and the byte E9 becomes the UTF-8 pair C3 A9.
    const std::string origin = "http://a\\b\tc\xe9" + std::string(100, 'd');
    EXPECT_EQ(Post("/api/cut", "Origin: " + origin + "\r\n").status, 403);
    // Cut at web::kLoggedPartBytes of what came, then escaped.
    const std::string shown = "http://a\\\\b\\x09c\xc3\xa9" + std::string(51, 'd');
    const std::string line = "web: refused POST /api/cut from 127.0.0.1: Origin " + shown +
                             " is not this host 127.0.0.1:" + std::to_string(port_);
    // The whole line is compared and not a fragment, so one d too many or a second escaping would
    // fail the test.
    EXPECT_TRUE(PumpUntil([&] { return std::find(log_.begin(), log_.end(), line) != log_.end(); }))
        << (log_.empty() ? std::string("nothing logged") : log_.back());
}

TEST_F(WebApiTest, AConnectionPastOneAddressesShareIsRefusedAndTheLogNamesIt) {
    std::vector<std::unique_ptr<HttpConnection>> open;
    for (std::size_t i = 0; i < web::kMaxConnectionsPerAddress; ++i) {
        open.push_back(std::make_unique<HttpConnection>(port_));
        // Answered, so the server holds it open.
        ASSERT_EQ(WhilePumping([&] {
                      return open.back()->Exchange(RawRequest("GET", "/tally", port_));
                  }).status,
                  200);
    }
    // Status 0 is what the client reports when the connection ends without an answer: past the
    // bound there is not even an error page.
    EXPECT_EQ(Ask(RawRequest("GET", "/tally", port_)).status, 0) << "closed with no answer";
    open.pop_back();
    int status = 0;
    // The server learns of the closed connection on its own thread, perhaps after the next request
    // has come, so the request is tried up to 100 times.
    for (int i = 0; i < 100 && status != 200; ++i)
        status = Ask(RawRequest("GET", "/tally", port_)).status;
    EXPECT_EQ(status, 200) << "a place given back is taken again";
    EXPECT_TRUE(PumpUntil([this] {
        // The same number stands twice in the line, as the total and as this address's share,
        // because every open connection comes from 127.0.0.1.
        const std::string most = std::to_string(web::kMaxConnectionsPerAddress);
        return Logged("web: refused 1 connections (" + most + " open already, " + most +
                      " from 127.0.0.1)");
    }));
}

TEST_F(WebApiTest, WhatWasRefusedSinceTheLastLineIsToldWhenTheBridgeEnds) {
    std::vector<std::string> lines;
    // A second bridge on the same intake, held by pointer so that the test can end it midway. Its
    // lines go to a list of their own, declared first because the bridge writes to it while
    // ending.
    auto bridge = std::make_unique<bridge::WebBridge>(
        intake_, web::WebOptions{0x7F000001, 0, {}},
        [&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(bridge->Open());
    const std::string oversize = RawRequest("POST", "/api/cut", bridge->port(), {},
                                            std::string(web::kMaxBodyBytes + 1, 'x'));
    // Asked straight from the test's thread with no pumping: the server refuses an oversized body
    // by itself and needs no turn of the session for it.
    ASSERT_EQ(HttpConnection(bridge->port()).Exchange(oversize).status, 413);
    harness_.session.RunDue();
    ASSERT_EQ(lines.back(), "web: refused 1 too large");
    // The clock stands still: the next line would wait a second for its turn.
    ASSERT_EQ(HttpConnection(bridge->port()).Exchange(oversize).status, 413);
    ASSERT_EQ(HttpConnection(bridge->port()).Exchange(oversize).status, 413);
    harness_.session.RunDue();
    EXPECT_EQ(lines.back(), "web: refused 1 too large") << "held for its turn";
    // Ending the bridge writes out the two refusals still held back. Without that they would be
    // lost from the log.
    bridge.reset();
    EXPECT_EQ(lines.back(), "web: refused 2 too large");
}

TEST_F(WebApiTest, AWaitingCommandWakesTheSessionsThread) {
    net::RealSystem real;
    ASSERT_TRUE(real.Startup());
    // The wake socket is a real one, unlike the session's fake network, so the real system has to
    // be used to look at it.
    const std::array<net::SocketHandle, 1> wake{web_.WakeSocket()};
    std::array<std::uint8_t, 8> datagram{};
    EXPECT_EQ(real.ReceiveFrom(wake[0], datagram).status, net::ReceiveStatus::kNothing)
        << "no command waits yet";
    // Nothing on this thread pumps while the request comes in, so the datagram on the wake socket
    // is the one sign that a command is waiting.
    auto answer = std::async(std::launch::async, [this] {
        return HttpConnection(port_).Exchange(RawRequest("POST", "/api/pvw/2", port_));
    });
    // A bound no wake takes: the session's thread does not look before it.
    real.WaitAnyReadable(wake, 30'000);
    EXPECT_EQ(real.ReceiveFrom(wake[0], datagram).status, net::ReceiveStatus::kDatagram);
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) Pump();
    EXPECT_EQ(answer.get().status, 202);
}

// A host that runs the session at its next turn carries the commands out at
// once and answers them once a frame has left, or when that turn ends.
TEST_F(WebApiTest, ACarriedCommandIsAnsweredAfterItsFrameOrAtTheNextPoll) {
    struct Case {
        const char* target;
        int status;
        bool makes_a_frame;
    };
    // PGM 7 is refused and makes no frame, so its answer can leave only when the session's turn
    // ends; PGM 3 makes one, and its answer leaves after that frame.
    const Case cases[] = {{"/api/pgm/7", 400, false}, {"/api/pgm/3", 202, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto answer = std::async(std::launch::async, [this, target = std::string(c.target)] {
            return HttpConnection(port_).Exchange(RawRequest("POST", target, port_));
        });
        const std::string logged = "web: " + std::to_string(c.status);
        for (int look = 0; look < 5000 && !Logged(logged); ++look) {
            // Carries commands out without running the session, which separates the two steps: the
            // status is logged, but the answer must stay back.
            web_.CarryWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Expectations only, and the answers let go below whatever they
        // found: the client's thread waits for its answer.
        EXPECT_TRUE(Logged(logged)) << "the command was carried out";
        // Here a timeout is the wanted result: the client got nothing during 50 ms of real time.
        EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "its answer waits";
        if (c.makes_a_frame) {
            EXPECT_EQ(FramesSent(devlink::CMD_PGM, 3), 0);
            // This one call sends the frame and must also let the answer go, as the wait below
            // begins before RunDue is called again.
            EXPECT_TRUE(harness_.session.RunDue());
            EXPECT_EQ(FramesSent(devlink::CMD_PGM, 3), 1);
            EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << "answered once its frame has left";
        }
        // For the refused command this is the turn whose end lets the answer go. It has to come
        // before get(), which would otherwise block this thread for good.
        harness_.session.RunDue();
        EXPECT_EQ(answer.get().status, c.status);
        // Both cases look for their status in the log, so the lines of the one before must not be
        // found.
        log_.clear();
    }
}

TEST_F(WebApiTest, AFloodFromAPageNeverHoldsAnOperatorsKeyBack) {
    constexpr int kFlood = 100;
    const std::string origin = OwnOrigin();
    auto flood = std::async(std::launch::async, [this, origin] {
        WebSocketClient page(port_, origin);
        int answered = 0;
        // The first message is the pushed state, taken here so that the flood starts on a socket
        // known to work. A page that fails to open returns 0 and is caught by the check after the
        // loop.
        if (!page.opened() || !page.Receive()) return answered;
        // Alternates between two programs, so that successive taps ask for different things, 50
        // for each.
        for (int i = 0; i < kFlood; ++i) page.Send(i % 2 == 0 ? "pgm/2" : "pgm/3");
        // Taps past the page's rate are dropped unanswered.
        while (answered < web::kWebSocketMessagesPerSecond) {
            const std::optional<std::string> message = page.Receive();
            if (!message) break;
            // Adds 1 for an answer and 0 for a state push, which may come in between and must not
            // be taken for a tap carried out.
            answered += message->starts_with(R"({"type":"answer")");
        }
        return answered;
    });
    // The operator presses PVW 4 while the page's taps come in.
    const devlink::OperatorRequest key{devlink::CMD_PVW, 4};
    std::optional<std::uint64_t> pressed_at;
    while (flood.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        web_.CarryWaiting();
        // The key is pressed once, and not before a tap of the flood has been carried out, so it
        // really falls into the middle of the flood.
        if (!pressed_at && Logged("web: 202 PGM")) {
            // Read just before the key is handed over; the clock does not move until the end of
            // this turn, so a key sent without delay carries this very time.
            pressed_at = harness_.system.elapsed_ms();
            harness_.session.Send(key);
        }
        while (harness_.session.RunDue()) {
        }
        harness_.system.WaitReadable(net::kNoSocket, 10);
    }
    EXPECT_GT(flood.get(), 0) << "the page's taps were carried out";
    ASSERT_TRUE(pressed_at.has_value());
    ASSERT_TRUE(PumpUntil(
        [this] { return harness_.session.queue().empty() && harness_.session.takes_settled(); }));

    const devlink::Frame frame = devlink::BuildRequest(harness_.session.switcher(), key.code, 4);
    std::vector<std::uint64_t> key_sent_at;
    for (const auto& sent : harness_.system.sent()) {
        // The form of std::equal with both ends given compares lengths too, so no separate size
        // check is needed.
        if (sent.to == kDeviceA &&
            std::equal(sent.bytes.begin(), sent.bytes.end(), frame.bytes.begin(),
                       frame.bytes.begin() + frame.size)) {
            key_sent_at.push_back(sent.at_ms);
        }
    }
    // Comparing the whole list checks two things at once: a repeated frame would add an entry, a
    // delayed one would show a later time.
    EXPECT_EQ(key_sent_at, std::vector<std::uint64_t>{*pressed_at}) << "sent once, when pressed";
    EXPECT_EQ(switcher_.state().pvwCh, 4) << "no tap of the flood undid the operator's";
    EXPECT_LT(FramesSent(devlink::CMD_PGM, 2) + FramesSent(devlink::CMD_PGM, 3), kFlood)
        << "the page's rate bounds what its flood sends";
}

// The same server and switcher with a PIN set, so each difference from the tests above comes from
// the PIN.
class WebPinTest : public WebApiTest {
  protected:
    WebPinTest() : WebApiTest(kPin) {}
};

TEST_F(WebPinTest, TheApiAndTheSocketWaitForThePin) {
    EXPECT_EQ(Ask(RawRequest("GET", "/api/state", port_)).status, 401);
    EXPECT_EQ(Post("/api/cut").status, 401);
    EXPECT_EQ(Ask(RawRequest("GET", "/", port_)).status, 200) << "the page asks for the PIN";
    EXPECT_EQ(Ask(RawRequest("POST", "/api/login", port_, "", "1234")).status, 403);
    HttpAnswer login = Ask(RawRequest("POST", "/api/login", port_, "", kPin));
    ASSERT_EQ(login.status, 200);
    const std::string set_cookie = login.headers["set-cookie"];
    ASSERT_TRUE(set_cookie.starts_with("vaz_session=")) << set_cookie;
    EXPECT_NE(set_cookie.find("HttpOnly"), std::string::npos);
    // Keeps the name and value up to the first semicolon, which is what a browser sends back; the
    // attributes after it are meant for the browser alone.
    const std::string cookie = set_cookie.substr(0, set_cookie.find(';'));
    EXPECT_EQ(Ask(RawRequest("GET", "/api/state", port_, "Cookie: " + cookie + "\r\n")).status,
              200);
    // A cookie of the right shape that no login gave out is refused like a missing one.
    EXPECT_EQ(Post("/api/cut", "Cookie: vaz_session=00000000000000000000000000000000\r\n").status,
              401);
    // The page's own origin is not enough once a PIN is set: the socket needs the session's cookie
    // as well.
    EXPECT_EQ(Ask(Upgrade(OwnOrigin())).status, 401);
    EXPECT_EQ(Ask(Upgrade(OwnOrigin(), "Cookie: " + cookie + "\r\n")).status, 101);
}

TEST_F(WebPinTest, GuessingThePinIsCutShort) {
    // Each of these is still answered as a wrong PIN; the last one starts the wait that the next
    // request runs into.
    for (int i = 0; i < web::kFreePinTries; ++i) {
        EXPECT_EQ(Ask(RawRequest("POST", "/api/login", port_, "", "0000")).status, 403);
    }
    EXPECT_EQ(Ask(RawRequest("POST", "/api/login", port_, "", kPin)).status, 429)
        << "even the right PIN waits out the lock-out";
    EXPECT_TRUE(PumpUntil([this] {
        return Logged("web: PIN tries from 127.0.0.1 locked out for 1 s") &&
               Logged("PIN tries while locked out");
    }));
    // The lock-out goes by this clock alone. The turns taken by PumpUntil moved only the fake
    // network's time, so until here not a moment of the wait had passed.
    clock_.Advance(web::kFirstTryDelay);
    EXPECT_EQ(Ask(RawRequest("POST", "/api/login", port_, "", kPin)).status, 200);
}

}  // namespace
