// What one peer can make the web server hold, against the real server on
// loopback: every request's bytes and time are bounded, and the places for
// connections are shared so that one host never locks the others out.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "stopped_clock.h"
#include "web/web_server.h"
#include "web_client.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpConnection;
using testing_support::LoopbackAddress;
using testing_support::RawRequest;

// What a client sends of a request that never ends before it stops to
// read: many times what the server may hold, well below what the system's
// socket buffers take, so that only a server that stopped reading answers.
constexpr std::size_t kSentBound = 64 * 1024;
constexpr char kPin[] = "4711";

class WebLimitsTest : public testing::Test {
  protected:
    void Start(web::WebOptions options = {}) {
        options.bind_ip = 0x7F000001;
        server_ = std::make_unique<web::WebServer>(std::move(options));
        ASSERT_FALSE(server_->Start().has_value());
        port_ = server_->port();
    }
    std::string Head(const std::string& method, const std::string& target,
                     const std::string& extra) const {
        return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
               "\r\n" + extra + "\r\n";
    }
    // A connection from 127.0.0.<address> that has had an answer, so that
    // the server keeps it open.
    std::unique_ptr<HttpConnection> Answered(int address, const std::string& raw) {
        auto connection = std::make_unique<HttpConnection>(port_, LoopbackAddress(address));
        EXPECT_EQ(connection->Exchange(raw).status, 200) << "from " << LoopbackAddress(address);
        return connection;
    }
    std::string Tally() const { return RawRequest("GET", "/tally", port_); }
    std::string Login() const { return RawRequest("POST", "/api/login", port_, "", kPin); }

    testing_support::StoppedClock clock_;
    std::unique_ptr<web::WebServer> server_;
    std::uint16_t port_ = 0;
};

std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

TEST_F(WebLimitsTest, ARequestThatNeverEndsIsRefusedAsTooLargeWhileItIsStillSmall) {
    Start();
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    struct Case {
        const char* name;
        std::string head;
        std::string filler;  // sent again and again; none: the head alone
        int status;
    };
    const std::vector<Case> cases = {
        {"a chunk's extensions without end",
         Head("GET", "/tally", chunked) + "1;a=", std::string(4096, 'a'), 413},
        {"a chunk's size without end", Head("GET", "/tally", chunked), std::string(4096, '0'), 413},
        {"a body in chunks without end", Head("POST", "/api/cut", chunked),
         Repeated("1\r\nx\r\n", 4096), 413},
        {"a header without end", "GET /tally HTTP/1.1\r\nX-Filler: ", std::string(4096, 'a'), 431},
        {"a chunk's extensions past their bound",
         Head("GET", "/tally", chunked) + "1;" + std::string(web::kMaxChunkExtensionBytes, 'e') +
             "\r\nx\r\n0\r\n\r\n",
         "", 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer answer = testing_support::SendWithoutEnd(
            port_, c.head, c.filler, c.filler.empty() ? 0 : kSentBound);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, R"({"error":"too large"})");
    }
    EXPECT_EQ(server_->TakeRefusals().oversize, cases.size());
}

// The server's log lines hold what was received as it came, each part cut
// to its bound: making it safe to show is the bridge's, once.
TEST_F(WebLimitsTest, ALogLineHoldsEachReceivedPartOfARequestAsReceivedUpToItsBound) {
    Start();
    const std::string origin = "http://a\\b\tc\xe9" + std::string(100, 'd');
    const std::string target = "/tally?" + std::string(100, 't');
    const std::string host = "127.0.0.1:" + std::to_string(port_);
    EXPECT_EQ(HttpConnection(port_)
                  .Exchange("GET " + target + " HTTP/1.1\r\nHost: " + host +
                            "\r\nOrigin: " + origin + "\r\n\r\n")
                  .status,
              403);
    const std::vector<std::string> expected = {
        "web: refused GET " + target.substr(0, web::kLoggedPartBytes) + " from 127.0.0.1: Origin " +
        origin.substr(0, web::kLoggedPartBytes) + " is not this host " + host};
    EXPECT_EQ(server_->TakeLogLines(), expected);
}

TEST_F(WebLimitsTest, ARequestTrickledInIsCutOffAtItsDeadlineNotAtEachByte) {
    web::WebOptions options;
    options.request_deadline = std::chrono::milliseconds(300);
    Start(std::move(options));
    HttpConnection slow(port_);
    // A bound far past the deadline, for a server that renews it at each
    // byte: it would take every one of them.
    constexpr int kBytes = 2000;
    bool open = slow.Send("GET /tally HTTP/1.1\r\nX-Slow: ");
    int sent = 0;
    for (; open && sent < kBytes; ++sent) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        open = slow.Send("a");
    }
    EXPECT_FALSE(open) << "the connection was closed before the request ended";
    EXPECT_LT(sent, kBytes);
}

