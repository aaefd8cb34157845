// The PIN against the real server on loopback, on a clock the test moves:
// the login's answers as the pages read them, the lock-out per address,
// and how a session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "stopped_clock.h"
#include "web/web_server.h"
#include "web_client.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::LoopbackAddress;
using testing_support::RawRequest;

// Runs a real web::WebServer on loopback and checks its HTTP answers, log lines and refusal
// counts. Requests go through Ask, which keeps one connection per source address; Login and
// StateStatus build on it, and LoggedIn turns a login's Set-Cookie into the Cookie line that
// StateStatus sends. The server is handed clock_ as its clock, so a test reaches the end of a
// lock-out or a session by advancing that clock instead of waiting.
constexpr char kPin[] = "4711";

class WebPinServerTest : public testing::Test {
  protected:
    void SetUp() override {
        web::WebOptions options;
        options.bind_ip = 0x7F000001;
        options.pin = web::SamePin(kPin);
        options.clock = clock_.Function();
        server_ = std::make_unique<web::WebServer>(std::move(options));
        // Start gives back a value only when it fails. A fatal failure in SetUp keeps the test's
        // body from running, so no request is tried on port 0.
        ASSERT_FALSE(server_->Start().has_value());
        port_ = server_->port();
    }
    // One connection kept open from each address: the places a closed one
    // gives back are not waited for.
    HttpAnswer Ask(const std::string& raw, int address = 1) {
        // The first request from an address finds an empty pointer here and connects; later ones
        // reuse that connection until the fixture goes.
        auto& connection = connections_[address];
        if (!connection)
            connection = std::make_unique<HttpConnection>(port_, LoopbackAddress(address));
        return connection->Exchange(raw);
    }
    HttpAnswer Login(const std::string& pin, int address = 1) {
        return Ask(RawRequest("POST", "/api/login", port_, "", pin), address);
    }
    // The cookie a right PIN gives, as a Cookie header's line.
    std::string LoggedIn() {
        HttpAnswer right = Login(kPin);
        EXPECT_EQ(right.status, 200);
        const std::string set_cookie = right.headers["set-cookie"];
        // Only the name and value before the first ';' go back to the server, not attributes such
        // as Path. The line end is part of the result because RawRequest takes whole header lines.
        return "Cookie: " + set_cookie.substr(0, set_cookie.find(';')) + "\r\n";
    }
    // 503 (the switcher not read yet) once let in, 401 or 429 if not.
    int StateStatus(const std::string& cookie_line) {
        return Ask(RawRequest("GET", "/api/state", port_, cookie_line)).status;
    }
    bool Logged(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before server_ and so destroyed after it, since the server holds a function taken
    // from this clock.
    testing_support::StoppedClock clock_;
    std::unique_ptr<web::WebServer> server_;
    std::uint16_t port_ = 0;
    std::map<int, std::unique_ptr<HttpConnection>> connections_;
};

TEST_F(WebPinServerTest, TheLoginAnswersAWrongPinALockOutAndTheRightPinAsThePagesExpect) {
    for (int i = 0; i < web::kFreePinTries; ++i) {
        HttpAnswer wrong = Login("0000");
        EXPECT_EQ(wrong.status, 403);
        EXPECT_EQ(wrong.body, R"({"error":"wrong PIN"})");
    }
    // The free tries are used up, so even the right PIN is turned away until the clock has moved
    // by kFirstTryDelay.
    HttpAnswer locked = Login(kPin);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body, R"({"error":"too many tries","wait_s":1})");
    EXPECT_EQ(locked.headers["retry-after"], "1");
    clock_.Advance(web::kFirstTryDelay);
    HttpAnswer right = Login(kPin);
    EXPECT_EQ(right.status, 200);
    EXPECT_EQ(right.body, "{}");
    const std::string set_cookie = right.headers["set-cookie"];
    const std::string prefix = "vaz_session=";
    const std::string suffix = "; Path=/; HttpOnly; SameSite=Strict";
    // 12 characters of prefix, 32 of session value and 35 of suffix make 79. With the length fixed
    // first, the prefix and suffix checked below cannot overlap.
    ASSERT_EQ(set_cookie.size(), prefix.size() + 32 + suffix.size()) << set_cookie;
    EXPECT_TRUE(set_cookie.starts_with(prefix) && set_cookie.ends_with(suffix)) << set_cookie;

    const std::vector<std::string> lines = server_->TakeLogLines();
    EXPECT_TRUE(Logged(lines, "web: a wrong PIN from 127.0.0.1"));
    EXPECT_TRUE(Logged(lines, "web: PIN tries from 127.0.0.1 locked out for 1 s"));
    const web::WebRefusals refused = server_->TakeRefusals();
    EXPECT_EQ(refused.pin, static_cast<std::size_t>(web::kFreePinTries));
    EXPECT_EQ(refused.locked_out, 1U) << "the right PIN in the lock-out, counted, not logged";
}

TEST_F(WebPinServerTest, WrongPinsFromOneAddressNeverKeepTheRightOneFromAnotherOut) {
    if (!testing_support::LoopbackAliasesWork()) GTEST_SKIP() << "no 127.0.0.2 here";
    // The clock stands still, so the lock-out cannot run out between tries. The first answers are
    // 403 and later ones 429, hence the check for anything but 200.
    for (int i = 0; i < 3 * web::kFreePinTries; ++i) EXPECT_NE(Login("0000", 2).status, 200);
    EXPECT_EQ(Login("0000", 2).status, 429) << "the guesser waits";
    EXPECT_EQ(Login(kPin, 1).status, 200) << "the operator does not";
}

TEST_F(WebPinServerTest, ACookieGuessedAgainAndAgainIsLockedOut) {
    // A different value each time: the tries are counted for the address, not for one cookie.
    for (int i = 0; i < web::kFreeCookieTries; ++i) {
        EXPECT_EQ(StateStatus("Cookie: vaz_session=" + std::to_string(i) + "\r\n"), 401);
    }
    HttpAnswer locked =
        Ask(RawRequest("GET", "/api/state", port_, "Cookie: vaz_session=guess\r\n"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body, R"({"error":"too many tries","wait_s":1})");
    EXPECT_EQ(locked.headers["retry-after"], "1");
}

TEST_F(WebPinServerTest, ASessionLapsesTwelveHoursAfterItsLogin) {
    const std::string cookie = LoggedIn();
    EXPECT_EQ(StateStatus(cookie), 503);
    // Advanced by exactly the lifetime: at that very moment the session is already over.
    clock_.Advance(web::kSessionLifetime);
    EXPECT_EQ(StateStatus(cookie), 401);
}

TEST_F(WebPinServerTest, ANewPinEndsEverySessionAndClosesThePagesItLetIn) {
    const std::string cookie = LoggedIn();
    const std::string origin = "http://127.0.0.1:" + std::to_string(port_);
    // The client wants the bare cookie: 8 characters of "Cookie: " are skipped, and 10 fewer are
    // taken to leave out the closing "\r\n" too.
    testing_support::WebSocketClient page(port_, origin, cookie.substr(8, cookie.size() - 10));
    ASSERT_TRUE(page.opened());
    // The message sent on opening is read first; otherwise the Receive after SetPin could return
    // it and hide that the page was closed.
    ASSERT_TRUE(page.Receive().has_value());
    server_->SetPin(web::SamePin("9999"));
    EXPECT_FALSE(page.Receive().has_value()) << "the page was closed";
    EXPECT_EQ(StateStatus(cookie), 401);
    EXPECT_EQ(Login(kPin).status, 403);
    EXPECT_EQ(Login("9999").status, 200);
}

}  // namespace
