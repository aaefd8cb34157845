// vaz-switcher-sim: stands in for model 6284 switchers so the panel can be
// tried and tested without hardware. Run it only inside the lab's network
// namespaces (scripts/lab), never on a real network.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "link/device_link.h"
#include "link/terminal_text.h"
#include "pktinfo_socket.h"
#include "sim_log.h"
#include "sim_options.h"
#include "simulator.h"

// Checks the options, opens the log, takes the UDP port and then hands control to the simulator
// until Run returns. Exit status 2 means bad options, 1 a log, port or control input that could
// not be opened; otherwise the status is Run's.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const sim::ParsedOptions parsed = sim::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "vaz-switcher-sim: %s (see --help)\n",
                     devlink::TerminalSafe(parsed.error).c_str());
        return 2;
    }
    for (const std::string& warning : parsed.warnings) {
        std::fprintf(stderr, "vaz-switcher-sim: warning: %s\n",
                     devlink::TerminalSafe(warning).c_str());
    }
    const sim::SimOptions& options = *parsed.options;
    // Answered before anything is opened, so help works even while the port is taken.
    if (options.help) {
        std::fputs(sim::HelpText().c_str(), stdout);
        return 0;
    }

    std::FILE* out = stdout;
    if (!options.log_path.empty()) {
        // Opened for appending, so earlier runs' entries stay.
        out = std::fopen(options.log_path.c_str(), "a");
        if (out == nullptr) {
            std::perror(options.log_path.c_str());
            return 1;
        }
    }
    std::string error;
    // Bound before the control input is opened, so a taken port ends the program before a FIFO is
    // made.
    auto socket = sim::PktinfoSocket::Bind(devlink::kSwitcherPort, error);
    if (!socket) {
        std::fprintf(stderr, "vaz-switcher-sim: cannot listen on UDP port %u: %s\n",
                     devlink::kSwitcherPort, error.c_str());
        return 1;
    }
    // Declared before the simulator that is given it, so it is destroyed after it.
    sim::SimLog log(out);
    sim::Simulator simulator(options, log);
    if (!options.control_path.empty()) {
        auto control = sim::FrontPanelInput::Open(options.control_path, error);
        if (!control) {
            std::fprintf(stderr, "vaz-switcher-sim: cannot take commands from %s: %s\n",
                         sim::ShownControlText(options.control_path).c_str(), error.c_str());
            return 1;
        }
        // The input is moved in, so the FIFO's removal now rests with the simulator's side.
        simulator.AttachFrontPanel(std::move(*control));
    }
    const int status = simulator.Run(*socket);
    if (out != stdout) std::fclose(out);
    return status;
}
