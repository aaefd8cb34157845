// The cue show over the web: GET /api/cue tells it as JSON, every name
// escaped; POST /api/cue/go, skip and stop are answered by the intake as
// every command is, behind the same PIN and origin checks; the pages' state
// push carries the same cue object, and GO over the WebSocket runs the cue.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bridge/web_bridge.h"
#include "cue_session_fixture.h"
#include "link/command_catalogue.h"
#include "web/web_server.h"
#include "web_client.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::RawRequest;
using testing_support::WebSocketClient;
using Phase = cue::ShowState::Phase;

// Real HTTP and WebSocket clients talk to the web bridge over loopback, while the session behind
// it keeps its fake network and fake clock.
class CueWebTest : public testing::Test, public testing_support::CueSession {
  protected:
    // Port 0 lets the system pick a free port, which SetUp reads back once the bridge is open.
    // Without a pin argument the check is left empty, and the requests of the plain tests pass
    // without a PIN.
    explicit CueWebTest(web::PinCheck pin = {})
        : web_(intake_, web::WebOptions{0x7F000001, 0, std::move(pin)},
               [this](std::string_view line) { log_.emplace_back(line); }) {
        WriteList("sunday", testing_support::kTwoCues);
    }
    void SetUp() override {
        ASSERT_TRUE(web_.Open());
        port_ = web_.port();
    }

    // Loaded as OSC or the panel loads it.
    void Load(const char* list) {
        // Goes straight to the intake, since the web refuses cue/load and a PIN would stand in the
        // way. The status stays empty unless the answer comes before Take returns, and an empty
        // one fails the assertion.
        bridge::ShowRequest request;
        request.from = "osc 127.0.0.1:53000";
        request.word = "cue/load";
        request.arguments = {std::string(list)};
        std::optional<int> status;
        intake_.intake().Take(request, [&](const bridge::IntakeAnswer& a) { status = a.status; });
        ASSERT_EQ(status, 202);
    }

    // The client's work on a thread of its own while this one takes the
    // session's turns, the fake clock standing still.
    template <typename Work>
    auto WhilePumping(Work work) {
        // The client blocks on its socket until it is answered, and the answer needs this thread
        // to carry the waiting request to the intake and run the session. Calling the client
        // directly from the test would therefore wait on itself. The loop looks for the result
        // every millisecond of real time; get() also rethrows what the work threw.
        auto result = std::async(std::launch::async, std::move(work));
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            web_.CarryWaiting();
            while (harness_.session.RunDue()) {
            }
        }
        return result.get();
    }

    HttpAnswer Ask(const std::string& method, const std::string& target,
                   const std::string& extra = {}) {
        const std::string raw = RawRequest(method, target, port_, extra);
        // The request text is copied into the lambda because the work runs on another thread. Each
        // call opens a connection of its own.
        return WhilePumping([this, raw] { return HttpConnection(port_).Exchange(raw); });
    }

    // Declared in the derived class, so it is destroyed before the intake and the log it refers
    // to, which belong to the base.
    bridge::WebBridge web_;
    std::uint16_t port_ = 0;
};

TEST_F(CueWebTest, GetApiCueTellsTheShowAsJson) {
    HttpAnswer empty = Ask("GET", "/api/cue");
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.headers["content-type"], "application/json");
    // Bodies are compared as text, so the order of the keys and the nulls for what is not there
    // are part of what is tested.
    EXPECT_EQ(empty.body,
              R"({"list":"","file":"","phase":"empty","current":null,"next":null,"step":null,)"
              R"("reason":"","cues":[]})");
    Load("sunday");
    EXPECT_EQ(Ask("GET", "/api/cue").body,
              R"({"list":"Sunday service","file":"sunday","phase":"ready","current":null,)"
              R"("next":{"index":0,"name":"Welcome"},"step":null,"reason":"","cues":["Welcome",)"
              R"("Finale"]})");
    ASSERT_EQ(Ask("POST", "/api/cue/go").status, 202);
    // The 202 says only that the cue was begun; the fake clock has to move for it to end. The
    // phase is ready again, not done, because Finale is left.
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    EXPECT_EQ(Ask("GET", "/api/cue").body,
              R"({"list":"Sunday service","file":"sunday","phase":"ready",)"
              R"("current":{"index":0,"name":"Welcome"},"next":{"index":1,"name":"Finale"},)"
              R"("step":null,"reason":"","cues":["Welcome","Finale"]})");
}

// A cue that waits stays running while the clock stands still.
TEST_F(CueWebTest, ARunningCueIsToldWithItsStep) {
    WriteList("hold", R"({"version": 1, "name": "Hold", "cues": [
  {"name": "Wait", "steps": [{"pvw": "3"}, {"wait": 60000}, {"pvw": "4"}]}]})");
    Load("hold");
    ASSERT_EQ(Ask("POST", "/api/cue/go").status, 202);
    // Steps count from 0, so 1 is the wait. RunUntil looks before it advances the clock, and Ask
    // does not advance it, so the cue is still waiting when the answer is made.
    ASSERT_TRUE(RunUntil([this] { return show().step == 1; })) << show().reason;
    EXPECT_EQ(Ask("GET", "/api/cue").body,
              R"({"list":"Hold","file":"hold","phase":"running",)"
              R"("current":{"index":0,"name":"Wait"},"next":null,"step":1,"reason":"",)"
              R"("cues":["Wait"]})");
}

