/*
 * Turns the argument list into one of three results: a text to print, a usage error, or an
 * invocation ready to run. ParseCommandLine registers the options and subcommands on one CLI11
 * app, parses, and then asks each subcommand in turn whether it was the one given. CLI11 writes
 * through references into local variables and option structs, so these must not move between
 * registration and the last use of their values. Values are checked and the scene and MIDI map
 * files read here, so a mistake in them ends the program before a switcher is contacted.
 */
#include "vaz_ctl_command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <vector>

#include "bridge/midi_options.h"
#include "bridge/show_control_options.h"
#include "midi/profiles.h"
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
not be used (a UDP socket that cannot be opened, bound or sent on), 6 with
--verify or scene recall: a request could not be confirmed by a state read;
cue run: the list stopped before its end. A scene or cue list file that cannot
be read is status 2, and nothing is sent.
as-run reads files only: status 1 when the log's files cannot be read.

--verify reads the switcher's state before a request (no reply: nothing is
sent, status 3) and after it, and compares: a value not taken is sent again
(at most three times), a lost CUT is mended by setting PGM and PVW, a lost
AUTO, FTB or STILL is only reported.
)";

const char* const kCommandFooter =
    "The options of vaz-ctl itself (--device, --device-name, --json, --verbose, --verify) go\n"
    "before or after the command; vaz-ctl --help tells how a switcher is chosen and lists\n"
    "the exit statuses.\n";

// CLI11 checks a value by a function that returns what is wrong with it.
CLI::Validator Check(const CommandArgument& argument) {
    // The argument is captured by copy because CLI11 keeps the validator and calls it later,
    // during the parse.
    return CLI::Validator(
        [argument](std::string& text) -> std::string {
            // Only success counts here: an empty string tells CLI11 that the value is good, and
            // the parsed number is dropped. ParseCommandLine parses the same text again to get it.
            if (argument.parse(text)) return {};
            return std::string("expects ") + argument.expected;
        },
        "");
}

// ParseCommandLine takes an empty string to mean that the option was not given. Without this
// check, --device "" would quietly fall back to the default switcher.
CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) { return text.empty() ? "is empty" : ""; }, "");
}

// serve's options, as CLI11 fills them in: the show-control ones are taken
// from CLI11's results afterwards, in the command line's order, as the panel
// takes them.
struct ServeOptions {
    // Set by AddServe; BridgeOptionsOf reads the parse order from it afterwards.
    CLI::App* app = nullptr;
    std::vector<const CLI::Option*> show_control;  // as bridge::ShowControlOptions()
    std::uint32_t follow_ms = bridge::kDefaultFollowMs;
    // --midi-in, --midi-out, --midi-map and --midi-profile, as MidiOptions() lists them.
    std::vector<std::string> midi_values = std::vector<std::string>(4);
    // Runs parallel to midi_values: entry i is the option whose text lands in midi_values[i].
    // CLI11 holds references to those strings, so that vector must keep its four elements and
    // never grow once AddServe has run.
    std::vector<CLI::Option*> midi;
};

struct MidiOption {
    std::string name, value_name, help;
};

// In ServeOptions::midi's order; the built-in maps by their own names.
std::vector<MidiOption> MidiOptions() {
    std::string profiles;
    for (const midi::BuiltInProfile& profile : midi::BuiltInProfiles()) {
        profiles += (profiles.empty() ? "" : ", ") + std::string(profile.name);
    }
    // The order is relied on by position: MidiSetupOf pairs the entries with input, output, map
    // file and profile, and ParseCommandLine takes entry 0 to be --midi-in. A new option needs a
    // place in those and in midi_values.
    return {
        {"--midi-in", "NAME",
         "a MIDI control surface's input port, the first whose name contains NAME ('list' lists "
         "the ports)"},
        {"--midi-out", "NAME", "the surface's output port, for its lamps"},
        {"--midi-map", "FILE", "the surface's map file (default: --midi-profile default)"},
        {"--midi-profile", "NAME", "a built-in map: " + profiles},
    };
}

void AddServe(CLI::App& app, ServeOptions& serve) {
    serve.app = app.add_subcommand(
        "serve", "the show-control bridge: OSC in, OSC feedback and TSL tally out, until stopped");
    serve.app->footer(kCommandFooter);
    for (const bridge::ShowControlOption& option : bridge::ShowControlOptions()) {
        CLI::Option* added = serve.app->add_option(std::string(option.name))
                                 ->description(std::string(option.help))
                                 ->type_name(std::string(option.value_name))
                                 ->expected(1);
        // CLI11 by default rejects an option of one value that is given twice. TakeAll keeps every
        // value, which BridgeOptionsOf then picks up one by one.
        if (option.repeats) added->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        // Pushed in the table's order, so that a position in show_control is also the option's
        // index in ShowControlOptions().
        serve.show_control.push_back(added);
    }
    serve.app
        ->add_option("--follow", serve.follow_ms,
                     "read the state every MS ms (default 500; 0: only at start and on /vaz/sync)")
        ->type_name("MS");
    for (const auto& [name, value_name, help] : MidiOptions()) {
        // The size before the push is the slot the new option will take, which keeps midi and
        // midi_values in step.
        const std::size_t index = serve.midi.size();
        serve.midi.push_back(
            serve.app->add_option(name, serve.midi_values[index], help)->type_name(value_name));
    }
}

