#include "panel_command_line.h"

#include <algorithm>

#include "net/ipv4_text.h"
#include "switcher_follower.h"
#include "vaz_version.h"
#include "web/web_server.h"

namespace {

const char* const kHelp =
    "Usage: VA_ZERIDIVE [options]\n"
    "The control panel for model 6284 video switchers on the local network.\n"
    "\n"
    "  --follow[=MS], --follow MS   follow the switcher: read its state every MS ms\n"
    "                               (1000 by default, 200 at the least) for this run\n"
    "  --osc-port P                 show control for this run: OSC on UDP port P (9000)\n"
    "  --feedback A.B.C.D:PORT      show control for this run: OSC feedback there (repeat)\n"
    "  --tsl A.B.C.D:PORT           show control for this run: TSL UMD 5.0 tally there (repeat)\n"
    "  --web-port P                 show control for this run: the web panel on TCP port P\n"
    "  --web-bind A.B.C.D           the web panel on this address only (every IPv4 address)\n"
    "  --web-pin PIN                ask the web panel's users for this PIN (letters, digits)\n"
    "  --help                       this text\n"
    "  --version                    the program's version\n"
    "\n"
    "Options take their value after '=' or as the next argument. Exit status: 0 done,\n"
    "2 bad arguments, 5 the OSC or web port given here cannot be had.\n";

// The value of "--name=VALUE" or of "--name VALUE"; nothing when the argument
// is not that option.
std::optional<QString> OptionValue(const QStringList& arguments, qsizetype& i,
                                   const QString& name) {
    const QString& argument = arguments[i];
    if (argument.startsWith(name + "=")) return argument.mid(name.size() + 1);
    if (argument != name) return std::nullopt;
    if (i + 1 >= arguments.size()) return QString();
    return arguments[++i];
}

// --follow takes its period as "--follow=MS", as the next argument when that
// is no option, or not at all.
std::optional<QString> FollowPeriod(const QStringList& arguments, qsizetype& i) {
    if (arguments[i].startsWith("--follow=")) return arguments[i].mid(9);
    if (i + 1 < arguments.size() && !arguments[i + 1].startsWith("-")) return arguments[++i];
    return std::nullopt;
}

// A port from 1 to 65535, or nothing.
std::optional<std::uint16_t> PortNumber(const QString& text) {
    bool number = false;
    const uint value = text.toUInt(&number);
    if (!number || value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<CommandLineAnswer> AnswerAsked(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == "--help") return CommandLineAnswer{kHelp};
        if (argument == "--version") {
            return CommandLineAnswer{QString("VA_ZERIDIVE %1\n").arg(vaz::kVersion)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<CommandLine, CommandLineAnswer, CommandLineError> ParseCommandLine(
    const QStringList& arguments) {
    if (auto answer = AnswerAsked(arguments)) return *std::move(answer);
    CommandLine line;
    bridge::BridgeOptions bridging;
    bool bridge_asked = false;
    bool web_detail_given = false;  // --web-bind or --web-pin
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--follow" || argument.startsWith("--follow=")) {
            const std::optional<QString> given = FollowPeriod(arguments, i);
            if (!given) {
                line.follow_period_ms = SwitcherFollower::kDefaultPeriodMs;
                continue;
            }
            bool number = false;
            const int period = given->toInt(&number);
            if (!number || period <= 0) {
                return CommandLineError{"--follow=MS needs a period in milliseconds"};
            }
            line.follow_period_ms = std::max(period, SwitcherFollower::kMinimumPeriodMs);
        } else if (const auto port = OptionValue(arguments, i, "--osc-port")) {
            const auto value = PortNumber(*port);
            if (!value) return CommandLineError{"--osc-port needs a port from 1 to 65535"};
            bridging.osc_port = *value;
            bridge_asked = true;
        } else if (const auto feedback = OptionValue(arguments, i, "--feedback")) {
            const auto target = bridge::ParseTarget(feedback->toStdString());
            if (!target) return CommandLineError{"--feedback needs A.B.C.D:PORT"};
            bridging.feedback.push_back(*target);
            bridge_asked = true;
        } else if (const auto tally = OptionValue(arguments, i, "--tsl")) {
            const auto target = bridge::ParseTarget(tally->toStdString());
            if (!target) return CommandLineError{"--tsl needs A.B.C.D:PORT"};
            bridging.tsl.push_back(*target);
            bridge_asked = true;
        } else if (const auto web_port = OptionValue(arguments, i, "--web-port")) {
            const auto value = PortNumber(*web_port);
            if (!value) return CommandLineError{"--web-port needs a port from 1 to 65535"};
            bridging.web_port = *value;
            bridge_asked = true;
        } else if (const auto bind = OptionValue(arguments, i, "--web-bind")) {
            const auto address = net::ParseIpv4(bind->toStdString());
            if (!address) return CommandLineError{"--web-bind needs an IPv4 address: A.B.C.D"};
            bridging.web_bind = *address;
            web_detail_given = true;
        } else if (const auto pin = OptionValue(arguments, i, "--web-pin")) {
            const std::string text = pin->toStdString();
            if (const auto problem = bridge::CheckWebPin(text)) {
                return CommandLineError{
                    QString("--web-pin: %1").arg(QString::fromStdString(*problem))};
            }
            bridging.web_pin = web::SamePin(text);
            web_detail_given = true;
        } else {
            return CommandLineError{
                "unknown argument (known: --follow[=MS], --osc-port P, --feedback A.B.C.D:PORT, "
                "--tsl A.B.C.D:PORT, --web-port P, --web-bind A.B.C.D, --web-pin PIN, --help, "
                "--version)"};
        }
    }
    if (web_detail_given && bridging.web_port == 0) {
        return CommandLineError{"--web-bind and --web-pin go with --web-port"};
    }
    if (bridge_asked) {
        if (line.follow_period_ms)
            bridging.follow_ms = static_cast<std::uint32_t>(*line.follow_period_ms);
        if (const auto problem = bridge::CheckOptions(bridging)) {
            return CommandLineError{QString::fromStdString(*problem)};
        }
        line.bridging = std::move(bridging);
    }
    return line;
}
