// The command-line controller on the fake network: argument checking, the
// frame each command sends, device choice, hostile names and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bridge/osc_message.h"
#include "cli/report.h"
#include "cli/run.h"
#include "cli/setting_words.h"
#include "cli/vaz_ctl_command_line.h"
#include "fake_switcher.h"
#include "hex.h"
#include "link/terminal_text.h"
#include "link_harness.h"

namespace {

using namespace std::string_literals;
using testing_support::kDeviceA;
using testing_support::kDeviceB;

// Two switchers on the fake network (tests/support) that answer the search,
// the state read and acknowledged commands, echoing the value they were sent.
struct FakeSwitchers {
    // Both switchers start from the same state, so a test can tell them apart by name, address and
    // the type, id and variant bytes, not by their settings. The PIP x position is split over two
    // bytes: 0x05 * 256 + 0xA0 = 1280 + 160 = 1440, the value the state test expects back.
    explicit FakeSwitchers(std::string name_a = "CAM1", std::string name_b = "CAM2") {
        devlink::SwitcherAllData state;
        state.pgmCh = 9;
        state.outputReso = 0x0B;
        state.PIP_Rect_X_H = 0x05;
        state.PIP_Rect_X_L = 0xA0;
        switchers.Add({std::move(name_a), kDeviceA, {0x42, 1, 0}, state});
        switchers.Add({std::move(name_b), kDeviceB, {0xA5, 2, 0x21}, state});
        // The lambda looks up after_search and after_state_read when a datagram goes out, so a
        // test may set them after construction. It holds this, so a FakeSwitchers must stay where
        // it was built: the lambda in a copy would still call the hooks of the first object.
        switchers.on_request = [this](const net::FakeSystem::SentDatagram& sent) {
            if (sent.bytes[16] == devlink::CMD_SEARCH && after_search) after_search();
            if (sent.bytes[16] == devlink::CMD_READ_STATE && after_state_read) after_state_read();
        };
    }

    // Runs one command line through the real parser and the real command code, on the fake
    // network. The answer flags are handed to both devices here, so they must be set before the
    // call. Anything but an invocation, a help printout included, comes back as kBadArguments with
    // nothing run. out and err are not cleared, so a second call would add to the first one's
    // text.
    int Run(std::vector<std::string_view> arguments) {
        for (std::size_t i = 0; i < 2; ++i) {
            testing_support::FakeSwitcher& device = switchers.at(i);
            device.answers_state = answer_state;
            for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
                // Commands of the other exchange kinds are left as they are: the acknowledgement
                // flags have no bearing on them.
                if (command.exchange != devlink::Exchange::kAcked) continue;
                if (answer_acks) {
                    device.EchoAcks(command.code, ack_status);
                } else {
                    device.StopAnswering(command.code);
                }
            }
        }
        const auto parsed = cli::ParseCommandLine(arguments);
        const auto* invocation = std::get_if<cli::Invocation>(&parsed);
        if (invocation == nullptr) return cli::kBadArguments;
        return cli::Run(*invocation, system, out, err);
    }

    // The last datagram sent, after the search.
    std::string LastRequest() const {
        // The first datagram is expected to be the search, so fewer than two means that no command
        // went out, and the empty text lets the caller's length check fail instead of taking the
        // search for the command.
        return system.sent().size() < 2 ? "" : testing_support::ToHex(system.sent().back().bytes);
    }

    // Declared before switchers because members are built in this order and switchers is given
    // system. They are destroyed in reverse, so the network also outlives the devices attached to
    // it.
    net::FakeSystem system;
    testing_support::FakeSwitchers switchers{system};
    std::ostringstream out, err;
    bool answer_acks = true;
    bool answer_state = true;
    std::uint8_t ack_status = 0;
    std::function<void()> after_search;  // e.g. to make the next step fail
    std::function<void()> after_state_read;
};

