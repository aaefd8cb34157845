// The bridge on the fake network with a host that records what it is asked
// to do: OSC in, feedback and tally out, follow reads and the bounds on what
// others can make it do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/osc_feedback.h"
#include "bridge_fixture.h"
#include "hex.h"
#include "link/command_catalogue.h"

namespace {

using bridge::OscMessage;
using devlink::OperatorRequest;
using namespace testing_support;

// Numbers and names both end up as a request with one value: the 3 is passed on as it is, and the
// text "d" becomes 0x29 for the wipe. The log line gives the sender, the message as received and
// what was made of it.
TEST_F(BridgeTest, AnOscCommandIsHandedToTheHost) {
    Osc({"/vaz/pgm", {std::int64_t{3}}});
    Osc({"/vaz/wipe", {std::string("d")}});
    EXPECT_EQ(host_.requests, (std::vector<OperatorRequest>{{devlink::CMD_PGM, 3},
                                                            {devlink::CMD_TRANS_WIPE, 0x29}}));
    EXPECT_EQ(LogCount("osc 10.77.0.1:53000: /vaz/pgm 3: sending PGM 3"), 1);
}

TEST_F(BridgeTest, TheFirstReadAnnouncesEveryValueThenOnlyChangesFollow) {
    const devlink::SwitcherAllData first = State(1, 2);
    bridge_.OnStateRead(kTaken, first);
    EXPECT_EQ(FeedbackTo(kFeedback), bridge::FeedbackMessages(first, true));

    // From here on only what is sent after the mark is looked at, so the announcement above does
    // not count.
    Mark();
    bridge_.OnStateRead(kTaken, first);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());

    // Two fields differ from the read before, and exactly those two are sent. The volume message
    // carries the number of the volume and then its level, here 1 and 70.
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
    // A CUT swaps program and preview. With 1 and 2 known from the read, the bridge works out 2
    // and 1 by itself and sends them without waiting for another read.
    bridge_.OnCommandSent({devlink::CMD_CUT, std::nullopt}, true);
    EXPECT_EQ(FeedbackTo(kFeedback),
              (std::vector<OscMessage>{Int("/vaz/pgm", 2), Int("/vaz/pvw", 1)}));

    Mark();
    // The false says that the request did not go out. The known state must stay as it was, or the
    // feedback would show a take that never happened.
    bridge_.OnCommandSent({devlink::CMD_PGM, 4}, false);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty()) << "a request not sent changes nothing";
    EXPECT_EQ(LogCount("PGM 4 could not be sent"), 1);
}

TEST_F(BridgeTest, OnlineFollowsWhetherTheReadsAreAnswered) {
    bridge_.OnStateRead(kTaken, State(1, 2));
    Mark();
    // The state passed with an unanswered read differs from the known one on purpose: it must be
    // ignored, and only the online value may change.
    bridge_.OnStateRead(kNoAnswer, State(3, 3));
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 0)})
        << "an unanswered read changes nothing else";
    Mark();
    // A second unanswered read is no news, so neither feedback nor a log line follows. When the
    // answers return with the same state, the single message is online going back to 1.
    bridge_.OnStateRead(kNoAnswer, {});
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());
    bridge_.OnStateRead(kTaken, State(1, 2));
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 1)});
    EXPECT_EQ(LogCount("the switcher does not answer"), 1);
    // One line is for the first answer of all and one for the return after the silence.
    EXPECT_EQ(LogCount("the switcher answers"), 2);
}

