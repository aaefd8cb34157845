#include "serve.h"

#include <csignal>

#include "bridge_runner.h"
#include "run.h"

namespace cli {
namespace {

volatile std::sig_atomic_t stop_signal = 0;

void NoteStop(int signal) {
    stop_signal = signal;
}

// SIGINT and SIGTERM end the bridge's loop instead of the process, so it
// closes its sockets and says so; the old handlers come back afterwards.
class StopSignals {
  public:
    StopSignals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = NoteStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &old_interrupt_);
        ::sigaction(SIGTERM, &action, &old_terminate_);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &old_interrupt_, nullptr);
        ::sigaction(SIGTERM, &old_terminate_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction old_interrupt_ {};
    struct sigaction old_terminate_ {};
};

}  // namespace

int Serve(session::SwitcherSession& session, const bridge::BridgeOptions& options,
          std::ostream& err) {
    const StopSignals signals;
    const auto log = [&err](std::string_view line) {
        err << "vaz-ctl serve: " << line << '\n' << std::flush;
    };
    const bool ran = bridge::RunBridge(
        session, options, [] { return stop_signal != 0; }, log);
    return ran ? kDone : kNetworkFailed;
}

}  // namespace cli