// True when text holds a C0 control other than the line feed, DEL or a C1
// control in UTF-8.
bool HoldsControl(const std::string& text) {
    // Works on bytes, not characters. Each is read as unsigned first, since with a signed char a
    // byte such as 0xE9 would be negative and pass for a value below 0x20.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// getline drops the line feed and gives no empty entry for one that ends the text, so a table of a
// header and two rows counts as three lines. A carriage return stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares the code and payload of the frame with the bytes written out by hand, so a change in
// word tables or byte order shows up. Each case has its own fake network, which makes the last
// datagram the one of that case.
TEST(Cli, EachCommandSendsItsFrame) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* code_and_payload;  // bytes 16 up to the checksum
    };
    // Several values differ from what is typed. "rate 3" goes out as 02, one less. "pip-x 1440" is
    // 0x05A0 sent low byte first, so A0 05 follows the code A0, and 810 is 0x032A, sent as 2A 03.
    // "set-ip" sends the four address bytes in written order, followed by eight zero bytes.
    const Case cases[] = {
        {{"pgm", "bar"}, "80 09"},
        {{"pvw", "3"}, "81 03"},
        {{"cut"}, "83"},
        {{"auto"}, "84"},
        {{"ftb"}, "85"},
        {{"still"}, "CD"},
        {{"pip", "on"}, "86 01"},
        {{"pip", "off"}, "86 00"},
        {{"transition", "mix"}, "8D"},
        {{"transition", "FADE"}, "8E"},
        {{"wipe", "u"}, "92 25"},
        {{"wipe", "d"}, "92 29"},
        {{"wipe", "l"}, "92 23"},
        {{"wipe", "r"}, "92 27"},
        {{"rate", "3"}, "B1 02"},
        {{"audio", "afv"}, "CC"},
        {{"audio", "mix"}, "CB"},
        {{"audio-source", "1", "mic2"}, "B9 00"},
        {{"audio-source", "2", "in 3"}, "BA 05"},
        {{"audio-source", "2", "in4"}, "BA 06"},
        {{"volume", "2", "100"}, "CF 64"},
        {{"volume", "1", "0"}, "CE 00"},
        {{"f2"}, "D0"},
        {{"f3"}, "22"},
        {{"format", "1080i50"}, "A3 01"},
        {{"pip-border", "enable"}, "9D 01"},
        {{"pip-color", "green"}, "9E 03"},
        {{"pip-width", "7"}, "9F 07"},
        {{"pip-size", "large"}, "A2 02"},
        {{"pip-x", "1440"}, "A0 A0 05"},
        {{"pip-y", "810"}, "A1 2A 03"},
        {{"set-ip", "10.0.0.7"}, "05 0A 00 00 07 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run(c.arguments), cli::kDone) << c.arguments[0] << switchers.err.str();
        const std::string sent = switchers.LastRequest();
        // Stops here if no command was sent: LastRequest is then empty, and substr with a start
        // beyond the end would throw instead of giving a readable failure.
        ASSERT_GE(sent.size(), 16u * 3u) << c.arguments[0];
        // A byte takes three characters in the hex text, two digits and a space, with no space
        // after the last. So 16 * 3 skips the 16 bytes before the code, and the 9 characters cut
        // from the end are three bytes with the space before each. For "cut" a 20-byte frame is 59
        // characters, and 59 - 48 - 9 leaves the two of "83".
        const std::string body = sent.substr(16 * 3, sent.size() - 16 * 3 - 9);
        EXPECT_EQ(body, c.code_and_payload) << c.arguments[0];
        // With two switchers answering and no --device, the command goes to the first one in the
        // list.
        EXPECT_EQ(switchers.system.sent().back().to, kDeviceA) << c.arguments[0];
    }
}

TEST(Cli, RefusesBadArgumentsBeforeSendingAnything) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"pgm"},
        {"pgm", "5"},
        {"pgm", "1", "2"},
        {"cut", "now"},
        {"wipe", "x"},
        {"rate", "0"},
        {"volume", "3", "10"},
        {"volume", "1", "101"},
        {"volume", "1", "-1"},
        {"volume", "1", "+5"},
        {"volume", "1", " 5"},
        {"volume", "\xe9", "5"},
        {"audio-source", "1", "in 5"},
        {"pip-width", "8"},
        {"pip-x", "65536"},
        {"set-ip", "10.0.0"},
        {"format", "720p"},
        {"--device"},
        {"--device", "", "cut"},
        {"--device-name", "", "cut"},
        {"--device", "1", "--device-name", "CAM2", "cut"},
        {"--bogus", "cut"},
        {"cut", "--bogus"},
        {"frobnicate"},
        {"search", "extra"},
        {"search", "state"},
        {"serve", "extra"},
        {"serve", "--feedback", "10.0.0.1"},
        {"serve", "--feedback", "host:9000"},
        {"serve", "--tsl", "10.0.0.1:0"},
        {"serve", "--follow=10"},
        {"serve", "--follow=-1"},
        {"serve", "--osc-port", "7000"},
        {"serve", "--osc-port", "65536"},
        {"serve", "--feedback", "127.0.0.1:9000"},
        // An unset $PIN in a script must not serve without one.
        {"serve", "--web-port", "8080", "--web-pin", ""},
        {"serve", "--web-port", "8080", "--web-pin=1"},
        {"serve", "--web-port", "8080", "--web-pin", "123"},
        {"serve", "--web-pin", ""},
    };
    for (const auto& arguments : cases) {
        const auto parsed = cli::ParseCommandLine(arguments);
        // Asks for a usage error by type: "not an invocation" would also let a help printout
        // through. The message tests for the empty command line first, since arguments[0] does not
        // exist there.
        EXPECT_TRUE(std::holds_alternative<cli::UsageError>(parsed))
            << (arguments.empty() ? "(none)" : arguments[0]);
    }
}

TEST(Cli, ServeTakesItsOptionsAndSendsNothingExtraByDefault) {
    const auto defaults = cli::ParseCommandLine(std::vector<std::string_view>{"serve"});
    ASSERT_TRUE(std::holds_alternative<cli::Invocation>(defaults));
    // A reference into the variant held by defaults, so it is valid as long as defaults is and
    // must not outlive it.
    const bridge::BridgeOptions& plain = std::get<cli::Invocation>(defaults).bridge;
    EXPECT_EQ(std::get<cli::Invocation>(defaults).kind, cli::Invocation::Kind::kServe);
    EXPECT_EQ(plain.osc_port, 9000);
    EXPECT_EQ(plain.follow_ms, 500u);
    EXPECT_TRUE(plain.feedback.empty());
    EXPECT_TRUE(plain.tsl.empty());

    const auto parsed = cli::ParseCommandLine(std::vector<std::string_view>{
        "--device", "1", "serve", "--osc-port", "9100", "--feedback", "10.77.0.1:9001", "--tsl",
        "10.77.0.1:8900", "--feedback", "127.0.0.1:9002", "--follow=250"});
    ASSERT_TRUE(std::holds_alternative<cli::Invocation>(parsed));
    const cli::Invocation& invocation = std::get<cli::Invocation>(parsed);
    EXPECT_EQ(invocation.device.text, "1");
    EXPECT_EQ(invocation.bridge.osc_port, 9100);
    EXPECT_EQ(invocation.bridge.follow_ms, 250u);
    EXPECT_EQ(invocation.bridge.feedback,
              (std::vector<net::Endpoint>{{0x0A4D0001, 9001}, {0x7F000001, 9002}}));
    EXPECT_EQ(invocation.bridge.tsl, (std::vector<net::Endpoint>{{0x0A4D0001, 8900}}));
}