TEST_F(BridgeTest, BeforeAnyAnswerOnlyOnlineIsAnnounced) {
    bridge_.OnStateRead(kNoAnswer, {});
    EXPECT_EQ(FeedbackTo(kFeedback), std::vector<OscMessage>{Int("/vaz/online", 0)});
    Mark();
    // The change a command makes is worked out from the last known state. Without one there is
    // nothing to apply PGM 4 to, so no value is made up.
    bridge_.OnCommandSent({devlink::CMD_PGM, 4}, true);
    EXPECT_TRUE(FeedbackTo(kFeedback).empty()) << "nothing is known to change";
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
        // Going through bytes and back gives the expected text the same spelling as TallyHex,
        // whatever the spacing of the literals.
        refresh.push_back(testing_support::ToHex(testing_support::FromHex(hex)));
    }
    EXPECT_EQ(TallyHex(), refresh);
    for (const auto& packet : TallyPackets()) EXPECT_EQ(packet.displays.size(), 1u);

    Mark();
    // An identical read sends no tally of its own. The packets come again when the clock reaches
    // 1000 ms, and 999 ms is still too early.
    bridge_.OnStateRead(kTaken, State(3, 9));
    system_.AdvanceMs(999);
    bridge_.RunDue();
    EXPECT_TRUE(TallyPackets().empty());
    system_.AdvanceMs(1);
    bridge_.RunDue();
    EXPECT_EQ(TallyHex(), refresh);

    Mark();
    // One changed display sends all five again. The preview lamps move as soon as the command is
    // sent: input 1 turns green and BAR goes dark without a read in between.
    bridge_.OnCommandSent({devlink::CMD_PVW, 1}, true);
    const auto packets = TallyPackets();
    ASSERT_EQ(packets.size(), 5u);
    EXPECT_EQ(packets[0].displays[0].right, 2);
    EXPECT_EQ(packets[4].displays[0].right, 0);
}

// Following's reads at their interval are the session's; the bridge asks
// for the first at once and for those /vaz/sync wants, one at a time.
TEST_F(BridgeTest, TheFirstReadAtOnceAndSyncReadsOneAtATime) {
    bridge_.RunDue();
    EXPECT_EQ(host_.reads, 1) << "the first read at once";
    system_.AdvanceMs(600);
    bridge_.RunDue();
    // One read is still unanswered, so the sync must not add another; otherwise a sender could
    // pile up reads by repeating /vaz/sync.
    Osc({"/vaz/sync", {}});
    EXPECT_EQ(host_.reads, 1) << "not while one is asked for";
    // The result of the read is what frees the bridge to ask again, which the next sync does at
    // once.
    Read(kTaken, State(1, 2));
    system_.AdvanceMs(600);
    Osc({"/vaz/sync", {}});
    EXPECT_EQ(host_.reads, 2);
    Read(kTaken, State(1, 2));
    // Three follow intervals pass without the bridge asking. A timer of its own here would double
    // the session's reads.
    system_.AdvanceMs(bridge::kDefaultFollowMs * 3);
    bridge_.RunDue();
    EXPECT_EQ(host_.reads, 2) << "following is the session's";
}

TEST_F(BridgeTest, AnAbandonedReadTeachesNothingAndTheNextOneIsAsked) {
    Read(kTaken, State(1, 2));
    bridge_.RunDue();
    EXPECT_EQ(host_.reads, 1);
    Mark();
    // Neither result says anything about the switcher, so the states passed along are ignored and
    // online is not set to 0 either.
    Read(devlink::StateRead::kAbandoned, State(4, 4));
    Read(devlink::StateRead::kNoLink, State(4, 4));
    EXPECT_TRUE(FeedbackTo(kFeedback).empty());
    EXPECT_TRUE(TallyPackets().empty());
    Osc({"/vaz/sync", {}});
    // The abandoned read no longer counts as pending. If it did, no later read would ever be asked
    // for.
    EXPECT_EQ(host_.reads, 2);
}

TEST_F(BridgeTest, BadMessagesAreLoggedSafelyAndAFloodOfThemCapped) {
    const std::size_t opening = log_.size();
    // The escape byte must reach the log as visible text; written raw, it would let a sender clear
    // the terminal that shows the log.
    Osc({"/vaz/pgm\x1b[2J", {std::int64_t{1}}});
    EXPECT_EQ(LogCount("ignored /vaz/pgm\\x1b[2J 1: no such address"), 1);
    // Two bytes cannot be an OSC message, whose size is a multiple of four, so each of these
    // datagrams is worth a log line.
    for (int i = 0; i < 100; ++i) {
        system_.DeliverTo(0, kDesk, kOscPort, {0x2F, 0x78});
    }
    // One call takes only a limited number of datagrams, so it needs several to empty the socket.
    for (int i = 0; i < 10; ++i) bridge_.OnOscReadable();
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_EQ(log_.size(), opening + bridge::kReceivedLinesPerSecond);
    system_.AdvanceMs(1000);
    bridge_.RunDue();
    // The message above and the 100 datagrams make 101 lines. With 20 allowed in a second, 81 are
    // held back, and they are reported as one number once the second is over.
    EXPECT_EQ(LogCount("81 more lines about received datagrams not shown"), 1);
}

