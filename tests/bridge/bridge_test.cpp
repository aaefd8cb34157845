// The bridge on the fake network with a host that records what it is asked
// to do: OSC in, feedback and tally out, subscribers, follow reads and the
// bounds on what others can make it do.
#include "bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hex.h"
#include "link/command_catalogue.h"
#include "net/fake_system.h"
#include "osc_feedback.h"
#include "tsl_reader.h"

namespace {

using bridge::OscMessage;
using devlink::OperatorRequest;
constexpr devlink::StateRead kTaken = devlink::StateRead::kTaken;
constexpr devlink::StateRead kNoAnswer = devlink::StateRead::kNoAnswer;

constexpr std::uint16_t kOscPort = 9000;
constexpr net::Endpoint kDesk{0x0A4D0001, 53000};  // a show-control program
constexpr net::Endpoint kFeedback{0x7F000001, 9001};
constexpr net::Endpoint kTally{0x7F000001, 9100};

class RecordingHost : public bridge::BridgeHost {
  public:
    void SendRequest(const OperatorRequest& request) override { requests.push_back(request); }
    void ReadState() override { ++reads; }

    std::vector<OperatorRequest> requests;
    int reads = 0;
};

bridge::BridgeOptions Options() {
    bridge::BridgeOptions options;
    options.feedback = {kFeedback};
    options.tsl = {kTally};
    return options;
}

devlink::SwitcherAllData State(std::uint8_t program, std::uint8_t preview) {
    devlink::SwitcherAllData state;
    state.pgmCh = program;
    state.pvwCh = preview;
    state.TransType = devlink::kTransTypeMix;
    return state;
}

OscMessage Int(const char* address, std::int64_t value) {
    return {address, {value}};
}

class BridgeTest : public testing::Test {
  protected:
    BridgeTest()
        : bridge_(system_, host_, Options(),
                  [this](std::string_view line) { log_.emplace_back(line); }) {}

    void SetUp() override { ASSERT_TRUE(bridge_.Open()); }

    void Osc(const OscMessage& message, net::Endpoint from = kDesk) {
        system_.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage(message));
        bridge_.OnOscReadable();
    }

    // What was sent to the target from the OSC socket, decoded, since the mark.
    std::vector<OscMessage> FeedbackTo(net::Endpoint target) {
        std::vector<OscMessage> messages;
        for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
            const auto& sent = system_.sent()[i];
            if (sent.to != target) continue;
            EXPECT_EQ(sent.socket, bridge_.OscSocket());
            const auto decoded = bridge::DecodeOscMessage(sent.bytes);
            EXPECT_TRUE(std::holds_alternative<OscMessage>(decoded));
            if (const auto* message = std::get_if<OscMessage>(&decoded)) {
                messages.push_back(*message);
            }
        }
        return messages;
    }

    std::vector<testing_support::ReadTslPacket> TallyPackets() {
        std::vector<testing_support::ReadTslPacket> packets;
        for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
            if (system_.sent()[i].to != kTally) continue;
            const auto packet = testing_support::ReadTsl(system_.sent()[i].bytes);
            EXPECT_TRUE(packet.has_value());
            if (packet) packets.push_back(*packet);
        }
        return packets;
    }

    std::vector<std::string> TallyHex() {
        std::vector<std::string> packets;
        for (std::size_t i = mark_; i < system_.sent().size(); ++i) {
            if (system_.sent()[i].to == kTally) {
                packets.push_back(testing_support::ToHex(system_.sent()[i].bytes));
            }
        }
        return packets;
    }

    void Mark() { mark_ = system_.sent().size(); }

    int LogCount(const std::string& fragment) const {
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const auto& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    net::FakeSystem system_;
    RecordingHost host_;
    std::vector<std::string> log_;
    bridge::Bridge bridge_;
    std::size_t mark_ = 0;
};

TEST_F(BridgeTest, AnOscCommandIsHandedToTheHost) {
    Osc({"/vaz/pgm", {std::int64_t{3}}});
    Osc({"/vaz/wipe", {std::string("d")}});
    EXPECT_EQ(host_.requests, (std::vector<OperatorRequest>{{devlink::CMD_PGM, 3},
                                                            {devlink::CMD_TRANS_WIPE, 0x29}}));
    EXPECT_EQ(LogCount("osc 10.77.0.1:53000: /vaz/pgm 3: sending CMD_PGM 03"), 1);
}

