/*
 * Turns the arguments after the program's name into settings for the run, a text to print or an
 * error message. ParseCommandLine first lets AnswerAsked look through the whole list, then walks
 * it once with an index that the helpers move past a value given as the next argument. The
 * show-control options come from the table bridge::ShowControlOptions() gives, which help, the
 * unknown-argument message and parsing all go over. What those options gather is checked together
 * after the last argument, because the follow period belongs to it and may come later.
 */
#include "panel_command_line.h"

#include <algorithm>

#include "bridge/show_control_options.h"
#include "switcher_follower.h"
#include "vaz_version.h"

namespace {

// The show-control lines come from the options' own table, between these.
const char* const kHelpHead =
    "Usage: VA_ZERIDIVE [options]\n"
    "The control panel for model 6284 video switchers on the local network.\n"
    "\n"
    "  --follow[=MS], --follow MS   follow the switcher: read its state every MS ms\n"
    "                               (1000 by default, 200 at the least) for this run\n";
const char* const kHelpTail =
    "  --help                       this text\n"
    "  --version                    the program's version\n"
    "\n"
    "Options take their value after '=' or as the next argument. Exit status: 0 done,\n"
    "2 bad arguments, 5 the OSC or web port given here cannot be had.\n";
// Width of the usage column with its closing space, without the two-space indent: a description
// starts after 2 + 29 = 31 characters, in line with the hand-spaced text of kHelpHead.
constexpr qsizetype kHelpColumn = 29;

QString Help() {
    QString help = kHelpHead;
    for (const bridge::ShowControlOption& option : bridge::ShowControlOptions()) {
        const QString usage =
            QString::fromUtf8(option.name) + " " + QString::fromUtf8(option.value_name);
        // leftJustified pads but does not cut: a usage longer than 28 characters pushes its
        // description to the right, and the last space still keeps the two apart.
        help += "  " + usage.leftJustified(kHelpColumn - 1) + " ";
        if (!option.web_detail) help += "show control for this run: ";
        help += QString::fromUtf8(option.help) + "\n";
    }
    return help + kHelpTail;
}

QString UnknownArgument() {
    QString known = "--follow[=MS]";
    for (const bridge::ShowControlOption& option : bridge::ShowControlOptions()) {
        known += ", " + QString::fromUtf8(option.name) + " " + QString::fromUtf8(option.value_name);
    }
    return "unknown argument (known: " + known + ", --help, --version)";
}

// The value of "--name=VALUE" or of "--name VALUE"; nothing when the argument
// is not that option.
std::optional<QString> OptionValue(const QStringList& arguments, qsizetype& i,
                                   const QString& name) {
    const QString& argument = arguments[i];
    // The "=" is part of the match, so a longer option that begins with this name is not taken for
    // it. "--osc-port=" yields an empty string, which still counts as this option.
    if (argument.startsWith(name + "=")) return argument.mid(name.size() + 1);
    if (argument != name) return std::nullopt;
    // The option came last with no value: an empty string rather than nothing, so that Take judges
    // it and it is not reported as an unknown argument.
    if (i + 1 >= arguments.size()) return QString();
    // Whatever comes next is the value, even if it starts with a dash; FollowPeriod is stricter
    // because its value may be left out.
    return arguments[++i];
}

// --follow takes its period as "--follow=MS", as the next argument when that
// is no option, or not at all.
std::optional<QString> FollowPeriod(const QStringList& arguments, qsizetype& i) {
    if (arguments[i].startsWith("--follow=")) return arguments[i].mid(9);
    // "--follow 500" takes both arguments; in "--follow --osc-port 7000" the dash leaves the next
    // argument for the main loop.
    if (i + 1 < arguments.size() && !arguments[i + 1].startsWith("-")) return arguments[++i];
    return std::nullopt;
}

// The option points into the bridge's table and is not a copy, so it is good only as long as that
// table is.
struct GivenOption {
    const bridge::ShowControlOption* option;
    QString value;
};

// The show-control option that arguments[i] is, with its value (i moves on
// past a value given as the next argument); nothing when it is none of them.
std::optional<GivenOption> GivenShowControlOption(const QStringList& arguments, qsizetype& i) {
    for (const bridge::ShowControlOption& option : bridge::ShowControlOptions()) {
        // OptionValue moves i only on a match, so names that do not fit can be tried in turn on
        // the same argument.
        if (auto value = OptionValue(arguments, i, QString::fromUtf8(option.name))) {
            return GivenOption{&option, *std::move(value)};
        }
    }
    return std::nullopt;
}

// Looks at each argument by itself, so "--osc-port --help" prints the help too. The first of the
// two found decides.
std::optional<CommandLineAnswer> AnswerAsked(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == "--help") return CommandLineAnswer{Help()};
        if (argument == "--version") {
            return CommandLineAnswer{QString("VA_ZERIDIVE %1\n").arg(vaz::kVersion)};
        }
    }
    return std::nullopt;
}

}  // namespace

// The first bad argument ends the parse with its message; a partly filled CommandLine is never
// returned.
std::variant<CommandLine, CommandLineAnswer, CommandLineError> ParseCommandLine(
    const QStringList& arguments) {
    if (auto answer = AnswerAsked(arguments)) return *std::move(answer);
    CommandLine line;
    bridge::ShowControlChoice show_control;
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
            // toInt clears the flag for text that is no number, for an empty value ("--follow=")
            // and for one too large for an int.
            if (!number || period <= 0) {
                return CommandLineError{"--follow=MS needs a period in milliseconds"};
            }
            // A short period is raised, not refused: with the minimum of 200 the help states, 50
            // becomes 200 and 500 stays. A later --follow replaces an earlier one.
            line.follow_period_ms = std::max(period, SwitcherFollower::kMinimumPeriodMs);
            continue;
        }
        const auto given = GivenShowControlOption(arguments, i);
        if (!given) return CommandLineError{UnknownArgument()};
        if (const auto problem = show_control.Take(*given->option, given->value.toStdString())) {
            return CommandLineError{QString::fromStdString(*problem)};
        }
    }
    if (show_control.asked) {
        // Without --follow the bridge's options keep the follow_ms they already have. The cast
        // loses nothing, as the period is positive here.
        if (line.follow_period_ms) {
            show_control.options.follow_ms = static_cast<std::uint32_t>(*line.follow_period_ms);
        }
        if (const auto problem = bridge::CheckShowControl(show_control)) {
            return CommandLineError{QString::fromStdString(*problem)};
        }
        line.bridging = std::move(show_control.options);
    }
    return line;
}