TEST_F(BridgeTest, OneCallTakesABoundedNumberOfDatagrams) {
    // Two full calls and three datagrams more: the first call takes a full share, the second
    // another and the third the remaining three. Nothing is lost; the rest simply waits in the
    // socket.
    for (std::size_t i = 0; i < 2 * bridge::kMaxDatagramsPerPoll + 3; ++i) {
        system_.DeliverTo(0, kDesk, kOscPort, bridge::EncodeOscMessage({"/vaz/cut", {}}));
    }
    bridge_.OnOscReadable();
    EXPECT_EQ(host_.requests.size(), bridge::kMaxDatagramsPerPoll);
    bridge_.OnOscReadable();
    bridge_.OnOscReadable();
    EXPECT_EQ(host_.requests.size(), 2 * bridge::kMaxDatagramsPerPoll + 3);
    // A flood of good commands must not flood the log either.
    EXPECT_EQ(LogCount("/vaz/cut: sending CUT"), bridge::kReceivedLinesPerSecond);
    system_.AdvanceMs(1000);
    bridge_.RunDue();
    // The limit applies to the log alone. Every command was still handed to the host, and the
    // lines not shown are accounted for in the count.
    const std::size_t held = 2 * bridge::kMaxDatagramsPerPoll + 3 - bridge::kReceivedLinesPerSecond;
    EXPECT_EQ(LogCount(std::to_string(held) + " more lines about received datagrams not shown"), 1);
}

TEST_F(BridgeTest, AnOversizedDatagramIsDropped) {
    // The text alone is as long as the largest datagram allowed, so with the address and type tags
    // the whole is certain to exceed it.
    std::vector<std::uint8_t> large =
        bridge::EncodeOscMessage({"/vaz/transition", {std::string(bridge::kMaxOscDatagram, 'x')}});
    system_.DeliverTo(0, kDesk, kOscPort, large);
    bridge_.OnOscReadable();
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_EQ(LogCount("dropped, larger than 1024 bytes"), 1);
}

// Whatever a message holds, its log line stays short: a message is shown
// cut, with the count of the arguments left out.
TEST_F(BridgeTest, EveryLogLineAboutAMessageIsShort) {
    struct Case {
        const char* name;
        OscMessage message;
        const char* shown;  // in the line
    };
    const std::string long_text(900, 'x');
    const std::string escapes(900, '\x1b');
    // The messages are built to fit into 1024 bytes, or they would be dropped before being shown.
    // A true is only a type tag without data, so 1000 of them take 1016 bytes with the address and
    // padding.
    const Case cases[] = {
        {"1000 T tags",
         {"/vaz/sync", std::vector<bridge::OscValue>(1000, true)},
         "/vaz/sync true true"},
        {"200 numbers",
         {"/vaz/nothing", std::vector<bridge::OscValue>(200, std::int64_t{7})},
         "/vaz/nothing 7 7 7"},
        {"a long string", {"/vaz/transition", {long_text}}, "/vaz/transition \"xxxxxxxx"},
        {"a string of escapes", {"/vaz/wipe", {escapes}}, "/vaz/wipe \"\\x1b\\x1b"},
        {"a long address", {"/vaz/" + long_text, {}}, "/vaz/xxxxxxxx"},
        {"a long address of escapes", {"/vaz/" + escapes, {std::int64_t{1}}}, "/vaz/\\x1b"},
    };
    for (const Case& c : cases) {
        log_.clear();
        Osc(c.message);
        // The log is emptied before each message and must then hold exactly one line, which also
        // makes reading log_[0] below valid.
        ASSERT_EQ(log_.size(), 1u) << c.name;
        EXPECT_LE(log_[0].size(), bridge::kMaxLogLineBytes) << c.name << ": " << log_[0];
        EXPECT_NE(log_[0].find(c.shown), std::string::npos) << c.name << ": " << log_[0];
    }
    log_.clear();
    Osc({"/vaz/sync", std::vector<bridge::OscValue>(1000, true)});
    // The exact count depends on how many arguments fit, so only its first digit is checked: of
    // 1000 arguments, nine hundred and some are left out.
    EXPECT_NE(log_[0].find("\u2026 9"), std::string::npos) << log_[0];
    // The reason comes last and must survive, so it is the message that is shortened and not the
    // end of the line.
    EXPECT_TRUE(log_[0].ends_with(" more arguments: expects no argument")) << log_[0];
}