// The surface's setup, none without a port, or what is wrong; the map file
// is read here, so that a bad one stops serve before anything is opened.
std::variant<std::optional<bridge::MidiSetup>, std::string> MidiSetupOf(const ServeOptions& serve) {
    bridge::MidiChoice choice;
    const std::array<std::optional<std::string>*, 4> given{&choice.input, &choice.output,
                                                           &choice.map_file, &choice.profile};
    for (std::size_t i = 0; i < given.size(); ++i) {
        // count() tells an option that was given from one that was not, even if its value is
        // empty; those not given stay nullopt.
        if (serve.midi[i]->count() > 0) *given[i] = serve.midi_values[i];
    }
    return bridge::MidiSetupOf(choice);
}

std::variant<bridge::BridgeOptions, UsageError> BridgeOptionsOf(const ServeOptions& serve) {
    const auto table = bridge::ShowControlOptions();
    bridge::ShowControlChoice choice;
    choice.options.follow_ms = serve.follow_ms;
    // CLI11 notes each value as it takes it, so the n-th time an option is in
    // this order is its n-th result.
    std::vector<std::size_t> taken(table.size(), 0);
    // parse_order() names an option once for each time it was given. For options A and B given as
    // A=x B=y A=z it runs A, B, A; taken for A goes from 0 to 1, so the values are taken as x, y,
    // z.
    for (const CLI::Option* given : serve.app->parse_order()) {
        const auto found = std::find(serve.show_control.begin(), serve.show_control.end(), given);
        // The order also holds serve's other options, such as --follow and the MIDI ones, which
        // are taken elsewhere.
        if (found == serve.show_control.end()) continue;
        const auto index = static_cast<std::size_t>(found - serve.show_control.begin());
        const std::string& value = given->results().at(taken[index]++);
        if (const auto problem = choice.Take(table[index], value)) {
            return UsageError{"serve: " + *problem};
        }
    }
    // Runs once every value is in, as the loop above has seen the options only one at a time.
    if (const auto problem = bridge::CheckShowControl(choice)) {
        return UsageError{"serve: " + *problem};
    }
    auto midi = MidiSetupOf(serve);
    if (const auto* problem = std::get_if<std::string>(&midi)) {
        return UsageError{"serve: " + *problem};
    }
    // Stays empty when no MIDI surface was asked for.
    choice.options.midi = std::get<std::optional<bridge::MidiSetup>>(std::move(midi));
    return choice.options;
}

