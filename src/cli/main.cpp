// vaz-ctl: the command-line controller for 6284 switchers.
#include <iostream>
#include <string_view>
#include <vector>

#include "link/terminal_text.h"
#include "net/real_system.h"
#include "run.h"
#include "vaz_ctl_command_line.h"

// A help, version or listing printout ends with status 0 and a usage error with status 2, both
// before a network object exists.
int main(int argc, char** argv) {
    // The views point into argv's own strings, which stay valid until main returns; argv + 1
    // leaves out the program's name.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
        std::cerr << "vaz-ctl: " << devlink::TerminalSafe(error->message)
                  << "\n(vaz-ctl --help lists the commands)\n";
        return cli::kBadArguments;
    }
    if (const auto* printout = std::get_if<cli::Printout>(&parsed)) {
        std::cout << printout->text;
        return cli::kDone;
    }
    // Both other results have returned above, so what is left in parsed is the invocation.
    net::RealSystem system;
    return cli::Run(std::get<cli::Invocation>(parsed), system, std::cout, std::cerr);
}