TEST_F(BridgeTest, TheFirstReadAnnouncesEveryValueThenOnlyChangesFollow) {
    const devlink::SwitcherAllData first = State(1, 2);
    bridge_.OnStateRead(kTaken, first);
    EXPECT_EQ(FeedbackTo(kFeedback), bridge::FeedbackMessages(first, true));

    Mark();
    bridge_.OnStateRead(kTaken, first);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());

    devlink::SwitcherAllData second = first;
    second.pgmCh = 4;
    second.AudioVol1 = 70;
    bridge_.OnStateRead(kTaken, second);
    EXPECT_EQ(FeedbackTo(kFeedback),
              (std::vector<OscMessage>{Int("/vaz/pgm", 4),
                                       {"/vaz/volume", {std::int64_t{1}, std::int64_t{70}}}}));
}

TEST_F(BridgeTest, OurOwnCommandsChangeTheFeedbackAtOnce) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    Mark();
    bridge_.OnCommandSent({devlink::CMD_CUT, std::nullopt}, true);
    EXPECT_EQ(FeedbackTo(kFeedback),
              (std::vector<OscMessage>{Int("/vaz/pgm", 2), Int("/vaz/pvw", 1)}));

    Mark();
    bridge_.OnCommandSent({devlink::CMD_PGM, 4}, false);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty()) << "a request not sent changes nothing";
    EXPECT_EQ(LogCount("CMD_PGM 04 could not be sent"), 1);
}

TEST_F(BridgeTest, OnlineFollowsWhetherTheReadsAreAnswered) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    Mark();
    bridge_.OnStateRead(kNoAnswer, State(3, 3));
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 0)})
        << "an unanswered read changes nothing else";
    Mark();
    bridge_.OnStateRead(kNoAnswer, {});
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());
    bridge_.OnStateRead(kTaken, State(1, 2));
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 1)});
    EXPECT_EQ(LogCount("the switcher does not answer"), 1);
    EXPECT_EQ(LogCount("the switcher answers"), 2);
}

TEST_F(BridgeTest, BeforeAnyAnswerOnlyOnlineIsAnnounced) {
    bridge_.OnStateRead(kNoAnswer, {});
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 0)});
    Mark();
    bridge_.OnCommandSent({devlink::CMD_PGM, 4}, true);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty()) << "nothing is known to change";
}

TEST_F(BridgeTest, ASubscriberGetsEveryValueThenEachChange) {
    constexpr net::Endpoint kTablet{0x0A4D0002, 8000};
    bridge_.OnStateRead(kTaken, State(1, 2));
    Mark();
    Osc({"/vaz/subscribe", {}}, kTablet);
    EXPECT_EQ(FeedbackTo(kTablet), bridge::FeedbackMessages(State(1, 2), true));
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());

    Mark();
    Osc({"/vaz/subscribe", {}}, kTablet);
    EXPECT_TRUE(FeedbackTo(kTablet).empty()) << "every value at most once a second";
    system_.AdvanceMs(bridge::kEveryValueIntervalMs);
    bridge_.Tick();
    EXPECT_EQ(FeedbackTo(kTablet).size(), 11u) << "every value again, a second later";
    EXPECT_EQ(bridge_.subscribers().size(), 1u) << "but not listed twice";

    Mark();
    bridge_.OnStateRead(kTaken, State(2, 2));
    EXPECT_EQ(FeedbackTo(kTablet), std::vector<OscMessage>{Int("/vaz/pgm", 2)});
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/pgm", 2)});
}

TEST_F(BridgeTest, NoSubscriberWithoutAnAddressOrOnTheBridgesOwnPort) {
    for (const net::Endpoint from :
         {net::Endpoint{0x7F000001, kOscPort}, net::Endpoint{0x0A4D0002, 0}}) {
        Osc({"/vaz/subscribe", {}}, from);
    }
    EXPECT_TRUE(bridge_.subscribers().empty());
    EXPECT_EQ(LogCount("osc 127.0.0.1:9000: ignored, sent from the bridge's own port"), 1);
    EXPECT_EQ(LogCount("osc 10.77.0.2:0: ignored /vaz/subscribe: no feedback to port 0"), 1);
    EXPECT_TRUE(FeedbackTo({0x7F000001, kOscPort}).empty());
}

