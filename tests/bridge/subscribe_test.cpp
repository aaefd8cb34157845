// Subscribers: a newcomer confirms by returning the token it was sent, a
// subscription lapses unless renewed, and whatever forged subscribes claim,
// the sends they cause are few and small.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bridge/osc_feedback.h"
#include "bridge_fixture.h"

namespace {

using bridge::OscMessage;
using namespace testing_support;

constexpr net::Endpoint kTablet{0x0A4D0002, 8000};
// A reply to a forged source is one short message: the address and its token.
constexpr std::size_t kShortMessageBytes = 40;

// Serves both as a first request and as a renewal; the bridge tells them apart by the sender, as
// the message has no arguments.
OscMessage Subscribe() {
    return {"/vaz/subscribe", {}};
}

OscMessage ConfirmWith(const std::string& token) {
    return {std::string(bridge::kConfirmAddress), {token}};
}

// Walks through the whole handshake: subscribe, token, confirm, every value once, and from then on
// only what changes.
TEST_F(BridgeTest, ANewcomerGetsOnlyATokenUntilItReturnsIt) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    Mark();
    Osc(Subscribe(), kTablet);
    const std::vector<OscMessage> asked = FeedbackTo(kTablet);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].address, bridge::kConfirmAddress);
    ASSERT_EQ(asked[0].arguments.size(), 1u);
    const auto* token = std::get_if<std::string>(&asked[0].arguments[0]);
    ASSERT_NE(token, nullptr);
    // "/vaz/confirm" takes 16 bytes with its padding and ",s" takes 4, which leaves 20 for the
    // token and its NUL.
    EXPECT_LE(system_.sent().back().bytes.size(), kShortMessageBytes);
    EXPECT_TRUE(bridge_.subscribers().empty());

    Mark();
    Osc(ConfirmWith(*token), kTablet);
    // Confirming brings the full set of values at once, and only to the newcomer: the configured
    // target, checked next, hears nothing of it.
    EXPECT_EQ(FeedbackTo(kTablet), bridge::FeedbackMessages(State(1, 2), true));
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());
    EXPECT_EQ(bridge_.subscribers(), std::vector<net::Endpoint>{kTablet});
    EXPECT_EQ(LogCount("osc 10.77.0.2:8000: confirmed: subscriber 1 of 16 for 60 s"), 1);

    Mark();
    bridge_.OnStateRead(kTaken, State(2, 2));
    // Only the first number of the state changed, so one message goes out to the subscriber and to
    // the configured target alike.
    EXPECT_EQ(FeedbackTo(kTablet), std::vector<OscMessage>{Int("/vaz/pgm", 2)});
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/pgm", 2)});
}

TEST_F(BridgeTest, ARenewalNeedsNoNewTokenAndEveryValueComesAtMostOnceASecond) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    // Confirming has just sent every value, so the one-second interval is already running when the
    // renewal arrives.
    SubscribeConfirmed(kTablet);
    Mark();
    Osc(Subscribe(), kTablet);
    EXPECT_TRUE(FeedbackTo(kTablet).empty()) << "no token, and every value at most once a second";
    // The renewal's values were put off, not dropped: once the interval is over, RunDue sends them
    // without another request.
    system_.AdvanceMs(bridge::kEveryValueIntervalMs);
    bridge_.RunDue();
    EXPECT_EQ(FeedbackTo(kTablet), bridge::FeedbackMessages(State(1, 2), true))
        << "every value again, a second later";
    EXPECT_EQ(bridge_.subscribers().size(), 1u) << "but not listed twice";

    Mark();
    Osc(Subscribe(), kFeedback);
    system_.AdvanceMs(bridge::kEveryValueIntervalMs);
    bridge_.RunDue();
    EXPECT_EQ(FeedbackTo(kFeedback), bridge::FeedbackMessages(State(1, 2), true))
        << "a feedback target asks for every value without a token";
}

TEST_F(BridgeTest, ASubscriptionLapsesUnlessRenewed) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    SubscribeConfirmed(kTablet);
    system_.AdvanceMs(50'000);
    bridge_.RunDue();
    Osc(Subscribe(), kTablet);
    // The renewal at 50 s moves the end from 60 s to 110 s. This step stops one millisecond short
    // of it, and the next reaches it exactly, which is when the subscriber goes.
    system_.AdvanceMs(bridge::kSubscriptionLapsesAfterMs - 1);
    bridge_.RunDue();
    EXPECT_EQ(bridge_.subscribers().size(), 1u) << "renewed 50 s in";
    system_.AdvanceMs(1);
    bridge_.RunDue();
    EXPECT_TRUE(bridge_.subscribers().empty());
    EXPECT_EQ(LogCount("subscriber 10.77.0.2:8000 dropped: not renewed for 60 s"), 1);

    Mark();
    bridge_.OnStateRead(kTaken, State(3, 2));
    EXPECT_TRUE(FeedbackTo(kTablet).empty());
    Osc(Subscribe(), kTablet);
    // The one message is a new token and not the values, as the list is still empty after it.
    EXPECT_EQ(FeedbackTo(kTablet).size(), 1u) << "a lapsed subscriber confirms again";
    EXPECT_TRUE(bridge_.subscribers().empty());
}

