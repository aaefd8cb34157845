// vaz-ctl cue: print a cue list file, and run one against the switcher, each
// step confirmed by a read before the next. The file is read while the
// command line is checked, so a bad one sends nothing.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <variant>

#include "cue/cue_list.h"
#include "session/switcher_session.h"
#include "watched_system.h"

namespace CLI {
class App;
}

namespace cli {

struct CueCommand {
    std::filesystem::path file;
    cue::CueList list;
    int from = 0;  // the cue the first GO starts, from 0
    bool dry_run = false;
    bool straight = false;  // every cue in order, no GO waited for
};

// The cue subcommands, as CLI11 fills them in.
struct CueOptions {
    CLI::App* app = nullptr;
    CLI::App* show = nullptr;
    CLI::App* run = nullptr;
    std::string show_file;
    std::string run_file;
    std::string from;
    bool dry_run = false;
    bool straight = false;
};

void AddCueCommands(CLI::App& app, CueOptions& options, const char* footer);

// What the parsed cue subcommand asks for: a list to run, the text of
// `cue show`, or what is wrong with the file or the options.
struct CueShown {
    std::string text;
};
struct CueRefused {
    std::string message;
};
std::variant<CueCommand, CueShown, CueRefused> CueCommandOf(const CueOptions& options);

// Runs the list on the chosen switcher. Without --straight each line of in
// is a GO and its end stops the run; in is read on a thread that may be
// left waiting for a line when the run is over, so it must live as long as
// the program (std::cin). verbose: show control's log lines on err.
int RunCue(const CueCommand& command, session::SwitcherSession& session,
           const WatchedSystem& system, bool verbose, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace cli
