// vaz-ctl: the command-line controller for 6284 switchers.
#include <iostream>
#include <string_view>
#include <vector>

#include "invocation.h"
#include "net/posix_system.h"
#include "run.h"
#include "vaz_version.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = cli::ParseInvocation(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
        std::cerr << "vaz-ctl: " << error->message << "\n(vaz-ctl --help lists the commands)\n";
        return cli::kBadArguments;
    }
    const cli::Invocation& invocation = std::get<cli::Invocation>(parsed);
    switch (invocation.kind) {
        case cli::Invocation::Kind::kHelp:
            std::cout << cli::kUsage;
            return cli::kDone;
        case cli::Invocation::Kind::kVersion:
            std::cout << "vaz-ctl " << vaz::kVersion << '\n';
            return cli::kDone;
        default:
            break;
    }
    net::PosixSystem system;
    return cli::Run(invocation, system, std::cout, std::cerr);
}