TEST(Cli, ServeRunsForTheChosenSwitcherUntilStopped) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows serve stops on console events, which Wine raises only for a "
                    "console: the lab's Wine test stops vaz-ctl.exe serve with Ctrl-C";
#endif
    FakeSwitchers switchers;
    int reads = 0;
    // serve runs until a signal, so the test ends it from inside: the second state read raises
    // SIGTERM on this same thread. Reaching a second read shows that serve keeps following the
    // switcher. Its handler must be in place by then, as the default action of SIGTERM would end
    // the whole test process.
    switchers.after_state_read = [&reads] {
        if (++reads == 2) std::raise(SIGTERM);
    };
    EXPECT_EQ(switchers.Run({"--device", "CAM2", "serve"}), cli::kDone) << switchers.err.str();
    // Exactly two: the signal raised during the second read must stop the loop before a third goes
    // out.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(switchers.system.sent().back().to, kDeviceB);
    EXPECT_TRUE(switchers.err.str().ends_with("vaz-ctl serve: stopped\n")) << switchers.err.str();
}

// A bridge is a service that may start before its switcher: it searches
// again until it answers, feedback saying offline meanwhile, and a command
// that comes before is not sent later. Ctrl-C or SIGTERM still end it.
TEST(Cli, ServeSearchesUntilItsSwitcherAnswers) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows serve stops on console events, which Wine raises only for a "
                    "console: the lab's Wine test stops vaz-ctl.exe serve with Ctrl-C";
#endif
    struct Case {
        const char* name;
        std::string_view asked;     // --device
        bool other_answers;         // CAM1 answers from the first search
        int answering_from_search;  // CAM2 answers from this search on; 0: never
        int searches;               // when the run ends
    };
    // The first two runs end at the second state read once CAM2 is found. The third never finds it
    // and is stopped by the signal at the fourth search, so it covers leaving the search loop
    // itself.
    for (const Case& c : {Case{"none answers until the third search", "CAM2", false, 3, 3},
                          Case{"another answers from the start", "CAM2", true, 3, 3},
                          Case{"stopped while searching", "CAM2", true, 0, 4}}) {
        SCOPED_TRACE(c.name);
        FakeSwitchers switchers;
        // Must be the same address and port as the --feedback option below, because the datagrams
        // are later sorted by their destination.
        constexpr net::Endpoint kFeedback{0x7F000001, 9001};
        constexpr net::Endpoint kDesk{0x7F000001, 53000};
        int searches = 0;
        switchers.switchers.at(0).answers_search = c.other_answers;
        switchers.switchers.at(1).answers_search = false;
        // Runs as a search goes out, early enough that switching CAM2 on here counts for that very
        // search: with 3, the first two searches find nothing and the third finds it.
        switchers.after_search = [&] {
            ++searches;
            if (searches == c.answering_from_search)
                switchers.switchers.at(1).answers_search = true;
            if (c.answering_from_search == 0 && searches == c.searches) std::raise(SIGTERM);
        };
        int reads = 0;
        switchers.after_state_read = [&reads] {
            if (++reads == 2) std::raise(SIGTERM);
        };
        // While the second search waits: the bridge listens by then.
        switchers.system.DeliverTo(2500, kDesk, 9000,
                                   bridge::EncodeOscMessage({"/vaz/pgm", {std::int64_t{3}}}));
        EXPECT_EQ(switchers.Run({"--device", c.asked, "serve", "--feedback", "127.0.0.1:9001"}),
                  cli::kDone)
            << switchers.err.str();
        EXPECT_EQ(searches, c.searches);

        std::vector<std::string> feedback;
        int pgm_frames = 0;
        int to_cam1 = 0;
        for (const auto& sent : switchers.system.sent()) {
            // Sorts what was sent by destination. Feedback is decoded back to text for comparing,
            // and std::get throws on a datagram that does not decode, which fails the test.
            if (sent.to == kFeedback) {
                const auto message =
                    std::get<bridge::OscMessage>(bridge::DecodeOscMessage(sent.bytes));
                feedback.push_back(bridge::ShownOscMessage(message));
            }
            if (sent.to == kDeviceA) ++to_cam1;
            if (sent.to == kDeviceB && sent.bytes[devlink::kCodeOffset] == devlink::CMD_PGM) {
                ++pgm_frames;
            }
        }
        EXPECT_EQ(to_cam1, 0) << "nothing goes to a switcher not asked for";
        EXPECT_EQ(pgm_frames, 0) << "a command that came before the switcher is never sent";
        const std::string err = switchers.err.str();
        EXPECT_NE(err.find("vaz-ctl serve: 1 commands not sent: no switcher yet\n"),
                  std::string::npos)
            << err;
        EXPECT_TRUE(err.ends_with("vaz-ctl serve: stopped\n")) << err;
        // The signal comes during the fourth search, so there are three offline messages, one
        // after each finished search, and no state read because no switcher was chosen.
        if (c.answering_from_search == 0) {
            EXPECT_EQ(feedback, std::vector<std::string>(3, "/vaz/online 0"));
            EXPECT_EQ(reads, 0);
            continue;
        }
        // Once after each search that found nothing, then every value.
        ASSERT_GE(feedback.size(), 3u);
        EXPECT_EQ(feedback[0], "/vaz/online 0");
        EXPECT_EQ(feedback[1], "/vaz/online 0");
        EXPECT_EQ(feedback[2], "/vaz/online 1");
        EXPECT_NE(err.find("vaz-ctl serve: found CAM2 (10.77.0.12)\n"), std::string::npos) << err;
        EXPECT_EQ(reads, 2);
    }
}