TEST(BridgeOpen, SixteenTargetsOfEachKindAreLoggedInShortLines) {
    net::FakeSystem system;
    RecordingHost host;
    bridge::BridgeOptions options;
    for (std::uint16_t i = 0; i < bridge::kMaxTargets; ++i) {
        options.feedback.push_back(At(0xC0A8C800 + i, static_cast<std::uint16_t>(60000 + i)));
        options.tsl.push_back(At(0xC0A8C900 + i, static_cast<std::uint16_t>(61000 + i)));
    }
    std::vector<std::string> log;
    bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
    bridge::Bridge bridge(system, host, intake, options,
                          [&log](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(bridge.Open());
    std::string all;
    for (const std::string& line : log) {
        EXPECT_LE(line.size(), bridge::kMaxLogLineBytes) << line;
        // The line break between the entries means that an endpoint is found below only if it
        // stands whole in one line.
        all += line + "\n";
    }
    for (std::size_t i = 0; i < bridge::kMaxTargets; ++i) {
        EXPECT_NE(all.find(bridge::FormatEndpoint(options.feedback[i])), std::string::npos) << i;
        EXPECT_NE(all.find(bridge::FormatEndpoint(options.tsl[i])), std::string::npos) << i;
    }
}

TEST(BridgeOwnPort, DatagramsFromTheBridgesOwnPortAreIgnored) {
    net::FakeSystem system;
    system.local_addresses = kHost;
    RecordingHost host;
    bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
    bridge::Bridge bridge(system, host, intake, Options(), [](std::string_view) {});
    ASSERT_TRUE(bridge.Open());
    // The first two come from the OSC port on this host's network address and on loopback, as the
    // bridge's own feedback would if it came back. Port 8999 on the same address is another
    // program, and its CUT is taken.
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
        // Each case gets a fresh system, so the socket count below belongs to this bridge alone.
        net::FakeSystem system;
        system.local_addresses = kHost;
        RecordingHost host;
        bridge::BridgeOptions options;
        options.feedback = c.feedback;
        options.tsl = c.tsl;
        std::vector<std::string> log;
        bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
        bridge::Bridge bridge(system, host, intake, options,
                              [&log](std::string_view line) { log.emplace_back(line); });
        EXPECT_EQ(bridge.Open(), c.refused == nullptr) << (c.refused ? c.refused : "opens");
        if (c.refused != nullptr) {
            // The targets are checked before anything is opened, so a refusal leaves no socket
            // behind.
            EXPECT_EQ(system.open_socket_count(), 0u);
            ASSERT_FALSE(log.empty());
            // The first line has to say why, with the kind of target, its endpoint and the rule it
            // broke.
            EXPECT_EQ(log.front(), c.refused);
        }
    }
}

TEST(BridgeOpen, FailsWhenThePortCannotBeHad) {
    net::FakeSystem system;
    system.fail_bind = true;
    RecordingHost host;
    std::vector<std::string> log;
    bridge::ShowControlIntake intake(system, host, [](std::string_view) {});
    bridge::Bridge bridge(system, host, intake, Options(),
                          [&log](std::string_view line) { log.emplace_back(line); });
    EXPECT_FALSE(bridge.Open());
    // After a failed Open the bridge has no socket to wait on, and none that it may have opened on
    // the way stays open.
    EXPECT_EQ(bridge.OscSocket(), net::kNoSocket);
    EXPECT_EQ(system.open_socket_count(), 0u);
    // The failure is told once, and the line names the port so that the user can look for the
    // program holding it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "cannot listen for OSC on UDP port 9000 (does another program hold it?)");
}

}  // namespace