// A name is the file's text: quotes, backslashes and what lies past ASCII
// are escaped, so that the JSON holds it exactly and nothing more.
TEST_F(CueWebTest, EveryNameIsEscaped) {
    const std::string name = "Say \"hi\" \\ <b>caf\xc3\xa9</b>";
    WriteList("quoted", R"({"version": 1, "name": "List \"1\"", "cues": [
  {"name": "Say \"hi\" \\ <b>caf\u00e9</b>", "steps": [{"pvw": "3"}]}]})");
    Load("quoted");
    const HttpAnswer answer = Ask("GET", "/api/cue");
    EXPECT_NE(answer.body.find(R"("name":"Say \"hi\" \\ <b>caf\u00e9</b>")"), std::string::npos)
        << answer.body;
    const nlohmann::json parsed = nlohmann::json::parse(answer.body);
    EXPECT_EQ(parsed["next"]["name"], name);
    EXPECT_EQ(parsed["list"], "List \"1\"");
    EXPECT_EQ(parsed["cues"], nlohmann::json::array({name}));
}

struct PostCase {
    const char* what;
    std::string method;
    std::string target;
    bool loaded;
    int status;
    std::string body;
};

TEST_F(CueWebTest, EachCueCommandIsAnsweredAsTheIntakeDecides) {
    // The cases share one session and their order matters. Those without a list come first, as
    // nothing here unloads one. Each later case loads the list again, which undoes the skip before
    // it, and GO stands last because a load is refused while a cue runs.
    const std::vector<PostCase> cases = {
        {"go with no list", "POST", "/api/cue/go", false, 409, R"({"error":"no cue list loaded"})"},
        {"stop with no list", "POST", "/api/cue/stop", false, 409,
         R"({"error":"no cue list loaded"})"},
        {"a list is not loaded over the web", "POST", "/api/cue/load/sunday", false, 404,
         R"({"error":"not offered on the web"})"},
        {"no such word", "POST", "/api/cue/again", false, 400, R"({"error":"no such address"})"},
        {"the cue show by POST", "POST", "/api/cue", false, 405, R"({"error":"use GET"})"},
        {"GO by GET", "GET", "/api/cue/go", false, 405, R"({"error":"use POST"})"},
        {"skip", "POST", "/api/cue/skip", true, 202, R"({"request":"CUE SKIP"})"},
        {"stop with no cue running", "POST", "/api/cue/stop", true, 409,
         R"({"error":"no cue is running"})"},
        {"go", "POST", "/api/cue/go", true, 202, R"({"request":"CUE GO"})"},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.loaded) Load("sunday");
        const HttpAnswer answer = Ask(c.method, c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
    }
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    // Index 0 shows that the reload put the show back to the first cue after the skip had moved it
    // to the second.
    EXPECT_EQ(show().current, 0) << "the GO ran the first cue";
    EXPECT_EQ(switcher_.state().pvwCh, 3);
    EXPECT_TRUE(Logged("web: 202 CUE GO from 127.0.0.1"));
}

// The page's GO: its first step reaches the switcher.
TEST_F(CueWebTest, GoOverThePagesSocketRunsTheCueAndThePushFollows) {
    Load("sunday");
    const std::string origin = "http://127.0.0.1:" + std::to_string(port_);
    // The work on the client's thread only gathers messages; the checks are made afterwards on the
    // test's own thread. A socket that does not open gives an empty list, and a message that does
    // not come gives an empty string, so either fails below.
    const auto seen = WhilePumping([this, origin] {
        std::vector<std::string> messages;
        WebSocketClient page(port_, origin);
        if (!page.opened()) return messages;
        messages.push_back(page.Receive().value_or(""));
        page.Send("cue/go");
        // The push of the cue begun may come before the answer.
        for (int i = 0; i < 4; ++i) {
            messages.push_back(page.Receive().value_or(""));
            if (messages.back().starts_with(R"({"type":"answer")")) break;
        }
        return messages;
    });
    ASSERT_GE(seen.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(seen.front());
    EXPECT_EQ(first["type"], "state");
    EXPECT_EQ(first["cue"]["phase"], "ready");
    EXPECT_EQ(first["cue"]["next"]["name"], "Welcome");
    EXPECT_EQ(seen.back(), R"({"type":"answer","status":202,"body":{"request":"CUE GO"}})");
    ASSERT_TRUE(RunUntil([this] { return show().phase == Phase::kReady; })) << show().reason;
    EXPECT_EQ(switcher_.state().pvwCh, 3);
    // One preview frame in all: Welcome's step was sent once and Finale did not start by itself.
    EXPECT_EQ(FramesWithCode(devlink::CMD_PVW), 1);
}

class CueWebPinTest : public CueWebTest {
  protected:
    CueWebPinTest() : CueWebTest(web::SamePin("4711")) {}
};

TEST_F(CueWebPinTest, TheCueShowIsBehindThePinAndTheOriginCheck) {
    Load("sunday");
    EXPECT_EQ(Ask("GET", "/api/cue").status, 401);
    EXPECT_EQ(Ask("POST", "/api/cue/go").status, 401);
    // This request has no PIN either, yet it gets 403 and not 401: a foreign origin is refused
    // before the PIN is asked for.
    EXPECT_EQ(Ask("POST", "/api/cue/go", "Origin: http://example.com\r\n").status, 403);
    // The list was loaded through the intake, so a GO let through would have begun the first cue
    // and left this phase.
    EXPECT_EQ(show().phase, Phase::kReady) << "nothing ran";
}

}  // namespace