// An address nobody could reach the switcher at afterwards is refused; the
// switcher would be lost until it is reset by hand.
TEST(Cli, VerifyConfirmsByAReadMendsALossAndTellsWhatItCannot) {
    struct Case {
        const char* name;
        std::vector<std::string_view> arguments;
        int lost;  // requests of the command lost on the way
        int status;
        const char* said;
    };
    // The count of lost requests picks the path. With 2, the first two PGM frames vanish and a
    // later one is taken. 100 outlasts the repeats, so PVW ends unconfirmed. STILL loses just 1: a
    // second frame would get through, so ending unconfirmed shows that none was sent. Without
    // --verify the same loss still ends as done, since nothing is read back.
    const std::vector<Case> cases = {
        {"taken at once", {"--verify", "pgm", "3"}, 0, cli::kDone, "confirmed"},
        {"sent again", {"--verify", "pgm", "3"}, 2, cli::kDone, "confirmed"},
        {"a value never taken",
         {"--verify", "pvw", "4"},
         100,
         cli::kUnconfirmed,
         "PVW 4 not confirmed"},
        {"a toggle lost is told, not repeated",
         {"--verify", "still"},
         1,
         cli::kUnconfirmed,
         "STILL not confirmed"},
        {"without --verify a loss goes unseen", {"pgm", "3"}, 1, cli::kDone, "sent to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSwitchers switchers;
        // A copy, because the hook counts it down and the case is const.
        int lost = c.lost;
        switchers.switchers.loses_request = [&lost](const net::FakeSystem::SentDatagram& sent) {
            const std::uint8_t request = sent.bytes[devlink::kCodeOffset];
            const bool operator_key = request == devlink::CMD_PGM || request == devlink::CMD_PVW ||
                                      request == devlink::CMD_STILL;
            // The order matters: lost goes down just for the three operator keys, so searches and
            // state reads neither vanish nor use up a loss. With lost = 2 the test sees 2, 1 and
            // 0, so two requests are dropped and the third passes. Later values are negative and
            // drop nothing.
            return operator_key && lost-- > 0;
        };
        EXPECT_EQ(switchers.Run(c.arguments), c.status);
        // Success is told on one stream and trouble on the other; joining them lets one table hold
        // both kinds of wording.
        EXPECT_NE((switchers.out.str() + switchers.err.str()).find(c.said), std::string::npos)
            << switchers.out.str() << switchers.err.str();
    }
}

// A toggle is judged against the state read before it: a CUT that swapped,
// an AUTO that ran, FTB or STILL turned off are confirmed, never told lost
// (a script that retries on status 6 would put a second one on air). No
// state before: nothing is sent.
TEST(Cli, VerifyJudgesAToggleAgainstTheStateReadBeforeIt) {
    struct Case {
        const char* name;
        std::vector<std::string_view> arguments;
        std::uint8_t ftb_and_still;  // both, before the request
        bool answers_state;
        int status;
        const char* said;
        std::uint8_t code;
        int frames;  // of the toggle sent
    };
    // FTB and STILL are tried from a state where they are already on as well: success then means
    // the value went to off, so a check that merely looked for "on" would report a loss. In the
    // last case the state cannot be read, and the expected frame count is 0.
    const std::vector<Case> cases = {
        {"cut", {"--verify", "cut"}, 0, true, cli::kDone, "confirmed", devlink::CMD_CUT, 1},
        {"auto", {"--verify", "auto"}, 0, true, cli::kDone, "confirmed", devlink::CMD_AUTO, 1},
        {"ftb on", {"--verify", "ftb"}, 0, true, cli::kDone, "confirmed", devlink::CMD_FTB, 1},
        {"ftb off", {"--verify", "ftb"}, 1, true, cli::kDone, "confirmed", devlink::CMD_FTB, 1},
        {"still off",
         {"--verify", "still"},
         1,
         true,
         cli::kDone,
         "confirmed",
         devlink::CMD_STILL,
         1},
        {"no state to judge by",
         {"--verify", "cut"},
         0,
         false,
         cli::kNoAnswer,
         "nothing sent",
         devlink::CMD_CUT,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSwitchers switchers;
        for (std::size_t i = 0; i < 2; ++i) {
            devlink::SwitcherAllData state = switchers.switchers.at(i).state();
            // Program stays at 9 from the constructor, so preview must hold something else: a CUT
            // that swaps two equal inputs would leave the state unchanged, and nothing could
            // confirm it.
            state.pvwCh = 2;
            state.FTB = c.ftb_and_still;
            state.StillState = c.ftb_and_still;
            switchers.switchers.at(i).SetState(state);
        }
        // Set on the FakeSwitchers and not on the devices, because Run copies this flag to both
        // and would overwrite a value set there.
        switchers.answer_state = c.answers_state;
        EXPECT_EQ(switchers.Run(c.arguments), c.status) << switchers.err.str();
        EXPECT_NE((switchers.out.str() + switchers.err.str()).find(c.said), std::string::npos)
            << switchers.out.str() << switchers.err.str();
        const auto& sent = switchers.system.sent();
        // Counts the frames instead of looking at the last one, since state reads surround the
        // toggle. The length is checked before the code byte is read, so a short datagram is
        // passed over.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [&c](const net::FakeSystem::SentDatagram& d) {
                                    return d.bytes.size() > devlink::kCodeOffset &&
                                           d.bytes[devlink::kCodeOffset] == c.code;
                                }),
                  c.frames);
    }
}