// Ties one entry of DeviceCommands() to its CLI11 subcommand and the raw texts of its arguments.
// command points into that table rather than owning a copy, so the table must outlive the parse.
struct DeviceSubcommand {
    const DeviceCommand* command;
    CLI::App* app;
    std::vector<std::string> values;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    // fallthrough is set before the first subcommand is added because CLI11 copies that setting
    // into a subcommand when it is created; set later, it would not make "vaz-ctl state --json"
    // work.
    CLI::App app("Finds 6284 switchers on the local network and controls one of them.", "vaz-ctl");
    // Options of vaz-ctl itself are taken after the command as well.
    app.fallthrough();
    // Exactly one command: none, or a second one, is a parse error.
    app.require_subcommand(1, 1);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("vaz-ctl ") + vaz::kVersion);

    Invocation invocation;
    std::string device, device_name;
    app.add_flag("--json", invocation.json, "machine-readable output (search, state, doctor)");
    app.add_flag("--verbose", invocation.verbose, "the link's trace lines on standard error");
    app.add_flag("--verify", invocation.verify,
                 "confirm the request by a state read (exit status 6 when it cannot be)");
    auto* by_any = app.add_option("--device", device,
                                  "the switcher: index, address or name (default: the first)")
                       ->check(NonEmpty());
    auto* by_name = app.add_option("--device-name", device_name,
                                   "the switcher of this name, even one made of digits or dots")
                        ->check(NonEmpty());
    // The exclusion works both ways, so after a successful parse at most one of the two strings is
    // filled.
    by_any->excludes(by_name);

    auto* search = app.add_subcommand("search", "list the switchers that answer the search");
    auto* state = app.add_subcommand("state", "read and print the switcher's whole state");
    search->footer(kCommandFooter);
    state->footer(kCommandFooter);
    auto* doctor = app.add_subcommand(
        "doctor", "say why no switcher is found or answering, and how to mend it");
    doctor->footer(kCommandFooter);
    ServeOptions serve;
    AddServe(app, serve);
    SceneOptions scenes;
    AddSceneCommands(app, scenes, kCommandFooter);
    CueOptions cues;
    AddCueCommands(app, cues, kCommandFooter);
    AsRunOptions as_run;
    AddAsRunCommand(app, as_run, kCommandFooter);
    std::vector<DeviceSubcommand> subcommands;
    // Room for every command up front, so that adding entries never moves those already bound.
    subcommands.reserve(DeviceCommands().size());
    for (const DeviceCommand& command : DeviceCommands()) {
        DeviceSubcommand& sub = subcommands.emplace_back();
        sub.command = &command;
        sub.app = app.add_subcommand(command.name, command.help);
        sub.app->footer(kCommandFooter);
        // Sized before the loop below, which hands CLI11 a reference to each element; growing the
        // vector afterwards would leave those references dangling.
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
    // CLI11 reports help and version by exceptions that derive from ParseError, so their handlers
    // must come before the general one, or --help would end as a usage error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        if (app.get_subcommands().empty()) return Printout{app.help()};
        // The innermost command named: vaz-ctl scene recall --help.
        const CLI::App* asked = app.get_subcommands()[0];
        std::string prefix = "vaz-ctl";
        // Descends to the deepest command given and leaves its own name out of the prefix, because
        // help() appends it. For "scene recall --help" the prefix ends as "vaz-ctl scene" and the
        // usage line names "vaz-ctl scene recall".
        while (!asked->get_subcommands().empty()) {
            prefix += " " + asked->get_name();
            asked = asked->get_subcommands()[0];
        }
        return Printout{asked->help(prefix)};
    } catch (const CLI::CallForVersion&) {
        return Printout{app.version() + "\n"};
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what()};
    }

    // With neither option given, invocation.device keeps its default.
    if (!device.empty()) invocation.device = {DeviceChoice::By::kAnyForm, device};
    if (!device_name.empty()) invocation.device = {DeviceChoice::By::kName, device_name};
    if (doctor->parsed()) {
        invocation.kind = Invocation::Kind::kDoctor;
        return invocation;
    }
    if (search->parsed()) {
        invocation.kind = Invocation::Kind::kSearch;
        return invocation;
    }
    if (state->parsed()) {
        invocation.kind = Invocation::Kind::kState;
        return invocation;
    }
    if (serve.app->parsed()) {
        // Comes before BridgeOptionsOf, so the word that asks for the list is not taken for a
        // port's name, and serve's other options are not looked at.
        if (serve.midi[0]->count() > 0 && serve.midi_values[0] == bridge::kListMidiPorts) {
            return Printout{bridge::ListedPorts(*midiport::RealPorts("vaz-ctl"))};
        }
        auto options = BridgeOptionsOf(serve);
        if (const auto* error = std::get_if<UsageError>(&options)) return *error;
        invocation.kind = Invocation::Kind::kServe;
        invocation.bridge = std::get<bridge::BridgeOptions>(std::move(options));
        return invocation;
    }
    if (scenes.app->parsed()) {
        // Loads the scene file when one is needed. A refusal becomes a usage error, and so exit
        // status 2.
        auto command = SceneCommandOf(scenes);
        if (const auto* shown = std::get_if<SceneShown>(&command)) return Printout{shown->text};
        if (const auto* refused = std::get_if<SceneRefused>(&command)) {
            return UsageError{refused->message};
        }
        invocation.kind = Invocation::Kind::kScene;
        invocation.scene = std::get<SceneCommand>(std::move(command));
        return invocation;
    }
    if (cues.app->parsed()) {
        auto command = CueCommandOf(cues);
        if (const auto* shown = std::get_if<CueShown>(&command)) return Printout{shown->text};
        if (const auto* refused = std::get_if<CueRefused>(&command)) {
            return UsageError{refused->message};
        }
        invocation.kind = Invocation::Kind::kCue;
        invocation.cue = std::get<CueCommand>(std::move(command));
        return invocation;
    }
    if (as_run.app->parsed()) {
        auto command = AsRunCommandOf(as_run);
        if (const auto* refused = std::get_if<AsRunRefused>(&command)) {
            return UsageError{refused->message};
        }
        invocation.kind = Invocation::Kind::kAsRun;
        invocation.as_run = std::get<AsRunCommand>(std::move(command));
        return invocation;
    }
    for (const DeviceSubcommand& sub : subcommands) {
        if (!sub.app->parsed()) continue;
        std::vector<std::uint32_t> values;
        for (std::size_t i = 0; i < sub.values.size(); ++i) {
            // The dereference relies on the parse having run Check on this same text with this
            // same function: a text it could not read has already ended as a usage error.
            values.push_back(*sub.command->arguments[i].parse(sub.values[i]));
        }
        invocation.kind = Invocation::Kind::kRequest;
        // The values are passed in the order of the command's argument table, which is also the
        // order on the command line.
        invocation.request = sub.command->request(values);
        return invocation;
    }
    // CLI11 already rejects a line without a command, so this is reached only if a subcommand is
    // registered above but has no branch here.
    return UsageError{"no command given"};
}

}  // namespace cli
