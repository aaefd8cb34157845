#include "cue_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>

#include "asrun/as_run_log.h"
#include "bridge/session_intake.h"
#include "cue/cue_file.h"
#include "cue/cue_folder.h"
#include "cue/cue_list_text.h"
#include "cue/cue_show.h"
#include "cue_go_input.h"
#include "link/terminal_text.h"
#include "run.h"
#include "scene/scene_folder.h"

namespace cli {
namespace {

using Phase = cue::ShowState::Phase;

// How long a turn waits when the session names no time: only what it hears
// in its own turns can move the cue on then.
constexpr std::uint32_t kIdleTurnMs = 10;

const char* const kRunFooter =
    "Without --straight each Enter is GO: it starts the cue the prompt names, or, after a\n"
    "stop, that step again; the end of input (Ctrl-D) stops the run where it is.\n"
    "Exit status: 0 the list ran to its end, every step confirmed by a read; 2 a bad file\n"
    "or option (nothing sent); 3 no state reply to the first reads of a cue (it sent\n"
    "nothing); 5 the network could not be used; 6 stopped before the end: a step not\n"
    "confirmed, a change on air the list did not make, or the end of input.\n\n";

std::variant<cue::CueList, CueRefused> Load(const std::string& file) {
    auto loaded = cue::LoadCueList(file);
    if (const auto* error = std::get_if<cue::CueError>(&loaded)) {
        // The command line's refusals are made terminal-safe where they are printed.
        return CueRefused{"cue: " + scene::PathText(file) + ": " + cue::Describe(*error)};
    }
    return std::get<cue::CueList>(std::move(loaded));
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// --from: a cue's number from 1, else a cue's exact name.
std::optional<int> CueNamed(const cue::CueList& list, const std::string& wanted) {
    const int count = static_cast<int>(list.cues.size());
    int number = 0;
    const char* end = wanted.data() + wanted.size();
    const auto [at, error] = std::from_chars(wanted.data(), end, number);
    if (error == std::errc() && at == end && number >= 1 && number <= count) return number - 1;
    const auto named = std::find_if(list.cues.begin(), list.cues.end(),
                                    [&wanted](const cue::Cue& cue) { return cue.name == wanted; });
    if (named == list.cues.end()) return std::nullopt;
    return static_cast<int>(named - list.cues.begin());
}

// cue 2 "Welcome", as the show's own lines name a cue.
std::string CueTitle(const cue::CueList& list, int index) {
    const std::string name = index >= 0 && index < static_cast<int>(list.cues.size())
                                 ? list.cues[static_cast<std::size_t>(index)].name
                                 : std::string();
    return "cue " + std::to_string(index + 1) + " \"" + devlink::TerminalSafe(name) + "\"";
}

// One turn of the session; how long to wait before the next.
std::uint32_t Turn(session::SwitcherSession& session) {
    if (session.RunDue()) return 0;
    return std::max<std::uint32_t>(session.MsUntilDue().value_or(kIdleTurnMs), 1);
}

// What GO would do now, told once each time it changes.
class GoPrompt {
  public:
    GoPrompt(const cue::CueShow& show, std::ostream& out) : show_(show), out_(out) {}

    void Tell() {
        const cue::ShowState& state = show_.state();
        GoStarts now;
        if (state.phase == Phase::kReady) now = {state.next, -1};
        if (state.phase == Phase::kStopped) now = {state.current, state.step};
        if (now == told_) return;
        told_ = now;
        if (now.cue < 0) return;
        out_ << "Enter is GO for " << CueTitle(show_.list(), now.cue);
        if (now.step >= 0) out_ << " from step " << now.step + 1 << " again";
        out_ << " (end of input stops)\n" << std::flush;
    }

  private:
    // The cue GO starts, and the step it starts from when it retries one;
    // no cue while a cue runs or the list has ended.
    struct GoStarts {
        int cue = -1;
        int step = -1;
        friend bool operator==(const GoStarts&, const GoStarts&) = default;
    };

    const cue::CueShow& show_;
    std::ostream& out_;
    GoStarts told_;
};

// The run's status once it is over: state is the show as it was when it
// ended or was stopped by the end of input.
int Outcome(const cue::ShowState& state, const cue::CueList& list, std::ostream& err) {
    switch (state.phase) {
        case Phase::kDone:
            return kDone;
        case Phase::kStopped:
            err << "vaz-ctl: cue: " << devlink::TerminalSafe(state.reason) << '\n';
            return state.stop == cue::ShowState::Stop::kNoFirstRead ? kNoAnswer : kUnconfirmed;
        case Phase::kReady:
            err << "vaz-ctl: cue: stopped by the end of input before " << CueTitle(list, state.next)
                << '\n';
            return kUnconfirmed;
        case Phase::kRunning:
            err << "vaz-ctl: cue: stopped by the end of input in " << CueTitle(list, state.current)
                << ", step " << state.step + 1 << '\n';
            return kUnconfirmed;
        case Phase::kEmpty:
            break;
    }
    err << "vaz-ctl: cue: no cue list loaded\n";
    return kUnconfirmed;
}

// Every cue in order, each started as the one before it ends.
cue::ShowState RunStraight(cue::CueShow& show, session::SwitcherSession& session,
                           const WatchedSystem& system) {
    while (show.state().phase == Phase::kRunning && system.failure().empty()) {
        if (const std::uint32_t ms = Turn(session)) session.system().SleepMs(ms);
    }
    return show.state();
}

// Each GO as the operator presses it, until the list ends or the input does.
cue::ShowState RunByGo(cue::CueShow& show, session::SwitcherSession& session,
                       const WatchedSystem& system, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    CueGoInput input(in);
    GoPrompt prompt(show, out);
    while (show.state().phase != Phase::kDone && system.failure().empty()) {
        prompt.Tell();
        const std::optional<CueGoInput::Press> press = input.Wait(Turn(session));
        if (press == CueGoInput::Press::kEnded) {
            cue::ShowState ended = show.state();
            show.Stop();
            return ended;
        }
        if (press != CueGoInput::Press::kGo) continue;
        if (const auto why = show.Go()) {
            err << "vaz-ctl: cue: GO: " << devlink::TerminalSafe(*why) << '\n';
        }
    }
    return show.state();
}

}  // namespace

void AddCueCommands(CLI::App& app, CueOptions& options, const char* footer) {
    options.app = app.add_subcommand("cue", "show or run a cue list");
    options.app->require_subcommand(1, 1);
    options.app->footer(footer);
    options.show = options.app->add_subcommand("show", "print a cue list file's cues and steps");
    options.show->add_option("FILE", options.show_file, "the cue list file")->required();
    options.show->footer(footer);
    options.run = options.app->add_subcommand(
        "run", "run a cue list, GO by GO, each step confirmed by a read before the next");
    options.run->add_option("FILE", options.run_file, "the cue list file")->required();
    options.run->add_flag("--dry-run", options.dry_run,
                          "read the switcher and print what each step would change; send nothing");
    options.run->add_option("--from", options.from, "the first GO starts this cue")
        ->type_name("CUE (a number from 1 or a cue's name)");
    options.run->add_flag("--straight", options.straight,
                          "run every cue in order, each as soon as the one before has ended");
    options.run->footer(std::string(kRunFooter) + footer);
}

std::variant<CueCommand, CueShown, CueRefused> CueCommandOf(const CueOptions& options) {
    const std::string& file = options.show->parsed() ? options.show_file : options.run_file;
    auto loaded = Load(file);
    if (auto* refused = std::get_if<CueRefused>(&loaded)) return std::move(*refused);
    cue::CueList& list = std::get<cue::CueList>(loaded);
    if (options.show->parsed()) return CueShown{Lines(cue::ShownCueList(list))};
    CueCommand command;
    command.file = file;
    command.dry_run = options.dry_run;
    command.straight = options.straight;
    if (!options.from.empty()) {
        const std::optional<int> from = CueNamed(list, options.from);
        if (!from) {
            return CueRefused{"cue run: --from " + options.from + ": " + scene::PathText(file) +
                              " has no such cue (cues 1 to " + std::to_string(list.cues.size()) +
                              ", or a cue's exact name)"};
        }
        command.from = *from;
    }
    command.list = std::move(list);
    return command;
}

int RunCue(const CueCommand& command, session::SwitcherSession& session,
           const WatchedSystem& system, bool verbose, std::istream& in, std::ostream& out,
           std::ostream& err) {
    // What goes on air while the list runs is kept, as whoever holds a session keeps it.
    asrun::AsRunLog as_run(session, scene::DataFolder(), [&err](std::string_view line) {
        err << "vaz-ctl: as-run log: " << devlink::TerminalSafe(line) << '\n';
    });
    // Show control's lines are the log's, safe for a terminal already.
    bridge::SessionIntake intake(session, [&err, verbose](std::string_view line) {
        if (verbose) err << line << '\n';
    });
    cue::CueShow& show = intake.cues();
    const bridge::CueListeners::Handle listener =
        intake.AddCueListener({}, [&out](const std::string& line) {
            out << devlink::TerminalSafe(line) << '\n' << std::flush;
        });
    show.Load(command.list, scene::PathText(command.file.stem()));
    show.SetStraight(command.straight);
    show.SetDryRun(command.dry_run);
    show.StartAt(command.from);
    if (command.dry_run) out << "dry run: the switcher is read, nothing is sent\n";

    cue::ShowState ended;
    if (command.straight) {
        if (const auto why = show.Go()) {
            err << "vaz-ctl: cue: " << devlink::TerminalSafe(*why) << " (nothing sent)\n";
            return kNoAnswer;
        }
        ended = RunStraight(show, session, system);
    } else {
        ended = RunByGo(show, session, system, in, out, err);
    }
    if (!system.failure().empty()) {
        err << "vaz-ctl: cue: " << system.failure() << '\n';
        return kNetworkFailed;
    }
    return Outcome(ended, command.list, err);
}

}  // namespace cli