TEST(Cli, SetIpRefusesUnreachableAddresses) {
    for (const std::string_view address :
         {"0.0.0.0", "255.255.255.255", "127.0.0.1", "127.1.2.3", "224.0.0.1", "239.1.1.1",
          "240.0.0.1", "255.255.255.254"}) {
        const auto parsed = cli::ParseCommandLine(std::vector<std::string_view>{"set-ip", address});
        const auto* error = std::get_if<cli::UsageError>(&parsed);
        // An assert, not an expect: the next check reads through this pointer.
        ASSERT_NE(error, nullptr) << address;
        EXPECT_NE(error->message.find("an address the switcher can be reached at"),
                  std::string::npos)
            << error->message;
    }
    for (const std::string_view address : {"10.77.0.30", "192.168.1.1", "223.255.255.255"}) {
        const auto parsed = cli::ParseCommandLine(std::vector<std::string_view>{"set-ip", address});
        EXPECT_TRUE(std::holds_alternative<cli::Invocation>(parsed)) << address;
    }
}

TEST(Cli, OptionsWorkBeforeAndAfterTheCommand) {
    const std::vector<std::vector<std::string_view>> same_searches = {{"--json", "search"},
                                                                      {"search", "--json"}};
    for (const auto& arguments : same_searches) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run(arguments), cli::kDone);
        EXPECT_EQ(switchers.out.str().front(), '[') << switchers.out.str();
    }
    // Index 1 is the second switcher, as the list counts from 0. The last form puts the option
    // after the command's own argument, and the one before it puts it between the two, so the
    // parser must pick options out wherever they stand.
    const std::vector<std::vector<std::string_view>> same_choices = {{"--device", "1", "pgm", "2"},
                                                                     {"pgm", "--device", "1", "2"},
                                                                     {"pgm", "2", "--device", "1"}};
    for (const auto& arguments : same_choices) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run(arguments), cli::kDone) << switchers.err.str();
        EXPECT_EQ(switchers.system.sent().back().to, kDeviceB);
        EXPECT_EQ(switchers.LastRequest().substr(16 * 3, 5), "80 02");
    }
}

TEST(Cli, EveryCommandHasItsOwnHelpEndingInANewline) {
    // Gives an empty text when the command line is not answered with a printout, so the emptiness
    // checks below also catch a help request taken for an error or a command. They must come
    // before back(), which needs a character to read.
    const auto help_of = [](std::vector<std::string_view> arguments) {
        const auto parsed = cli::ParseCommandLine(arguments);
        const auto* printout = std::get_if<cli::Printout>(&parsed);
        return printout == nullptr ? std::string() : printout->text;
    };
    const std::string overall = help_of({"--help"});
    ASSERT_FALSE(overall.empty());
    EXPECT_EQ(overall.back(), '\n');
    EXPECT_NE(overall.find("--device-name"), std::string::npos) << overall;
    // These two are added by hand; the other names come from the program's own table, so a command
    // added to that table is checked here without a change to the test.
    std::vector<std::string> commands = {"search", "state"};
    for (const cli::DeviceCommand& command : cli::DeviceCommands())
        commands.push_back(command.name);
    for (const std::string& command : commands) {
        // The spaces on both sides keep a longer name from standing in for a shorter one: "  pip-x
        // " does not satisfy the search for "  pip ".
        EXPECT_NE(overall.find("  " + command + " "), std::string::npos) << command;
        const std::string own = help_of({command, "--help"});
        ASSERT_FALSE(own.empty()) << command;
        EXPECT_EQ(own.back(), '\n') << command;
        EXPECT_NE(own.find("Usage: vaz-ctl " + command + " "), std::string::npos) << own;
    }
    const std::string version = help_of({"--version"});
    // rfind with position 0 can match just at the start, so this tests that the text begins with
    // the program's name.
    EXPECT_EQ(version.rfind("vaz-ctl ", 0), 0u) << version;
    EXPECT_EQ(version.back(), '\n');
}

TEST(Cli, ChoosesTheDeviceByIndexNameOrAddress) {
    for (const std::string_view wanted : {"1", "CAM2", "10.77.0.12"}) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run({"--device", wanted, "cut"}), cli::kDone) << wanted;
        EXPECT_EQ(switchers.system.sent().back().to, kDeviceB) << wanted;
        // Byte 4 of the frame carries the type of the switcher it is for: 0xA5 is CAM2's, where
        // CAM1's would be 0x42. The right address with the wrong type would fail here.
        EXPECT_EQ(switchers.system.sent().back().bytes[4], 0xA5) << wanted;
    }
    // "2" is one past the last index, "\xe9" alone is not valid UTF-8, and the twenty nines do not
    // fit in 64 bits, so a number parser that wraps or stops at its limit must not turn them into
    // a real index.
    for (const std::string_view unknown :
         {"2", "CAM3", "10.77.0.13", "\xe9", "99999999999999999999"}) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run({"--device", unknown, "cut"}), cli::kNoSuchDevice) << unknown;
        EXPECT_EQ(switchers.system.sent().size(), 1u) << "only the search goes out";
    }
}

