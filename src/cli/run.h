// Carries out a checked command line against the switchers on the network.
#pragma once

#include <iostream>

#include "net/system.h"
#include "vaz_ctl_command_line.h"

namespace cli {

enum ExitCode {
    kDone = 0,
    kNoSuchDevice = 1,
    kBadArguments = 2,
    kNoAnswer = 3,
    kDeviceFailed = 4,
    kNetworkFailed = 5,
    kUnconfirmed = 6,
};

// in: the operator's GO for cue run, a line each.
int Run(const Invocation& invocation, net::System& system, std::ostream& out, std::ostream& err,
        std::istream& in = std::cin);

}  // namespace cli
