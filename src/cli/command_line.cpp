/*
 * Turns the program's arguments into an invocation, a text to print or a usage error, and leaves
 * printing and sending to the caller. The parser is built anew for each call: global options and
 * the two fixed commands first, then one subcommand for each row of the device command table.
 * CLI11 writes the given texts into local variables as it parses, with the table's own parse
 * functions as checks. Only after that succeeds are the texts turned into a device choice and a
 * request.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "vaz_version.h"

namespace cli {
namespace {

const char* const kFooter =
    R"(Options go before or after the command; every command has its own --help.

Choosing the switcher: --device takes an index of the search's list (digits),
an address (A.B.C.D) or a name; a switcher whose name looks like an index or
an address is chosen with --device-name NAME. A name matches as the switcher
sends it or as vaz-ctl shows it, escapes included (\x1b for ESC).

Names and other received text are shown with every control character escaped
(\xNN; a backslash as \\); --json carries the exact names, escaped as JSON.

Exit status: 0 done, 1 no such switcher, 2 bad arguments (nothing is sent),
3 no answer in time, 4 the switcher reported a failure, 5 the network could
not be used (a UDP socket that cannot be opened, bound or sent on).
)";

const char* const kCommandFooter =
    "The options of vaz-ctl itself (--device, --device-name, --json, --verbose) go before or\n"
    "after the command; vaz-ctl --help tells how a switcher is chosen and lists the exit\n"
    "statuses.\n";

// CLI11 checks a value by a function that returns what is wrong with it.
CLI::Validator Check(const CommandArgument& argument) {
    // An empty string tells CLI11 that the text is valid. Only whether parse gives a value counts
    // here; the value itself is dropped and worked out again once the whole line has been
    // accepted.
    return CLI::Validator(
        [argument](std::string& text) -> std::string {
            if (argument.parse(text)) return {};
            return std::string("expects ") + argument.expected;
        },
        "");
}

CLI::Validator NonEmpty() {
    // ParseCommandLine takes an empty text to mean that the option was not given, so an explicit
    // --device "" has to be refused here.
    return CLI::Validator([](std::string& text) { return text.empty() ? "is empty" : ""; }, "");
}

// A table row, its CLI11 subcommand and the raw texts given for it; values[i] belongs to
// command->arguments[i].
struct DeviceSubcommand {
    const DeviceCommand* command;
    CLI::App* app;
    std::vector<std::string> values;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    CLI::App app("Finds 6284 switchers on the local network and controls one of them.", "vaz-ctl");
    // Options of vaz-ctl itself are taken after the command as well.
    app.fallthrough();
    app.require_subcommand(1, 1);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("vaz-ctl ") + vaz::kVersion);

    Invocation invocation;
    std::string device, device_name;
    app.add_flag("--json", invocation.json, "machine-readable output (search, state)");
    app.add_flag("--verbose", invocation.verbose, "the link's trace lines on standard error");
    auto* by_any = app.add_option("--device", device,
                                  "the switcher: index, address or name (default: the first)")
                       ->check(NonEmpty());
    auto* by_name = app.add_option("--device-name", device_name,
                                   "the switcher of this name, even one made of digits or dots")
                        ->check(NonEmpty());
    by_any->excludes(by_name);

    auto* search = app.add_subcommand("search", "list the switchers that answer the search");
    auto* state = app.add_subcommand("state", "read and print the switcher's whole state");
    search->footer(kCommandFooter);
    state->footer(kCommandFooter);
    std::vector<DeviceSubcommand> subcommands;
    subcommands.reserve(DeviceCommands().size());
    for (const DeviceCommand& command : DeviceCommands()) {
        DeviceSubcommand& sub = subcommands.emplace_back();
        sub.command = &command;
        sub.app = app.add_subcommand(command.name, command.help);
        sub.app->footer(kCommandFooter);
        // Sized before the loop because each option keeps a reference to its own element; growing
        // values later would leave those references dangling.
        sub.values.resize(command.arguments.size());
        for (std::size_t i = 0; i < command.arguments.size(); ++i) {
            const CommandArgument& argument = command.arguments[i];
            sub.app->add_option(argument.name, sub.values[i], argument.expected)
                ->required()
                ->type_name("")
                ->check(Check(argument));
        }
    }

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CLI11's help and version exceptions are ParseErrors too, so their handlers must stand before
    // the general one, or both would come out as usage errors.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Without a command the whole program's help is shown, as for vaz-ctl --help; vaz-ctl
        // state --help gets that of state.
        if (app.get_subcommands().empty()) return Printout{app.help()};
        return Printout{app.get_subcommands()[0]->help("vaz-ctl")};
    } catch (const CLI::CallForVersion&) {
        return Printout{app.version() + "\n"};
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what()};
    }

    // The excludes rule and NonEmpty leave at most one of the two texts filled; with neither, the
    // invocation keeps its default choice.
    if (!device.empty()) invocation.device = {DeviceChoice::By::kAnyForm, device};
    if (!device_name.empty()) invocation.device = {DeviceChoice::By::kName, device_name};
    if (search->parsed()) {
        invocation.kind = Invocation::Kind::kSearch;
        return invocation;
    }
    if (state->parsed()) {
        invocation.kind = Invocation::Kind::kState;
        return invocation;
    }
    for (const DeviceSubcommand& sub : subcommands) {
        if (!sub.app->parsed()) continue;
        std::vector<std::uint32_t> values;
        for (std::size_t i = 0; i < sub.values.size(); ++i) {
            // The dereference relies on every argument being required and on this same parse
            // having accepted its text during app.parse.
            values.push_back(*sub.command->arguments[i].parse(sub.values[i]));
        }
        invocation.kind = Invocation::Kind::kRequest;
        invocation.request = sub.command->request(values);
        return invocation;
    }
    return UsageError{"no command given"};
}

}  // namespace cli