TEST_F(BridgeTest, TallyOnEveryChangeAndOnceASecondOneDisplayAPacket) {
    bridge_.OnStateRead(kTaken, State(3, 9));
    // Input 3 red, BAR green, the rest off: five packets, one display each,
    // as receivers that read only a packet's first display need them.
    std::vector<std::string> refresh;
    for (const char* hex :
         {"0B 00 00 00 00 00 01 00 C0 00 01 00 31", "0B 00 00 00 00 00 02 00 C0 00 01 00 32",
          "0B 00 00 00 00 00 03 00 D5 00 01 00 33", "0B 00 00 00 00 00 04 00 C0 00 01 00 34",
          "0D 00 00 00 00 00 05 00 EA 00 03 00 42 41 52"}) {
        refresh.push_back(testing_support::ToHex(testing_support::FromHex(hex)));
    }
    EXPECT_EQ(TallyHex(), refresh);
    for (const auto& packet : TallyPackets()) EXPECT_EQ(packet.displays.size(), 1u);

    Mark();
    bridge_.OnStateRead(kTaken, State(3, 9));
    system_.AdvanceMs(999);
    bridge_.Tick();
    EXPECT_TRUE(TallyPackets().empty());
    system_.AdvanceMs(1);
    bridge_.Tick();
    EXPECT_EQ(TallyHex(), refresh);

    Mark();
    bridge_.OnCommandSent({devlink::CMD_PVW, 1}, true);
    const auto packets = TallyPackets();
    ASSERT_EQ(packets.size(), 5u);
    EXPECT_EQ(packets[0].displays[0].right, 2);
    EXPECT_EQ(packets[4].displays[0].right, 0);
}

TEST_F(BridgeTest, FollowReadsOneAtATimeAtTheirInterval) {
    bridge_.Tick();
    EXPECT_EQ(host_.reads, 1) << "the first read at once";
    system_.AdvanceMs(600);
    bridge_.Tick();
    Osc({"/vaz/sync", {}});
    EXPECT_EQ(host_.reads, 1) << "not while one is asked for";
    bridge_.OnStateRead(kTaken, State(1, 2));
    system_.AdvanceMs(600);
    Osc({"/vaz/sync", {}});
    EXPECT_EQ(host_.reads, 2);
    bridge_.OnStateRead(kTaken, State(1, 2));
    system_.AdvanceMs(bridge::kDefaultFollowMs - 1);
    bridge_.Tick();
    EXPECT_EQ(host_.reads, 2);
    EXPECT_EQ(bridge_.MsUntilDue(), 1u) << "the tally went out in that tick";
    system_.AdvanceMs(1);
    bridge_.Tick();
    EXPECT_EQ(host_.reads, 3);
}

TEST_F(BridgeTest, AnAbandonedReadTeachesNothingAndTheNextOneIsAsked) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    bridge_.Tick();
    EXPECT_EQ(host_.reads, 1);
    Mark();
    bridge_.OnStateRead(devlink::StateRead::kAbandoned, State(4, 4));
    bridge_.OnStateRead(devlink::StateRead::kNoLink, State(4, 4));
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());
    EXPECT_TRUE(TallyPackets().empty());
    system_.AdvanceMs(bridge::kDefaultFollowMs);
    bridge_.Tick();
    EXPECT_EQ(host_.reads, 2);
}

TEST_F(BridgeTest, BadMessagesAreLoggedSafelyAndAFloodOfThemCapped) {
    Osc({"/vaz/pgm\x1b[2J", {std::int64_t{1}}});
    EXPECT_EQ(LogCount("ignored /vaz/pgm\\x1b[2J 1: no such address"), 1);
    for (int i = 0; i < 100; ++i) {
        system_.DeliverTo(0, kDesk, kOscPort, {0x2F, 0x78});
    }
    for (int i = 0; i < 10; ++i) bridge_.OnOscReadable();
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_EQ(log_.size(), bridge::kReceivedLinesPerSecond + 1);  // the opening line
    system_.AdvanceMs(1000);
    bridge_.Tick();
    EXPECT_EQ(LogCount("81 more lines about received datagrams not shown"), 1);
}

TEST_F(BridgeTest, OneCallTakesABoundedNumberOfDatagrams) {
    for (std::size_t i = 0; i < 2 * bridge::kMaxDatagramsPerPoll + 3; ++i) {
        system_.DeliverTo(0, kDesk, kOscPort, bridge::EncodeOscMessage({"/vaz/cut", {}}));
    }
    bridge_.OnOscReadable();
    EXPECT_EQ(host_.requests.size(), bridge::kMaxDatagramsPerPoll);
    bridge_.OnOscReadable();
    bridge_.OnOscReadable();
    EXPECT_EQ(host_.requests.size(), 2 * bridge::kMaxDatagramsPerPoll + 3);
    // A flood of good commands must not flood the log either.
    EXPECT_EQ(LogCount("/vaz/cut: sending CMD_CUT"), bridge::kReceivedLinesPerSecond);
    system_.AdvanceMs(1000);
    bridge_.Tick();
    const std::size_t held = 2 * bridge::kMaxDatagramsPerPoll + 3 - bridge::kReceivedLinesPerSecond;
    EXPECT_EQ(LogCount(std::to_string(held) + " more lines about received datagrams not shown"), 1);
}

