// Takes on a lossy network, in the lab against a simulator started with
// --drop F --drop-replies F (and --delay-ms for late replies): N mixed PGM,
// PVW and CUT takes with take confirmation off and then on, and for each run
// how many ended on the switcher, how many were told as not confirmed, how
// many missed silently, the datagrams each take cost, the requests sent
// again or mended, how many of those were for a take whose first request
// had arrived (from the simulator's log), and the time from the request to
// its confirmation. Usage: vaz-take-bench [TAKES]   (in scripts/lab run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "link/trace.h"
#include "mixed_takes.h"
#include "net/forwarding_system.h"
#include "net/real_system.h"
#include "session/take_confirmation.h"

namespace {

// Counts the datagrams the program sends, and of them the requests (all but
// the state reads).
class CountingSystem final : public net::ForwardingSystem {
  public:
    explicit CountingSystem(net::System& inner) : net::ForwardingSystem(inner) {}
    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        ++sent;
        if (b.size() > devlink::kCodeOffset && b[devlink::kCodeOffset] != devlink::CMD_READ_STATE) {
            ++requests;
        }
        return net::ForwardingSystem::SendTo(s, b, to);
    }
    std::size_t sent = 0;
    std::size_t requests = 0;
};

// The simulator's log, read on from where it was last read: whether the
// first request it received since then reached its device or was dropped.
class SimLogTail {
  public:
    explicit SimLogTail(const char* path) {
        if (path != nullptr) file_.open(path);
        Skip();
    }
    bool available() const { return file_.is_open(); }
    void Skip() {
        std::string line;
        while (file_.is_open() && std::getline(file_, line)) {
        }
        file_.clear();
    }
    std::optional<bool> FirstRequestArrived() {
        std::vector<std::string> lines;
        for (std::string line; file_.is_open() && std::getline(file_, line);) {
            lines.push_back(line);
        }
        file_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(" RX ") == std::string::npos || IsStateRead(lines[i])) continue;
            const bool dropped = i + 1 < lines.size() &&
                                 lines[i + 1].find(" DROP ") != std::string::npos &&
                                 lines[i + 1].find("(reply lost)") == std::string::npos;
            return !dropped;
        }
        return std::nullopt;
    }

  private:
    // The RX line's bytes follow "len=N "; the code is the 17th.
    static bool IsStateRead(const std::string& line) {
        const std::size_t len = line.find(" len=");
        if (len == std::string::npos) return false;
        std::istringstream bytes(line.substr(line.find(' ', len + 1) + 1));
        std::string byte;
        for (std::size_t i = 0; i <= devlink::kCodeOffset && bytes >> byte; ++i) {
            if (i == devlink::kCodeOffset)
                return std::stoul(byte, nullptr, 16) == devlink::CMD_READ_STATE;
        }
        return false;
    }
    std::ifstream file_;
};

class QuietWindows final : public devlink::LinkMessages {
  public:
    void ShowAppMessage(std::string_view) override {}
    void ShowErrorMessage(std::string_view, std::string_view) override {}
};

// The switcher's state as it is, read until two answers in a row agree: with
// replies late, an answer may be an earlier read's.
std::optional<devlink::SwitcherAllData> Truth(session::SwitcherSession& session) {
    std::optional<devlink::SwitcherAllData> last;
    for (int i = 0; i < 50; ++i) {
        if (session.Read() != devlink::StateRead::kTaken) continue;
        if (last && *last == session.record()) return last;
        last = session.record();
    }
    return std::nullopt;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void Run(session::SwitcherSession& session, CountingSystem& counting, SimLogTail& sim_log,
         bool confirm, int takes) {
    std::size_t reported = 0;
    if (confirm) session.ConfirmTakes([&](const session::Unconfirmed&) { ++reported; });
    struct StopConfirming {
        session::SwitcherSession& session;
        ~StopConfirming() { session.ConfirmTakes({}); }
    } stop{session};
    auto truth = Truth(session);
    if (!truth) {
        std::printf("the switcher never answered\n");
        return;
    }
    session::MixedTakes mixed(truth->pgmCh, truth->pvwCh);
    int ended = 0;
    int told = 0;
    int silent = 0;
    std::size_t datagrams = 0;
    std::size_t repairs = 0;
    std::size_t repairs_of_arrived = 0;
    std::vector<double> confirm_ms;
    for (int take = 0; take < takes; ++take) {
        const std::size_t reported_before = reported;
        const std::size_t sent_before = counting.sent;
        const std::size_t requests_before = counting.requests;
        sim_log.Skip();
        const auto start = std::chrono::steady_clock::now();
        mixed.SendNext(session);
        for (int turn = 0; turn < 200 && session.RunNext(); ++turn) {
        }
        const auto end = std::chrono::steady_clock::now();
        datagrams += counting.sent - sent_before;
        const std::size_t requests = counting.requests - requests_before;
        const std::size_t repaired = requests > 0 ? requests - 1 : 0;
        repairs += repaired;
        if (repaired > 0 && sim_log.FirstRequestArrived().value_or(false)) {
            repairs_of_arrived += repaired;
        }
        if (confirm) {
            confirm_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        truth = Truth(session);
        if (!truth) break;
        const bool on_switcher = mixed.Holds(truth->pgmCh, truth->pvwCh);
        const bool was_told = reported != reported_before;
        ended += on_switcher;
        told += was_told;
        silent += !on_switcher && !was_told;
        mixed.StartFrom(truth->pgmCh, truth->pvwCh);
    }
    std::printf(
        "confirmation %-3s  %d takes: %d ended on the switcher (%.1f %%), %d told, "
        "%d silent misses; %.2f datagrams a take; %zu sent again or mended, %s of them for "
        "a take that had arrived",
        confirm ? "on" : "off", takes, ended, 100.0 * ended / takes, told, silent,
        static_cast<double>(datagrams) / takes, repairs,
        sim_log.available() ? std::to_string(repairs_of_arrived).c_str() : "(no simulator log)");
    if (confirm) {
        std::printf("; request to confirmation median %.1f ms, p99 %.1f ms",
                    Percentile(confirm_ms, 0.5), Percentile(confirm_ms, 0.99));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int takes = argc > 1 ? std::atoi(argv[1]) : 200;
    // The figures, not the link's trace lines.
    devlink::SetTraceSink([](std::string_view) {});
    net::RealSystem real;
    CountingSystem counting(real);
    QuietWindows windows;
    session::SwitcherSession session(counting, windows);
    session.StartNetwork();
    for (int i = 0; i < 10 && session.Search().found == 0; ++i) {
    }
    if (session.found().empty()) {
        std::fprintf(stderr, "vaz-take-bench: no switcher answered the search\n");
        return 1;
    }
    session.Choose(0);
    // The lab names the simulator's log, which tells which takes arrived.
    SimLogTail sim_log(std::getenv("VAZ_SIM_LOG"));
    Run(session, counting, sim_log, false, takes);
    Run(session, counting, sim_log, true, takes);
    return 0;
}
