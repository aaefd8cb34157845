// The show-control options mean the same on both command lines: the panel's
// (VA_ZERIDIVE --osc-port ...) and vaz-ctl serve's take the same values into
// the same bridge options and refuse the same ones with the same complaint,
// serve's after its "serve: ".
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bridge/bridge_options.h"
#include "cli/vaz_ctl_command_line.h"
#include "panel_command_line.h"

namespace vaz::windows_test {
namespace {

// Each case in the table is given to both parsers, and their results are brought into one form:
// the bridge options or the text of a complaint. ThePanels() and Serves() do that conversion,
// ExpectTaken() and ExpectComplaint() compare the result with the table. The expected options
// start from defaults, so a case names only what its arguments change, and everything it leaves
// out is checked against the default. A complaint is written once, without the prefix that serve
// puts before it.
struct Taken {
    std::uint16_t osc_port = bridge::kDefaultOscPort;
    std::vector<net::Endpoint> feedback = {};
    std::vector<net::Endpoint> tsl = {};
    std::uint16_t web_port = 0;
    std::uint32_t web_bind = 0;
    std::optional<std::string> web_pin = {};
};

struct Case {
    std::vector<std::string> arguments;
    std::variant<Taken, std::string> expected;  // the options, or the complaint
};

// Either what the panel made of the arguments or its complaint.
std::variant<bridge::BridgeOptions, std::string> ThePanels(const std::vector<std::string>& given) {
    QStringList arguments;
    for (const std::string& argument : given) arguments << QString::fromStdString(argument);
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        return error->message.toStdString();
    }
    const auto* line = std::get_if<CommandLine>(&parsed);
    // The bracketed text stands in for a result with no options in it. It matches no complaint in
    // the table, so such a case fails and shows the reason.
    if (line == nullptr || !line->bridging) return std::string("(no bridge)");
    return *line->bridging;
}

std::variant<bridge::BridgeOptions, std::string> Serves(const std::vector<std::string>& given) {
    // The views point into the caller's strings and copy nothing, so those strings must outlive
    // the parse. The command word goes first, and the options under test follow it.
    std::vector<std::string_view> arguments{"serve"};
    arguments.insert(arguments.end(), given.begin(), given.end());
    const auto parsed = cli::ParseCommandLine(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) return error->message;
    const auto* invocation = std::get_if<cli::Invocation>(&parsed);
    if (invocation == nullptr) return std::string("(no invocation)");
    return invocation->bridge;
}

void ExpectTaken(const std::variant<bridge::BridgeOptions, std::string>& got,
                 const Taken& expected) {
    const auto* options = std::get_if<bridge::BridgeOptions>(&got);
    // The text is fetched only when the assertion fails, and then the variant does hold a string;
    // fetched at any other time it would throw.
    ASSERT_NE(options, nullptr) << std::get<std::string>(got);
    EXPECT_EQ(options->osc_port, expected.osc_port);
    EXPECT_EQ(options->feedback, expected.feedback);
    EXPECT_EQ(options->tsl, expected.tsl);
    // No case sets the follow interval, so it has no field in the expected options and must stay
    // at its default.
    EXPECT_EQ(options->follow_ms, bridge::kDefaultFollowMs);
    EXPECT_EQ(options->web_port, expected.web_port);
    EXPECT_EQ(options->web_bind, expected.web_bind);
    // The options hold a check to be called, not the PIN itself, so only its presence can be
    // compared here. The assertion has to come before the calls below, which need a check to be
    // there.
    ASSERT_EQ(static_cast<bool>(options->web_pin), expected.web_pin.has_value());
    if (expected.web_pin) {
        EXPECT_TRUE(options->web_pin(*expected.web_pin));
        // One more character must make the PIN wrong: 4711 is accepted and 47110 is not, so a
        // check that compared only the beginning would fail.
        EXPECT_FALSE(options->web_pin(*expected.web_pin + "0"));
    }
}

void ExpectComplaint(const std::variant<bridge::BridgeOptions, std::string>& got,
                     const std::string& expected, const std::vector<std::string>& arguments) {
    const auto* complaint = std::get_if<std::string>(&got);
    ASSERT_NE(complaint, nullptr) << "taken, not refused";
    EXPECT_EQ(*complaint, expected);
    // The bound leaves out the last argument, which has no value after it. Only the form with the
    // PIN as a separate argument is searched for, which is how the refused cases give it.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        // An empty PIN is skipped because an empty string is found in every text, at position 0.
        if (arguments[i] == "--web-pin" && !arguments[i + 1].empty()) {
            EXPECT_EQ(complaint->find(arguments[i + 1]), std::string::npos) << "the PIN is told";
        }
    }
}