// Names that read as an index or an address, or hold bytes a terminal
// cannot show, are still chosen by name.
TEST(Cli, ChoosesAnyNameWithDeviceName) {
    struct Case {
        std::string name_b;
        std::string asked;
    };
    const Case cases[] = {
        {"0", "0"},
        {"10.77.0.11", "10.77.0.11"},
        {"Caf\xe9", "Caf\xc3\xa9"},
        {"X\x1b[2J", "X\\x1b[2J"},
        {"X\x1b[2J", "X\x1b[2J"},
    };
    for (const Case& c : cases) {
        FakeSwitchers switchers("CAM1", c.name_b);
        EXPECT_EQ(switchers.Run({"--device-name", c.asked, "cut"}), cli::kDone) << c.asked;
        EXPECT_EQ(switchers.system.sent().back().to, kDeviceB) << c.asked;
    }
}

TEST(Cli, SearchPrintsATableAndJson) {
    FakeSwitchers text;
    EXPECT_EQ(text.Run({"search"}), cli::kDone);
    EXPECT_EQ(text.out.str(),
              "index  name                  address          type  id    variant\n"
              "0      CAM1                  10.77.0.11       0x42  0x01  0x00\n"
              "1      CAM2                  10.77.0.12       0xA5  0x02  0x21\n");

    FakeSwitchers json;
    EXPECT_EQ(json.Run({"--json", "search"}), cli::kDone);
    const auto list = nlohmann::json::parse(json.out.str());
    ASSERT_EQ(list.size(), 2u) << json.out.str();
    // The table prints type and variant in hex, JSON as plain numbers: 0xA5 is 165 and 0x21 is 33.
    EXPECT_EQ(list[1], nlohmann::json::parse(R"({"index": 1, "name": "CAM2",
        "address": "10.77.0.12", "type": 165, "id": 2, "variant": 33})"));
}

// Anyone on the LAN can answer a search with any name: whatever it holds,
// the table keeps one line per switcher and no control byte reaches the
// terminal, and JSON carries the name exactly.
TEST(Cli, HostileNamesAreShownSafelyAndCarriedExactly) {
    // The C1 name is written as two literals because a hex escape takes in every hex digit after
    // it, and "\x9b2J" would read the 2 as part of the number. The s suffix keeps the text after
    // the NUL, where a plain C string would end. The name with a doubled backslash holds the
    // characters of an escape, not the control byte itself.
    const std::string names[] = {
        "\x1b[2J\x1b[H",                                                    // clear the screen
        "\x1b]52;c;SGVsbG8=\x07",                                           // write the clipboard
        "CAM\r\n9      FAKE                  10.0.0.66  0x42  0x01  0x21",  // a forged row
        "DEL\x7f\x7f",
        "C1\x9b"
        "2J\x85\x9d",
        "NUL\0X"s,
        "\xff\xfe\xe9",
        std::string(100, 'L'),  // the longest a 128-byte answer with its model number carries
        "back\\x1bslash",
        "\t\v\f\b",
    };
    for (const std::string& name : names) {
        FakeSwitchers text(name, "CAM2");
        ASSERT_EQ(text.Run({"search"}), cli::kDone);
        const std::vector<std::string> lines = Lines(text.out.str());
        // A header and two rows. The name with CR and LF would make a fourth line if its line feed
        // reached the output.
        ASSERT_EQ(lines.size(), 3u) << text.out.str();
        EXPECT_FALSE(HoldsControl(text.out.str())) << text.out.str();
        EXPECT_EQ(lines[1].rfind("0      " + devlink::ShownName(name) + " ", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find(" 10.77.0.11 "), std::string::npos) << lines[1];
        EXPECT_EQ(lines[2].rfind("1      CAM2", 0), 0u) << lines[2];

        FakeSwitchers json(name, "CAM2");
        ASSERT_EQ(json.Run({"search", "--json"}), cli::kDone);
        for (const char c : json.out.str()) {
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
        }
        const auto list = nlohmann::json::parse(json.out.str());
        ASSERT_EQ(list.size(), 2u);
        // The name's bytes are taken as Latin-1, where each byte is one character. E9 therefore
        // comes back from the JSON parser as C3 A9, and no byte is lost even when the name is not
        // valid UTF-8.
        EXPECT_EQ(list[0]["name"], devlink::Utf8FromLatin1(name));
        EXPECT_EQ(list[1]["name"], "CAM2");
    }
}

TEST(Cli, AVeryLongNameKeepsTheAddressInAColumnOfItsOwn) {
    std::ostringstream out;
    // Calls the table writer directly, since a name of 1000 characters does not fit in a search
    // answer. The name must not be cut, and one space must still part it from the address.
    cli::WriteDeviceTable(out, {{std::string(1000, 'N'), "10.77.0.11", 0x42, 1, 0x21}});
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(std::string(1000, 'N') + " 10.77.0.11 "), std::string::npos);
}