TEST_F(BridgeTest, AnOversizedDatagramIsDropped) {
    std::vector<std::uint8_t> large =
        bridge::EncodeOscMessage({"/vaz/transition", {std::string(bridge::kMaxOscDatagram, 'x')}});
    system_.DeliverTo(0, kDesk, kOscPort, large);
    bridge_.OnOscReadable();
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_EQ(LogCount("dropped, larger than 1024 bytes"), 1);
}

// This host in the subscribe and target cases: 10.77.0.5 on 10.77.0.0/24.
const std::vector<net::InterfaceAddress> kHost = {{0x7F000001, 0xFF000000},
                                                  {0x0A4D0005, 0xFFFFFF00}};

net::Endpoint At(std::uint32_t ip, std::uint16_t port) {
    return {ip, port};
}

// A subscribe is a request to send a dozen datagrams to whatever source it
// claims: forged repeats, a full list, many ports of one host and sources
// no one can be sent to.
TEST(BridgeSubscribe, ForgedOrNotTheWorkIsBounded) {
    struct Case {
        const char* name;
        std::vector<net::Endpoint> from;  // one /vaz/subscribe each, at the same instant
        std::size_t listed;               // the first ones that came
        std::size_t every_value_at_once;  // sends of every value to subscribers
        std::size_t every_value_in_ten_seconds;
    };
    const auto repeated = [](net::Endpoint from, std::size_t times) {
        return std::vector<net::Endpoint>(times, from);
    };
    const auto ports = [](std::uint32_t ip, std::size_t count) {
        std::vector<net::Endpoint> from;
        for (std::size_t i = 0; i < count; ++i) {
            from.push_back(At(ip, static_cast<std::uint16_t>(8000 + i)));
        }
        return from;
    };
    const auto hosts = [](std::size_t count) {
        std::vector<net::Endpoint> from;
        for (std::size_t i = 0; i < count; ++i) {
            from.push_back(At(static_cast<std::uint32_t>(0x0A4D0010 + i), 8000));
        }
        return from;
    };
    const Case cases[] = {
        {"one subscriber", {At(0x0A4D0002, 8000)}, 1, 1, 1},
        {"200 forged repeats of one source: one more send a second later",
         repeated(At(0x0A4D0002, 8000), 200), 1, 1, 2},
        {"16 ports of one host: 4 listed, one send a second to it", ports(0x0A4D0002, 16), 4, 1, 4},
        {"17 hosts: the 17th refused, none dropped, 4 sends a second", hosts(17), 16, 4, 16},
        {"sources no one may be sent to",
         {At(0xFFFFFFFF, 8000), At(0xEF010203, 8000), At(0x00000000, 8000), At(0x0A4D00FF, 8000),
          At(0x0A4D0000, 8000), At(0x0A4D0005, kOscPort), At(0x7F000001, kOscPort),
          At(0x0A4D0002, 0)},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        net::FakeSystem system;
        system.local_addresses = kHost;
        RecordingHost host;
        bridge::Bridge bridge(system, host, Options(), [](std::string_view) {});
        ASSERT_TRUE(bridge.Open());
        bridge.OnStateRead(kTaken, State(1, 2));
        const std::size_t before = system.sent().size();
        const auto every_value_sends = [&] {
            std::size_t sends = 0;
            for (std::size_t i = before; i < system.sent().size(); ++i) {
                const auto& sent = system.sent()[i];
                if (sent.to == kFeedback || sent.to == kTally) continue;
                const auto decoded = bridge::DecodeOscMessage(sent.bytes);
                const auto* message = std::get_if<OscMessage>(&decoded);
                if (message != nullptr && message->address == "/vaz/online") ++sends;
            }
            return sends;
        };
        for (const net::Endpoint& from : c.from) {
            system.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage({"/vaz/subscribe", {}}));
        }
        while (system.pending_datagram_count() != 0) bridge.OnOscReadable();
        EXPECT_EQ(every_value_sends(), c.every_value_at_once) << c.name;

        for (int tick = 0; tick < 100; ++tick) {
            system.AdvanceMs(100);
            bridge.Tick();
        }
        EXPECT_EQ(every_value_sends(), c.every_value_in_ten_seconds) << c.name;
        std::vector<net::Endpoint> first;
        for (const net::Endpoint& from : c.from) {
            if (first.size() < c.listed &&
                std::find(first.begin(), first.end(), from) == first.end()) {
                first.push_back(from);
            }
        }
        EXPECT_EQ(
            std::vector<net::Endpoint>(bridge.subscribers().begin(), bridge.subscribers().end()),
            first)
            << c.name;
    }
}