TEST_F(WebLimitsTest, AConnectionPastOneAddressesShareIsRefusedWhileAnotherGetsIn) {
    if (!testing_support::LoopbackAliasesWork()) GTEST_SKIP() << "no 127.0.0.2 here";
    Start();
    std::vector<std::unique_ptr<HttpConnection>> open;
    for (std::size_t i = 0; i < web::kMaxConnectionsPerAddress; ++i) {
        open.push_back(Answered(1, Tally()));
    }
    EXPECT_EQ(HttpConnection(port_, LoopbackAddress(1)).Exchange(Tally()).status, 0)
        << "closed with no answer";
    EXPECT_EQ(HttpConnection(port_, LoopbackAddress(2)).Exchange(Tally()).status, 200);
    for (const auto& connection : open) EXPECT_EQ(connection->Exchange(Tally()).status, 200);
    const web::WebRefusals refused = server_->TakeRefusals();
    EXPECT_EQ(refused.connections, 1U);
    EXPECT_EQ(refused.busiest_peer, "127.0.0.1");
    EXPECT_EQ(refused.busiest_count, web::kMaxConnectionsPerAddress);
    EXPECT_EQ(refused.open_count, web::kMaxConnectionsPerAddress);
}

// Each address holds its share; the places are all taken.
constexpr int kAddressesToFill =
    static_cast<int>(web::kMaxConnections / web::kMaxConnectionsPerAddress);

TEST_F(WebLimitsTest, WhenEveryPlaceIsTakenTheLongestIdleGivesWayToANewcomer) {
    if (!testing_support::LoopbackAliasesWork()) GTEST_SKIP() << "no 127.0.0.2 here";
    Start();
    std::vector<std::unique_ptr<HttpConnection>> open;
    for (int address = 1; address <= kAddressesToFill; ++address) {
        for (std::size_t i = 0; i < web::kMaxConnectionsPerAddress; ++i) {
            open.push_back(Answered(address, Tally()));
        }
    }
    // The first is asked again, so the second is now the longest idle.
    EXPECT_EQ(open[0]->Exchange(Tally()).status, 200);
    EXPECT_EQ(HttpConnection(port_, LoopbackAddress(kAddressesToFill + 1)).Exchange(Tally()).status,
              200)
        << "the tablet gets in";
    EXPECT_EQ(open[1]->Exchange(Tally()).status, 0) << "the longest idle was closed";
    EXPECT_EQ(open[0]->Exchange(Tally()).status, 200);
    EXPECT_EQ(open[2]->Exchange(Tally()).status, 200);
    EXPECT_EQ(server_->TakeRefusals().connections, 0U);
}

TEST_F(WebLimitsTest, AConnectionLoggedInByThePinKeepsItsPlace) {
    if (!testing_support::LoopbackAliasesWork()) GTEST_SKIP() << "no 127.0.0.2 here";
    web::WebOptions options;
    options.pin = web::SamePin(kPin);
    options.clock = clock_.Function();
    Start(std::move(options));
    std::vector<std::unique_ptr<HttpConnection>> open;
    for (int address = 1; address <= kAddressesToFill; ++address) {
        for (std::size_t i = 0; i < web::kMaxConnectionsPerAddress; ++i) {
            // One, the newest, never logs in.
            const bool last =
                address == kAddressesToFill && i + 1 == web::kMaxConnectionsPerAddress;
            open.push_back(Answered(address, last ? Tally() : Login()));
        }
    }
    const std::string newcomer = LoopbackAddress(kAddressesToFill + 1);
    HttpConnection first(port_, newcomer);
    EXPECT_EQ(first.Exchange(Tally()).status, 200) << "in the place of the one without the PIN";
    EXPECT_EQ(open.back()->Exchange(Tally()).status, 0);
    EXPECT_EQ(first.Exchange(Login()).status, 200);
    EXPECT_EQ(HttpConnection(port_, newcomer).Exchange(Tally()).status, 0)
        << "every place holds a PIN's session now";
    for (std::size_t i = 0; i + 1 < open.size(); ++i) {
        EXPECT_EQ(open[i]->Exchange(Tally()).status, 200) << i;
    }
    EXPECT_EQ(server_->TakeRefusals().connections, 1U);
}

}  // namespace
