/*
 * Turns the arguments into a CommandLine, or into the first error met. One pass sets the follow
 * period directly and gathers the bridge options aside; they are checked together at the end and
 * handed over only when at least one was given. A repeated --follow or --osc-port replaces the
 * earlier one, while --feedback and --tsl add up.
 */
#include "command_line.h"

#include <algorithm>

#include "switcher_follower.h"

namespace {

// The value of "--name=VALUE" or of "--name VALUE"; nothing when the argument
// is not that option.
std::optional<QString> OptionValue(const QStringList& arguments, qsizetype& i,
                                   const QString& name) {
    const QString& argument = arguments[i];
    if (argument.startsWith(name + "=")) return argument.mid(name.size() + 1);
    if (argument != name) return std::nullopt;
    // An option left without its value gives empty text, not nothing, so the caller answers with
    // that option's own message instead of "unknown argument".
    if (i + 1 >= arguments.size()) return QString();
    // Moves the caller's index onto the value, so its loop does not take the value for an option
    // next.
    return arguments[++i];
}

}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bridge::BridgeOptions bridging;
    bool bridge_asked = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--follow") {
            line.follow_period_ms = SwitcherFollower::kDefaultPeriodMs;
        } else if (argument.startsWith("--follow=")) {
            bool number = false;
            const int period = argument.mid(9).toInt(&number);
            if (!number || period <= 0) {
                return CommandLineError{"--follow=MS needs a period in milliseconds"};
            }
            // Too short a period is raised to the minimum, not refused.
            line.follow_period_ms = std::max(period, SwitcherFollower::kMinimumPeriodMs);
        } else if (const auto port = OptionValue(arguments, i, "--osc-port")) {
            bool number = false;
            const uint value = port->toUInt(&number);
            // Checked before the cast to 16 bits, where 65536 would wrap to 0.
            if (!number || value == 0 || value > 65535) {
                return CommandLineError{"--osc-port needs a port from 1 to 65535"};
            }
            bridging.osc_port = static_cast<std::uint16_t>(value);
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
        } else {
            return CommandLineError{
                "unknown argument (known: --follow[=MS], --osc-port P, --feedback A.B.C.D:PORT, "
                "--tsl A.B.C.D:PORT)"};
        }
    }
    if (bridge_asked) {
        // Copied before CheckOptions so the check sees the period too. It is positive by now, so
        // the cast to unsigned keeps its value.
        if (line.follow_period_ms)
            bridging.follow_ms = static_cast<std::uint32_t>(*line.follow_period_ms);
        if (const auto problem = bridge::CheckOptions(bridging)) {
            return CommandLineError{QString::fromStdString(*problem)};
        }
        line.bridging = std::move(bridging);
    }
    return line;
}