TEST_F(BridgeTest, OnlyTheTokenSentReturnedInTimeFromWhereItWentConfirms) {
    struct Case {
        const char* name;
        net::Endpoint returned_from;
        // Makes what is sent back out of the token that was received, so that a row can return it
        // whole, altered, shortened or not at all.
        std::function<std::string(const std::string&)> returned;
        std::uint32_t after_ms;
        bool confirms;
    };
    const auto same = [](const std::string& token) { return token; };
    const auto last_digit_changed = [](std::string token) {
        // Swaps the last digit for one that is sure to differ: a 0 becomes 1, and anything else
        // becomes 0.
        token.back() = token.back() == '0' ? '1' : '0';
        return token;
    };
    // A token holds for the window it was made in and the next one. The request comes as a window
    // starts, so one millisecond before two windows have passed is still in time, and two full
    // windows are too late. Asked for later in a window, a token would have less time left.
    const Case cases[] = {
        {"the token, from where it went", kTablet, same, 0, true},
        {"the token, at the end of the next window", kTablet, same,
         2 * bridge::kConfirmWithinMs - 1, true},
        {"the token, two windows on", kTablet, same, 2 * bridge::kConfirmWithinMs, false},
        {"another token", kTablet, last_digit_changed, 0, false},
        {"a token cut short", kTablet, [](const std::string& t) { return t.substr(1); }, 0, false},
        {"no token", kTablet, [](const std::string&) { return std::string(); }, 0, false},
        {"from another port", At(kTablet.ip, 8001), same, 0, false},
        {"from another address", At(0x0A4D0003, kTablet.port), same, 0, false},
    };
    for (const Case& c : cases) {
        // A new bridge and clock for each row, so that no subscriber, token or elapsed time
        // carries over.
        FreshBridge fresh;
        net::FakeSystem& system = fresh.system;
        bridge::Bridge& bridge = fresh.bridge;
        ASSERT_TRUE(bridge.Open());
        fresh.Osc(kTablet, Subscribe());
        const auto token = TokenSentTo(system, kTablet);
        ASSERT_TRUE(token.has_value()) << c.name;
        system.AdvanceMs(c.after_ms);
        fresh.Osc(c.returned_from, ConfirmWith(c.returned(*token)));
        EXPECT_EQ(bridge.subscribers().size(), c.confirms ? 1u : 0u) << c.name;
        // The same confirm again: an accepted token is still good in its window, but must not list
        // the endpoint twice, and a refused one must not get in at the second try.
        fresh.Osc(c.returned_from, ConfirmWith(c.returned(*token)));
        EXPECT_EQ(bridge.subscribers().size(), c.confirms ? 1u : 0u) << c.name << ": listed once";
    }
}

// Counts full sets of values sent to subscribers from the given index on. "/vaz/online" stands for
// a whole set, as it is in each set once; the callers keep the state unchanged, so no single
// change is mistaken for one. The configured targets are left out.
std::size_t EveryValueSends(const net::FakeSystem& system, std::size_t from) {
    std::size_t sends = 0;
    for (std::size_t i = from; i < system.sent().size(); ++i) {
        const auto& sent = system.sent()[i];
        if (sent.to == kFeedback || sent.to == kTally) continue;
        const auto decoded = bridge::DecodeOscMessage(sent.bytes);
        const auto* message = std::get_if<OscMessage>(&decoded);
        if (message != nullptr && message->address == "/vaz/online") ++sends;
    }
    return sends;
}

// Distinct endpoints on one address, to meet the limits that count by address.
std::vector<net::Endpoint> Ports(std::uint32_t ip, std::size_t count) {
    std::vector<net::Endpoint> from;
    for (std::size_t i = 0; i < count; ++i)
        from.push_back(At(ip, static_cast<std::uint16_t>(8000 + i)));
    return from;
}

std::vector<net::Endpoint> Hosts(std::size_t count) {
    std::vector<net::Endpoint> from;
    for (std::size_t i = 0; i < count; ++i) {
        from.push_back(At(static_cast<std::uint32_t>(0x0A4D0010 + i), 8000));
    }
    return from;
}

