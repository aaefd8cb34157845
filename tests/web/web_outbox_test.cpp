// What the server keeps waiting for one page: a burst of answers and state
// pushes, as the session's thread hands them over in one turn, reaches a
// page that reads; only the newest state is worth sending, so the states
// that wait give way to it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "offered_commands.h"
#include "web/web_server.h"
#include "web_client.h"

namespace {

using testing_support::WebSocketClient;

constexpr int kTaps = web::kWebSocketMessagesPerSecond;
constexpr int kStates = 40;

std::string PageState(int n) {
    return R"({"type":"state","online":true,"state":{"n":)" + std::to_string(n) + "}}";
}

// On loopback, offering the commands the bridge offers.
web::WebOptions LoopbackOptions() {
    web::WebOptions options;
    options.bind_ip = 0x7F000001;
    options.offers_command = testing_support::OperatorCommandOrSync;
    return options;
}

struct PageSaw {
    bool opened = false;
    int answers = 0;
    std::vector<std::string> states;
};

TEST(WebOutbox, ABurstOfAnswersAndStatesReachesAPageThatReads) {
    web::WebServer server(LoopbackOptions());
    ASSERT_FALSE(server.Start().has_value());
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());

    auto page = std::async(std::launch::async, [&server, origin] {
        PageSaw saw;
        WebSocketClient client(server.port(), origin);
        saw.opened = client.opened() && client.Receive().has_value();
        if (!saw.opened) return saw;
        for (int i = 0; i < kTaps; ++i) client.Send("pvw/2");
        while (saw.states.empty() || saw.states.back() != PageState(kStates - 1)) {
            const std::optional<std::string> message = client.Receive();
            if (!message) break;
            if (message->starts_with(R"({"type":"answer")")) ++saw.answers;
            if (message->starts_with(R"({"type":"state")")) saw.states.push_back(*message);
        }
        return saw;
    });

    // Every tap waits before any is answered, so that all the answers and
    // states go out in one turn of the server's thread.
    std::vector<web::WebCall> calls;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls.size() < static_cast<std::size_t>(kTaps) &&
           std::chrono::steady_clock::now() < give_up) {
        for (web::WebCall& call : server.TakeCalls()) calls.push_back(std::move(call));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Answered and published even when taps are missing, so that the page
    // stops reading and a failure ends here rather than at the test's timeout.
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(kTaps));
    for (const web::WebCall& call : calls) {
        server.Answer(call.id, web::WebAnswer{202, R"({"request":"PVW 2"})"});
    }
    for (int n = 0; n < kStates; ++n) server.PublishState("{}", PageState(n));

    // How many of the states the page sees depends on how fast it reads:
    // the server's thread may send each before the next comes.
    const PageSaw saw = page.get();
    ASSERT_TRUE(saw.opened);
    EXPECT_EQ(saw.answers, kTaps) << "every tap answered, the page left open";
    ASSERT_FALSE(saw.states.empty());
    EXPECT_EQ(saw.states.back(), PageState(kStates - 1));
    EXPECT_EQ(server.TakeRefusals().flooded, 0U);
}

TEST(WebOutbox, StatesThatWaitGiveWayToTheNewest) {
    web::WebServer server(LoopbackOptions());
    ASSERT_FALSE(server.Start().has_value());
    WebSocketClient client(server.port(), "http://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(client.opened());
    ASSERT_TRUE(client.Receive().has_value()) << "the state on opening";

    // The server's thread held while the states come: none can go out
    // before the last has come, save the first, which may start on its way.
    std::promise<void> release;
    std::promise<void> held;
    server.RunOnIoThread([&held, wait = release.get_future().share()] {
        held.set_value();
        wait.wait();
    });
    held.get_future().wait();
    for (int n = 0; n < kStates; ++n) server.PublishState("{}", PageState(n));
    release.set_value();

    std::vector<std::string> states;
    while (states.empty() || states.back() != PageState(kStates - 1)) {
        const std::optional<std::string> message = client.Receive();
        if (!message) break;
        states.push_back(*message);
    }
    const std::vector<std::string> newest = {PageState(kStates - 1)};
    const std::vector<std::string> first_and_newest = {PageState(0), PageState(kStates - 1)};
    EXPECT_TRUE(states == newest || states == first_and_newest) << states.size() << " states";
}

}  // namespace
