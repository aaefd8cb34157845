// The command-line controller on the fake network: argument checking, the
// frame each command sends, device choice, and exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "hex.h"
#include "invocation.h"
#include "link_harness.h"
#include "run.h"

namespace {

using testing_support::kDeviceA;
using testing_support::kDeviceB;

// Two switchers on the fake network that answer the search, the state read
// and acknowledged commands.
struct FakeSwitchers {
    FakeSwitchers() {
        system.SetResponder([this](const net::FakeSystem::SentDatagram& sent) {
            const std::uint8_t code = sent.bytes[16];
            if (code == devlink::CMD_SEARCH) {
                system.DeliverIn(5, kDeviceA, testing_support::SearchAnswer("CAM1", 0x42, 1, 0));
                system.DeliverIn(6, kDeviceB, testing_support::SearchAnswer("CAM2", 0xA5, 2, 0x21));
            } else if (code == devlink::CMD_READ_STATE && answer_state) {
                devlink::SwitcherAllData state;
                state.pgmCh = 9;
                state.outputReso = 0x0B;
                state.PIP_Rect_X_H = 0x05;
                state.PIP_Rect_X_L = 0xA0;
                system.DeliverIn(3, sent.to, testing_support::StateReply(state));
            } else if (answer_acks &&
                       devlink::FindCommand(code)->exchange == devlink::Exchange::kAcked) {
                const std::uint8_t low = sent.bytes[17];
                const std::uint8_t high = sent.bytes.size() == 22 ? sent.bytes[18] : 0;
                system.DeliverIn(3, sent.to,
                                 testing_support::AckDatagram(code, ack_status, low, high));
            }
        });
    }

    int Run(std::vector<std::string_view> arguments) {
        const auto parsed = cli::ParseInvocation(arguments);
        const auto* invocation = std::get_if<cli::Invocation>(&parsed);
        if (invocation == nullptr) return cli::kBadArguments;
        return cli::Run(*invocation, system, out, err);
    }

    // The last datagram sent, after the search.
    std::string LastRequest() const {
        return system.sent().size() < 2 ? "" : testing_support::ToHex(system.sent().back().bytes);
    }

    net::FakeSystem system;
    std::ostringstream out, err;
    bool answer_acks = true;
    bool answer_state = true;
    std::uint8_t ack_status = 0;
};

TEST(Cli, EachCommandSendsItsFrame) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* code_and_payload;  // bytes 16 up to the checksum
    };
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
        ASSERT_GE(sent.size(), 16u * 3u) << c.arguments[0];
        const std::string body = sent.substr(16 * 3, sent.size() - 16 * 3 - 9);
        EXPECT_EQ(body, c.code_and_payload) << c.arguments[0];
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
        {"audio-source", "1", "in 5"},
        {"pip-width", "8"},
        {"pip-x", "65536"},
        {"set-ip", "10.0.0"},
        {"format", "720p"},
        {"--device"},
        {"--bogus", "cut"},
        {"frobnicate"},
        {"search", "extra"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = cli::ParseInvocation(arguments);
        EXPECT_TRUE(std::holds_alternative<cli::UsageError>(parsed))
            << (arguments.empty() ? "(none)" : arguments[0]);
    }
}

TEST(Cli, ChoosesTheDeviceByIndexNameOrAddress) {
    for (const std::string_view wanted : {"1", "CAM2", "10.77.0.12"}) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run({"--device", wanted, "cut"}), cli::kDone) << wanted;
        EXPECT_EQ(switchers.system.sent().back().to, kDeviceB) << wanted;
        EXPECT_EQ(switchers.system.sent().back().bytes[4], 0xA5) << wanted;
    }
    for (const std::string_view unknown : {"2", "CAM3", "10.77.0.13"}) {
        FakeSwitchers switchers;
        EXPECT_EQ(switchers.Run({"--device", unknown, "cut"}), cli::kNoSuchDevice) << unknown;
        EXPECT_EQ(switchers.system.sent().size(), 1u) << "only the search goes out";
    }
}

TEST(Cli, SearchPrintsATableAndJson) {
    FakeSwitchers text;
    EXPECT_EQ(text.Run({"search"}), cli::kDone);
    EXPECT_NE(text.out.str().find("0      CAM1                  10.77.0.11       0x42  0x01  0x00"),
              std::string::npos)
        << text.out.str();
    EXPECT_NE(text.out.str().find("1      CAM2                  10.77.0.12       0xA5  0x02  0x21"),
              std::string::npos);

    FakeSwitchers json;
    EXPECT_EQ(json.Run({"--json", "search"}), cli::kDone);
    EXPECT_EQ(json.out.str(),
              "[{\"index\": 0, \"name\": \"CAM1\", \"address\": \"10.77.0.11\", \"type\": 66, "
              "\"id\": 1, \"variant\": 0},\n {\"index\": 1, \"name\": \"CAM2\", \"address\": "
              "\"10.77.0.12\", \"type\": 165, \"id\": 2, \"variant\": 33}]\n");
}

TEST(Cli, StatePrintsDecodedFields) {
    FakeSwitchers switchers;
    EXPECT_EQ(switchers.Run({"state"}), cli::kDone);
    const std::string out = switchers.out.str();
    EXPECT_NE(out.find("pgmCh             9  BAR\n"), std::string::npos) << out;
    EXPECT_NE(out.find("outputReso       11  1080p50\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PIP_Rect_X_L    160  x = 1440\n"), std::string::npos) << out;

    FakeSwitchers silent;
    silent.answer_state = false;
    EXPECT_EQ(silent.Run({"state"}), cli::kNoAnswer);
    EXPECT_TRUE(silent.out.str().empty());
}

TEST(Cli, AcknowledgedCommandsReportTheSwitchersAnswer) {
    FakeSwitchers done;
    EXPECT_EQ(done.Run({"pip-x", "1440"}), cli::kDone);
    EXPECT_EQ(done.out.str(), "CMD_PIP_X: status 0 (done), value now 1440\n");

    FakeSwitchers failed;
    failed.ack_status = 3;
    EXPECT_EQ(failed.Run({"format", "1080p24"}), cli::kDeviceFailed);
    EXPECT_EQ(failed.out.str(), "CMD_OUTPUT_RESO: status 3 (failed), value now 5\n");

    FakeSwitchers silent;
    silent.answer_acks = false;
    EXPECT_EQ(silent.Run({"pip-size", "small"}), cli::kNoAnswer);
    EXPECT_NE(silent.err.str().find("no acknowledgement within 500 ms"), std::string::npos);
}

TEST(Cli, WithoutSwitchersNothingButTheSearchIsSent) {
    net::FakeSystem quiet;
    std::ostringstream out, err;
    const auto parsed = cli::ParseInvocation(std::vector<std::string_view>{"cut"});
    EXPECT_EQ(cli::Run(std::get<cli::Invocation>(parsed), quiet, out, err), cli::kNoSuchDevice);
    EXPECT_EQ(quiet.sent().size(), 1u);
    EXPECT_EQ(err.str(), "vaz-ctl: no switcher answered the search\n");
}

TEST(Cli, FailedSendIsReportedAsAFailure) {
    FakeSwitchers switchers;
    switchers.system.SetResponder([&](const net::FakeSystem::SentDatagram&) {
        switchers.system.DeliverIn(5, kDeviceA, testing_support::SearchAnswer("CAM1", 0x42, 1, 0));
        switchers.system.fail_send = true;
    });
    EXPECT_EQ(switchers.Run({"cut"}), cli::kNetworkFailed);
}

}  // namespace