// A subscribe can claim any source: to a source that never confirms, the
// bridge sends its token once a window and nothing else, however many
// subscribes claim it, and only a few a second to one address.
TEST(BridgeSubscribe, AForgedSourceGetsOneShortMessage) {
    struct Case {
        const char* name;
        std::vector<net::Endpoint> from;  // one /vaz/subscribe each, at 0 s and again at 5 s
        // Both counts run from the start, so the second includes the first: 16 ports get 4 tokens
        // at 0 s and 4 more at 5 s, 8 in all.
        std::size_t tokens_at_once;
        std::size_t tokens_in_ten_seconds;
    };
    const Case cases[] = {
        {"one source", {At(0x0A4D0002, 8000)}, 1, 2},
        {"200 repeats of one source", std::vector<net::Endpoint>(200, At(0x0A4D0002, 8000)), 1, 2},
        {"16 ports of one host: 4 a second", Ports(0x0A4D0002, 16), 4, 8},
        {"17 hosts: a token each, nobody waits in a table", Hosts(17), 17, 34},
        {"sources no one may be sent to",
         {At(0xFFFFFFFF, 8000), At(0xEF010203, 8000), At(0x00000000, 8000), At(0x0A4D00FF, 8000),
          At(0x0A4D0000, 8000), At(0x0A4D0005, kOscPort), At(0x7F000001, kOscPort),
          At(0x0A4D0002, 0), At(0x0A4D0002, 7000), At(0x7F000001, 7000)},
         0,
         0},
    };
    for (const Case& c : cases) {
        FreshBridge fresh;
        net::FakeSystem& system = fresh.system;
        bridge::Bridge& bridge = fresh.bridge;
        system.local_addresses = kHost;
        ASSERT_TRUE(bridge.Open());
        bridge.OnStateRead(kTaken, State(1, 2));
        // Skips what opening and the first state read have sent, so that only replies to the
        // subscribes are counted.
        const std::size_t before = system.sent().size();
        // Counts and checks in one pass: each datagram to anyone but the configured targets must
        // be short and must be a token, so a value sent to an unconfirmed source fails here.
        const auto tokens = [&] {
            std::size_t count = 0;
            for (std::size_t i = before; i < system.sent().size(); ++i) {
                const auto& sent = system.sent()[i];
                if (sent.to == kFeedback || sent.to == kTally) continue;
                EXPECT_LE(sent.bytes.size(), kShortMessageBytes) << c.name;
                const auto decoded = bridge::DecodeOscMessage(sent.bytes);
                const auto* message = std::get_if<OscMessage>(&decoded);
                EXPECT_TRUE(message != nullptr && message->address == bridge::kConfirmAddress)
                    << c.name;
                ++count;
            }
            return count;
        };
        const auto subscribe_all = [&] {
            for (const net::Endpoint& from : c.from) {
                // All the requests are queued before the bridge reads the first, so it meets them
                // as one burst at one moment of the clock.
                system.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage(Subscribe()));
            }
            while (system.pending_datagram_count() != 0) bridge.OnOscReadable();
        };
        subscribe_all();
        EXPECT_EQ(tokens(), c.tokens_at_once) << c.name;
        for (int tick = 0; tick < 100; ++tick) {
            system.AdvanceMs(100);
            bridge.RunDue();
            // After the 50th step of 100 ms the clock is at 5 s; the repeat falls in a later
            // window, so a source can get its second token.
            if (tick == 49) subscribe_all();
        }
        EXPECT_EQ(tokens(), c.tokens_in_ten_seconds) << c.name;
        EXPECT_TRUE(bridge.subscribers().empty()) << c.name;
    }
}