TEST(Cli, StatePrintsDecodedFields) {
    FakeSwitchers switchers;
    EXPECT_EQ(switchers.Run({"state"}), cli::kDone);
    const std::string out = switchers.out.str();
    EXPECT_NE(out.find("pgmCh             9  BAR\n"), std::string::npos) << out;
    EXPECT_NE(out.find("outputReso       11  1080p50\n"), std::string::npos) << out;
    // The position is spelled out beside the low byte: the row shows the raw 160 and the value
    // joined with the high byte, 5 * 256 + 160 = 1440.
    EXPECT_NE(out.find("PIP_Rect_X_L    160  x = 1440\n"), std::string::npos) << out;

    FakeSwitchers json;
    EXPECT_EQ(json.Run({"state", "--json"}), cli::kDone);
    const auto state = nlohmann::json::parse(json.out.str());
    EXPECT_EQ(state["pgmCh"], nlohmann::json::parse(R"({"value": 9, "meaning": "BAR"})"));
    EXPECT_EQ(state["PIP_Rect_X_L"],
              nlohmann::json::parse(R"({"value": 160, "meaning": "x = 1440"})"));
    EXPECT_EQ(state["pip_x"], 1440);
    EXPECT_EQ(state["pip_y"], 0);
    // One entry for each field of the state, and two more for the joined positions pip_x and
    // pip_y. A field left out of the JSON, or an extra key, changes the count.
    EXPECT_EQ(state.size(), devlink::kSwitcherFields.size() + 2);

    FakeSwitchers silent;
    silent.answer_state = false;
    EXPECT_EQ(silent.Run({"state"}), cli::kNoAnswer);
    EXPECT_TRUE(silent.out.str().empty());
}

TEST(Cli, AcknowledgedCommandsReportTheSwitchersAnswerInWords) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* said;
    };
    const Case cases[] = {
        {{"format", "1080p50"}, "output format now 1080p50\n"},
        {{"format", "1080i60"}, "output format now 1080i60\n"},
        {{"pip-border", "enable"}, "PIP border now on\n"},
        {{"pip-border", "disable"}, "PIP border now off\n"},
        {{"pip-color", "green"}, "PIP border colour now green\n"},
        {{"pip-width", "5"}, "PIP border width now 5\n"},
        {{"pip-size", "large"}, "PIP size now large\n"},
        {{"pip-x", "1440"}, "PIP x now 1440\n"},
        {{"pip-y", "810"}, "PIP y now 810\n"},
    };
    for (const Case& c : cases) {
        // The fake echoes the value it was sent, so the words printed come from the
        // acknowledgement turned back into text. The cases thus test the encoding and the wording
        // together.
        FakeSwitchers done;
        EXPECT_EQ(done.Run(c.arguments), cli::kDone) << c.arguments[0];
        EXPECT_EQ(done.out.str(), c.said);
        EXPECT_EQ(done.err.str(), "");
    }

    // A code the device has no word for is shown as its number.
    EXPECT_EQ(cli::SettingValue(devlink::CMD_OUTPUT_RESO, 0x42), "66");
    EXPECT_EQ(cli::SettingValue(devlink::CMD_PIP_BOR_COLOR, 9), "9");

    FakeSwitchers failed;
    // The acknowledgement still echoes the value but with a status other than 0. The status must
    // win: the result is a failure on standard error, and nothing is printed as if the setting had
    // been made.
    failed.ack_status = 3;
    EXPECT_EQ(failed.Run({"format", "1080p24"}), cli::kDeviceFailed);
    EXPECT_EQ(failed.out.str(), "");
    EXPECT_EQ(failed.err.str(),
              "vaz-ctl: output format: the switcher reported a failure (status 3) and answers "
              "1080p24\n");

    FakeSwitchers silent;
    silent.answer_acks = false;
    EXPECT_EQ(silent.Run({"pip-size", "small"}), cli::kNoAnswer);
    EXPECT_EQ(silent.err.str(), "vaz-ctl: PIP size: no acknowledgement within 500 ms\n");
}

// What was sent, to which switcher, in the words the panel's keys carry;
// the switcher's name shown terminal-safe.
TEST(Cli, SendOnlyCommandsSayWhatWentWhere) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string name_a;
        const char* said;
    };
    // No case names a device, so the first switcher is the target throughout. In the last one its
    // name holds an escape byte, which must come out as the four visible characters \x1b.
    const Case cases[] = {
        {{"pgm", "3"}, "SIM1", "PGM 3 sent to SIM1 (10.77.0.11)\n"},
        {{"pvw", "bar"}, "SIM1", "PVW BAR sent to SIM1 (10.77.0.11)\n"},
        {{"cut"}, "SIM1", "CUT sent to SIM1 (10.77.0.11)\n"},
        {{"wipe", "d"}, "SIM1", "WIPE D sent to SIM1 (10.77.0.11)\n"},
        {{"rate", "2"}, "SIM1", "RATE 2 sent to SIM1 (10.77.0.11)\n"},
        {{"pip", "on"}, "SIM1", "PIP ON sent to SIM1 (10.77.0.11)\n"},
        {{"volume", "2", "70"}, "SIM1", "VOLUME 2 70 sent to SIM1 (10.77.0.11)\n"},
        {{"set-ip", "10.0.0.7"}, "SIM1", "SET IP 10.0.0.7 sent to SIM1 (10.77.0.11)\n"},
        {{"f3"}, "X\x1b[2J", "F3 sent to X\\x1b[2J (10.77.0.11)\n"},
    };
    for (const Case& c : cases) {
        FakeSwitchers switchers(c.name_a);
        EXPECT_EQ(switchers.Run(c.arguments), cli::kDone) << c.arguments[0];
        EXPECT_EQ(switchers.out.str(), c.said);
        EXPECT_EQ(switchers.err.str(), "") << "no trace line without --verbose";
    }
}