TEST(ShowControlOptions, BothCommandLinesTakeAndRefuseTheSameValues) {
    const std::string kPort = "needs a port from 1 to 65535";
    const std::string kTarget = "needs A.B.C.D:PORT";
    const std::string kBind = "--web-bind needs an IPv4 address: A.B.C.D";
    const std::string kPin = "--web-pin: the web PIN must be 4 to 32 letters and digits";
    const std::string kWithWebPort = "--web-bind and --web-pin go with --web-port";
    std::vector<std::string> too_many;
    // Seventeen targets are one more than the sixteen allowed. Each is valid by itself, so only
    // their number can be the fault.
    for (int i = 1; i <= 17; ++i) {
        too_many.insert(too_many.end(), {"--tsl", "10.0.0." + std::to_string(i) + ":8900"});
    }
    const Case cases[] = {
        {{"--osc-port", "9100", "--feedback=10.0.0.5:12321", "--feedback", "10.0.0.6:1", "--tsl",
          "10.0.0.9:8900"},
         Taken{.osc_port = 9100,
               .feedback = {{0x0A000005, 12321}, {0x0A000006, 1}},
               .tsl = {{0x0A000009, 8900}}}},
        {{"--osc-port=65535"}, Taken{.osc_port = 65535}},
        {{"--web-port", "8080", "--web-bind=10.77.0.1", "--web-pin", "4711"},
         Taken{.web_port = 8080, .web_bind = 0x0A4D0001, .web_pin = "4711"}},
        {{"--web-port=8080", "--web-pin", std::string(32, 'z')},
         Taken{.web_port = 8080, .web_pin = std::string(32, 'z')}},
        {{"--osc-port", "0"}, "--osc-port " + kPort},
        {{"--osc-port=99999"}, "--osc-port " + kPort},
        {{"--osc-port", "91x"}, "--osc-port " + kPort},
        {{"--osc-port", "7000"}, "the OSC port must be 1-65535 and not the switchers' port 7000"},
        {{"--feedback", "x"}, "--feedback " + kTarget},
        {{"--feedback", "10.0.0.1"}, "--feedback " + kTarget},
        {{"--feedback", "0.0.0.0:9000"}, "--feedback " + kTarget},
        {{"--tsl", "10.0.0.1:0"}, "--tsl " + kTarget},
        {{"--feedback", "127.0.0.1:9000"},
         "feedback to 127.0.0.1:9000: this host's own OSC port: it would come back in as "
         "commands"},
        {{"--tsl", "255.255.255.255:8900"},
         "TSL tally to 255.255.255.255:8900: a broadcast address"},
        {too_many, "at most 16 feedback and 16 TSL targets"},
        {{"--web-port", "0"}, "--web-port " + kPort},
        {{"--web-port=65536"}, "--web-port " + kPort},
        {{"--web-bind", "10.77.0.1"}, kWithWebPort},
        {{"--web-pin", "4711"}, kWithWebPort},
        {{"--osc-port", "9100", "--web-pin", "4711"}, kWithWebPort},
        {{"--web-port", "8080", "--web-bind", "x"}, kBind},
        {{"--web-port", "8080", "--web-bind", ""}, kBind},
        {{"--web-bind", "10.77.0.256"}, kBind},
        {{"--web-port", "8080", "--web-pin", "47 11"}, kPin},
        {{"--web-port", "8080", "--web-pin", ""}, kPin},
        {{"--web-port", "8080", "--web-pin", "123"}, kPin},
        {{"--web-port", "8080", "--web-pin", std::string(33, '7')}, kPin},
        {{"--web-pin", "12\x1b[2J"}, kPin},
        // The first fault on the line is the one told.
        {{"--web-pin", "x9", "--osc-port", "0"}, kPin},
        {{"--osc-port", "0", "--web-pin", "x9"}, "--osc-port " + kPort},
        {{"--tsl", "10.0.0.1:8900", "--web-port", "8080", "--tsl", "x", "--web-bind", "y"},
         "--tsl " + kTarget},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        SCOPED_TRACE(shown);
        if (const auto* taken = std::get_if<Taken>(&c.expected)) {
            ExpectTaken(ThePanels(c.arguments), *taken);
            ExpectTaken(Serves(c.arguments), *taken);
        } else {
            const std::string& complaint = std::get<std::string>(c.expected);
            ExpectComplaint(ThePanels(c.arguments), complaint, c.arguments);
            // The prefix is added here and not in the table, so any other difference in wording
            // between the two command lines fails the case.
            ExpectComplaint(Serves(c.arguments), "serve: " + complaint, c.arguments);
        }
    }
}

}  // namespace
}  // namespace vaz::windows_test