// Those who confirm are held to the limits of the list: a few per address,
// no newcomer pushes anyone out, and every value goes out a few times a
// second in all, however often it is asked for.
TEST(BridgeSubscribe, ConfirmedSubscribersAreBounded) {
    struct Case {
        const char* name;
        std::vector<net::Endpoint> from;  // each subscribes and confirms, in turn
        std::size_t renewals;             // then each renews this often at once
        // Also the number of tokens expected, as a newcomer that could not be listed is not sent
        // one.
        std::size_t listed;               // the first ones that came
        std::size_t every_value_at_once;
        std::size_t every_value_in_ten_seconds;
    };
    // The sets of values are spread out over time. Four ports of one host get theirs one a second,
    // so 1 at once and 4 in the end; 16 hosts go four at a time, so 4 at once and 16 in the end.
    // The 200 renewals merge into a single set that is still owed, which makes 2 with the first.
    const Case cases[] = {
        {"one subscriber", {At(0x0A4D0002, 8000)}, 0, 1, 1, 1},
        {"200 renewals at once: every value once more, a second later",
         {At(0x0A4D0002, 8000)},
         200,
         1,
         1,
         2},
        {"16 ports of one host: 4 listed, one send a second to it", Ports(0x0A4D0002, 16), 0, 4, 1,
         4},
        {"17 hosts: the 17th refused, none dropped, 4 sends a second", Hosts(17), 0, 16, 4, 16},
    };
    for (const Case& c : cases) {
        FreshBridge fresh;
        net::FakeSystem& system = fresh.system;
        bridge::Bridge& bridge = fresh.bridge;
        system.local_addresses = kHost;
        ASSERT_TRUE(bridge.Open());
        bridge.OnStateRead(kTaken, State(1, 2));
        const std::size_t before = system.sent().size();
        std::size_t tokens = 0;
        for (const net::Endpoint& from : c.from) {
            fresh.Osc(from, Subscribe());
            const auto token = TokenSentTo(system, from);
            // Refused without a token, so there is nothing to return. The clock stands still
            // through this loop, so all who are listed come within the same moment.
            if (!token) continue;
            ++tokens;
            fresh.Osc(from, ConfirmWith(*token));
        }
        for (std::size_t i = 0; i < c.renewals; ++i) {
            for (const net::Endpoint& from : c.from) fresh.Osc(from, Subscribe());
        }
        EXPECT_EQ(tokens, c.listed) << c.name << ": no token when it could not be listed";
        EXPECT_EQ(EveryValueSends(system, before), c.every_value_at_once) << c.name;
        // Ten seconds is well short of the 60 s after which a subscription lapses, so nobody
        // leaves the list before it is compared.
        for (int tick = 0; tick < 100; ++tick) {
            system.AdvanceMs(100);
            bridge.RunDue();
        }
        EXPECT_EQ(EveryValueSends(system, before), c.every_value_in_ten_seconds) << c.name;
        // The list must hold the first to come, in their order: a latecomer neither replaces nor
        // moves anyone.
        EXPECT_EQ(bridge.subscribers(),
                  std::vector<net::Endpoint>(c.from.begin(), c.from.begin() + c.listed))
            << c.name;
    }
}

TEST_F(BridgeTest, NoSubscriberWithoutAnAddressOnTheSwitchersPortOrTheBridgesOwn) {
    for (const net::Endpoint from : {At(0x7F000001, kOscPort), At(0x0A4D0002, 0),
                                     At(0x0A4D0002, 7000), At(0x7F000001, 7000)}) {
        Osc(Subscribe(), from);
        // Needs no mark first: each endpoint is used once, so nothing at all may have been sent to
        // it.
        EXPECT_TRUE(FeedbackTo(from).empty()) << bridge::FormatEndpoint(from);
    }
    EXPECT_EQ(LogCount("osc 127.0.0.1:9000: ignored, sent from the bridge's own port"), 1);
    EXPECT_EQ(LogCount("osc 10.77.0.2:0: ignored /vaz/subscribe: no feedback to port 0"), 1);
    EXPECT_EQ(LogCount("osc 10.77.0.2:7000: ignored /vaz/subscribe: no feedback to the "
                       "switchers' port 7000"),
              1);
    EXPECT_EQ(LogCount("osc 127.0.0.1:7000: ignored /vaz/subscribe"), 1);
}

TEST_F(BridgeTest, ASubscriberWhoseSendsFailForTenSecondsIsDroppedAndItsPlaceFreed) {
    constexpr net::Endpoint kGone{0x0A4D0002, 8000};
    bridge_.OnStateRead(kTaken, State(1, 2));
    SubscribeConfirmed(kGone);
    ASSERT_EQ(bridge_.subscribers().size(), 1u);
    // Makes sends to everyone fail, but only the subscriber can be dropped for it; the configured
    // target is not in this list.
    system_.fail_send = true;
    for (std::uint8_t second = 0; second <= 10; ++second) {
        // The first number goes 2, 1, 2 and so on, starting from 1, so each second brings a change
        // to send. With an unchanged state there would be no sends to fail. The first fails at
        // second 0 and the one at second 10 completes the ten seconds.
        bridge_.OnStateRead(kTaken, State(static_cast<std::uint8_t>(2 - second % 2), 2));
        EXPECT_EQ(bridge_.subscribers().size(), second < 10 ? 1u : 0u) << second;
        system_.AdvanceMs(1000);
    }
    EXPECT_EQ(LogCount("subscriber 10.77.0.2:8000 dropped: sends to it failed for 10 s"), 1);
}