// A search that finds nothing says why on standard error and ends with
// status 1; the doctor says the same as JSON, and sends nothing beyond one
// search and one state read for each switcher found.
TEST(Cli, WhenNothingIsFoundTheDoctorSaysWhy) {
    net::FakeSystem quiet;
    quiet.local_addresses = {{0x7F000001, 0xFF000000, "lo", false},
                             {0x0A4D0001, 0xFFFFFF00, "eth0", true}};
    std::ostringstream out, err;
    const auto search = cli::ParseCommandLine(std::vector<std::string_view>{"search"});
    EXPECT_EQ(cli::Run(std::get<cli::Invocation>(search), quiet, out, err), cli::kNoSuchDevice);
    EXPECT_NE(err.str().find("vaz-ctl: no-answer: the search reached eth0 10.77.0.1/255.255.255.0"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("vaz-ctl:   fix: check that the switcher is on"), std::string::npos);

    std::ostringstream json_out, json_err;
    const auto doctor = cli::ParseCommandLine(std::vector<std::string_view>{"--json", "doctor"});
    EXPECT_EQ(cli::Run(std::get<cli::Invocation>(doctor), quiet, json_out, json_err),
              cli::kNoSuchDevice);
    const auto verdict = nlohmann::json::parse(json_out.str());
    ASSERT_EQ(verdict.size(), 1u) << json_out.str();
    EXPECT_EQ(verdict[0]["cause"], "no-answer");
    EXPECT_FALSE(verdict[0]["fix"].get<std::string>().empty());

    FakeSwitchers found;
    EXPECT_EQ(found.Run({"doctor"}), cli::kDone);
    EXPECT_EQ(found.out.str(), "found: 2 switchers answer\n  fix: nothing to mend\n");
    // The comparison adds 1 for a state read and 0 for anything else. Together with the total of 3
    // this leaves exactly one datagram for the search.
    std::size_t reads = 0;
    for (const auto& sent : found.system.sent()) reads += sent.bytes[16] == devlink::CMD_READ_STATE;
    EXPECT_EQ(found.system.sent().size(), 3u) << "one search, one read each";
    EXPECT_EQ(reads, 2u);
}

TEST(Cli, WithoutSwitchersNothingButTheSearchIsSent) {
    net::FakeSystem quiet;
    std::ostringstream out, err;
    const auto parsed = cli::ParseCommandLine(std::vector<std::string_view>{"cut"});
    EXPECT_EQ(cli::Run(std::get<cli::Invocation>(parsed), quiet, out, err), cli::kNoSuchDevice);
    EXPECT_EQ(quiet.sent().size(), 1u);
    // The whole text is compared: a command that finds no switcher prints this one line, without
    // the cause and fix that the search command gives.
    EXPECT_EQ(err.str(), "vaz-ctl: no switcher answered the search\n");
}

// A socket that cannot be opened, bound or sent on is exit 5 for every
// command, at the search or at the command's own exchange, and never an
// empty list or a success.
TEST(Cli, NetworkFailuresAreExit5ForEveryCommand) {
    enum class Failure { kOpen, kBind, kSend };
    const std::vector<std::vector<std::string_view>> commands = {
        {"search"}, {"--json", "search"}, {"state"},
        {"cut"},    {"pip-x", "10"},      {"set-ip", "10.0.0.7"}};
    for (const Failure failure : {Failure::kOpen, Failure::kBind, Failure::kSend}) {
        for (const bool at_search : {true, false}) {
            // Failures, moments and commands are all combined, each on a fresh network, so a flag
            // set by one combination cannot spoil the next.
            for (const auto& arguments : commands) {
                const bool search = arguments.back() == "search";
                // A search has no exchange after it, so a failure switched on once it has gone out
                // would have nothing to hit.
                if (search && !at_search) continue;
                FakeSwitchers switchers;
                // The conditional picks one of three bool members and yields the member itself,
                // not a copy, so the assignment sets the chosen flag. Failure and network are
                // captured so that the same lambda can run now or later as a hook.
                const auto fail = [&switchers, failure] {
                    (failure == Failure::kOpen   ? switchers.system.fail_open
                     : failure == Failure::kBind ? switchers.system.fail_bind
                                                 : switchers.system.fail_send) = true;
                };
                if (at_search) fail();
                // The hook runs when the search has been sent, so the search itself gets through
                // and the failure meets the command's own socket.
                if (!at_search) switchers.after_search = fail;
                const std::string what = std::string(arguments.back()) + " failure " +
                                         std::to_string(int(failure)) +
                                         (at_search ? " at the search" : " at the exchange");
                EXPECT_EQ(switchers.Run(arguments), cli::kNetworkFailed) << what;
                // Nothing on standard output, so a script reading "--json search" cannot take a
                // broken network for an empty list.
                EXPECT_TRUE(switchers.out.str().empty()) << what << ": " << switchers.out.str();
                EXPECT_NE(switchers.err.str().find("vaz-ctl: "), std::string::npos) << what;
                if (failure == Failure::kBind) {
                    EXPECT_EQ(switchers.err.str(),
                              "vaz-ctl: UDP port 7000 is held by another program\n")
                        << what;
                }
                if (failure != Failure::kSend) {
                    // A socket that does not open or bind cannot send, so the limit is 0 when the
                    // search fails and 1, the search itself, when the failure comes afterwards.
                    EXPECT_LE(switchers.system.sent().size(), at_search ? 0u : 1u)
                        << what << ": nothing but the search goes out";
                }
            }
        }
    }
}

}  // namespace