TEST_F(BridgeTest, ASubscriberWhoseSendsFailForTenSecondsIsDroppedAndItsPlaceFreed) {
    constexpr net::Endpoint kGone{0x0A4D0002, 8000};
    bridge_.OnStateRead(kTaken, State(1, 2));
    Osc({"/vaz/subscribe", {}}, kGone);
    ASSERT_EQ(bridge_.subscribers().size(), 1u);
    system_.fail_send = true;
    for (std::uint8_t second = 0; second <= 10; ++second) {
        bridge_.OnStateRead(kTaken, State(static_cast<std::uint8_t>(2 - second % 2), 2));
        EXPECT_EQ(bridge_.subscribers().size(), second < 10 ? 1u : 0u) << second;
        system_.AdvanceMs(1000);
    }
    EXPECT_EQ(LogCount("subscriber 10.77.0.2:8000 dropped: sends to it failed for 10 s"), 1);
}

TEST(BridgeOwnPort, DatagramsFromTheBridgesOwnPortAreIgnored) {
    net::FakeSystem system;
    system.local_addresses = kHost;
    RecordingHost host;
    bridge::Bridge bridge(system, host, Options(), [](std::string_view) {});
    ASSERT_TRUE(bridge.Open());
    for (const net::Endpoint from :
         {At(0x0A4D0005, kOscPort), At(0x7F000001, kOscPort), At(0x0A4D0005, 8999)}) {
        system.DeliverTo(0, from, kOscPort, bridge::EncodeOscMessage({"/vaz/cut", {}}));
    }
    while (system.pending_datagram_count() != 0) bridge.OnOscReadable();
    EXPECT_EQ(host.requests.size(), 1u) << "only the one from another port of this host";
}

TEST(BridgeOpen, RefusesTargetsNoOneMaySendTo) {
    struct Case {
        std::vector<net::Endpoint> feedback;
        std::vector<net::Endpoint> tsl;
        const char* refused;  // nullptr: opens
    };
    const Case cases[] = {
        {{At(0x0A4D0005, 9001)}, {At(0x0A4D0005, 8900)}, nullptr},
        {{At(0x0A4D0005, kOscPort)},
         {},
         "cannot start: feedback to 10.77.0.5:9000: this host's own OSC port: it would come back "
         "in as commands"},
        {{},
         {At(0x0A4D00FF, 8900)},
         "cannot start: TSL tally to 10.77.0.255:8900: a broadcast address"},
        {{At(0xE0000101, 9001)},
         {},
         "cannot start: feedback to 224.0.1.1:9001: a multicast address"},
    };
    for (const Case& c : cases) {
        net::FakeSystem system;
        system.local_addresses = kHost;
        RecordingHost host;
        bridge::BridgeOptions options;
        options.feedback = c.feedback;
        options.tsl = c.tsl;
        std::vector<std::string> log;
        bridge::Bridge bridge(system, host, options,
                              [&log](std::string_view line) { log.emplace_back(line); });
        EXPECT_EQ(bridge.Open(), c.refused == nullptr) << (c.refused ? c.refused : "opens");
        if (c.refused != nullptr) {
            EXPECT_EQ(system.open_socket_count(), 0u);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front(), c.refused);
        }
    }
}

TEST(BridgeOpen, FailsWhenThePortCannotBeHad) {
    net::FakeSystem system;
    system.fail_bind = true;
    RecordingHost host;
    std::vector<std::string> log;
    bridge::Bridge bridge(system, host, Options(),
                          [&log](std::string_view line) { log.emplace_back(line); });
    EXPECT_FALSE(bridge.Open());
    EXPECT_EQ(bridge.OscSocket(), net::kNoSocket);
    EXPECT_EQ(system.open_socket_count(), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cannot listen for OSC on UDP port 9000 (does another program hold it?)");
}

}  // namespace