// The key is drawn for each bridge from the system's generator: a token
// one bridge made is nothing to another, and a bridge's tokens for two
// endpoints tell nothing of each other.
TEST(BridgeSubscribe, TokensComeFromAKeyOfEachBridgesOwn) {
    // Both bridges are new and are asked by the same endpoint at the same point of their clocks,
    // so a difference between their tokens comes from the key.
    FreshBridge first;
    FreshBridge second;
    ASSERT_TRUE(first.bridge.Open());
    ASSERT_TRUE(second.bridge.Open());
    first.Osc(kTablet, Subscribe());
    second.Osc(kTablet, Subscribe());
    first.Osc(At(kTablet.ip, kTablet.port + 1), Subscribe());
    const auto token = TokenSentTo(first.system, kTablet);
    const auto other_bridges = TokenSentTo(second.system, kTablet);
    const auto other_port = TokenSentTo(first.system, At(kTablet.ip, kTablet.port + 1));
    ASSERT_TRUE(token && other_bridges && other_port);
    EXPECT_EQ(token->size(), bridge::kTokenLength);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos) << *token;
    EXPECT_NE(*token, *other_bridges);
    EXPECT_NE(*token, *other_port);
    // The token is tried at the wrong bridge first and at its own afterwards; that its own still
    // takes it shows the refusal was not due to a bad token.
    second.Osc(kTablet, ConfirmWith(*token));
    EXPECT_TRUE(second.bridge.subscribers().empty()) << "another bridge's token";
    first.Osc(kTablet, ConfirmWith(*token));
    EXPECT_EQ(first.bridge.subscribers(), std::vector<net::Endpoint>{kTablet});
}

// Forged subscribes from 16 hosts every 250 ms for 40 s fill no table: every
// newcomer that answers from where it asked gets in, and each forged source
// hears one token a window at most.
TEST(BridgeSubscribe, AFloodOfForgedSubscribesKeepsNoNewcomerOut) {
    constexpr std::uint32_t kFloodMs = 40'000;
    constexpr std::uint32_t kFloodEveryMs = 250;
    // Picks the first round at or after each multiple of 2700 ms, for instance the one at 2750.
    // Fifteen newcomers stay below the list's 16 places, and 40 s is less than a subscription
    // lasts, so each of them must still be listed at the end.
    constexpr std::uint32_t kNewcomerEveryMs = 2'700;  // 15 of them, across the windows
    FreshBridge fresh;
    net::FakeSystem& system = fresh.system;
    system.local_addresses = kHost;
    ASSERT_TRUE(fresh.bridge.Open());
    fresh.bridge.OnStateRead(kTaken, State(1, 2));
    const std::vector<net::Endpoint> forged = Hosts(16);
    std::vector<net::Endpoint> newcomers;
    for (std::uint32_t ms = 0; ms < kFloodMs; ms += kFloodEveryMs) {
        // The forged requests go first in each round, so a newcomer always asks after they have
        // had their chance to use something up.
        for (const net::Endpoint& from : forged) fresh.Osc(from, Subscribe());
        if (ms % kNewcomerEveryMs < kFloodEveryMs) {
            const net::Endpoint newcomer =
                At(0x0A4D0040 + static_cast<std::uint32_t>(newcomers.size()), 9500);
            newcomers.push_back(newcomer);
            fresh.Osc(newcomer, Subscribe());
            const auto token = TokenSentTo(system, newcomer);
            ASSERT_TRUE(token.has_value()) << "newcomer " << newcomers.size() << " at " << ms;
            system.AdvanceMs(10);
            fresh.Osc(newcomer, ConfirmWith(*token));
        }
        // Takes off the 10 ms a newcomer's answer has used, so that each round lasts 250 ms and ms
        // keeps in step with the bridge's clock.
        system.AdvanceMs(kFloodEveryMs - (ms % kNewcomerEveryMs < kFloodEveryMs ? 10 : 0));
        fresh.bridge.RunDue();
    }
    EXPECT_EQ(fresh.bridge.subscribers(), newcomers);
    for (const net::Endpoint& from : forged) {
        std::size_t tokens = 0;
        for (const auto& sent : system.sent()) tokens += sent.to == from;
        // The number of windows in the flood, and so the most tokens one source may get, although
        // it asks 160 times.
        EXPECT_LE(tokens, kFloodMs / bridge::kConfirmWithinMs) << bridge::FormatEndpoint(from);
    }
}

}  // namespace
