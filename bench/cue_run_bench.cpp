// A six-step cue run through show control's cue show, in the lab against a
// simulator (with --drop F --drop-replies F for a lossy link): RUNS runs
// (default 50) of one cue (PGM, PVW, transition, a 100 ms wait, audio,
// volume), alternating between two looks so that every step changes what
// it sets, each timed from GO to the cue's end, less its wait, with the
// state reads it made; after each, the switcher's state read until two
// answers agree, and every step reported confirmed whose setting the
// switcher does not hold counted. Usage: vaz-cue-run-bench [RUNS]   (in
// scripts/lab run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bridge/session_intake.h"
#include "cue/cue_file.h"
#include "cue/cue_show.h"
#include "link/command_catalogue.h"
#include "link/trace.h"
#include "net/forwarding_system.h"
#include "net/real_system.h"
#include "scene/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
using Phase = cue::ShowState::Phase;

class CountingSystem final : public net::ForwardingSystem {
  public:
    explicit CountingSystem(net::System& inner) : net::ForwardingSystem(inner) {}
    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        if (b.size() > devlink::kCodeOffset && b[devlink::kCodeOffset] == devlink::CMD_READ_STATE) {
            ++reads;
        }
        return net::ForwardingSystem::SendTo(s, b, to);
    }
    std::size_t reads = 0;
};

class QuietWindows final : public devlink::LinkMessages {
  public:
    void ShowAppMessage(std::string_view) override {}
    void ShowErrorMessage(std::string_view, std::string_view) override {}
};

constexpr std::uint32_t kWaitMs = 100;

cue::CueList Look(bool second) {
    const std::string text =
        std::string(R"({"version": 1, "name": "Bench", "cues": [{"name": "Six", "steps": [)") +
        (second ? R"({"pgm": "3"}, {"pvw": "4"}, {"transition": "fade"}, )"
                : R"({"pgm": "1"}, {"pvw": "2"}, {"transition": "mix"}, )") +
        R"({"wait": )" + std::to_string(kWaitMs) + "}, " +
        (second ? R"({"audio": "mix"}, {"volume": [1, 90]})"
                : R"({"audio": "afv"}, {"volume": [1, 40]})") +
        "]}]}";
    auto read = cue::ReadCueList(text);
    if (const auto* error = std::get_if<cue::CueError>(&read)) {
        std::fprintf(stderr, "vaz-cue-run-bench: %s\n", cue::Describe(*error).c_str());
        std::exit(1);
    }
    return std::get<cue::CueList>(std::move(read));
}

// The switcher's state as it is: read until two answers in a row agree.
std::optional<devlink::SwitcherAllData> Truth(session::SwitcherSession& session) {
    std::optional<devlink::SwitcherAllData> last;
    for (int i = 0; i < 40; ++i) {
        if (session.Read() != devlink::StateRead::kTaken) continue;
        if (last == session.record()) return last;
        last = session.record();
    }
    return std::nullopt;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    devlink::SetTraceSink([](std::string_view) {});
    net::RealSystem real;
    CountingSystem counting(real);
    QuietWindows windows;
    session::SwitcherSession session(counting, windows);
    session.StartNetwork();
    for (int i = 0; i < 10 && session.Search().found == 0; ++i) {
    }
    if (session.found().empty()) {
        std::fprintf(stderr, "vaz-cue-run-bench: no switcher answered the search\n");
        return 1;
    }
    session.Choose(0);
    bridge::SessionIntake intake(session, [](std::string_view) {});
    cue::CueShow& show = intake.cues();
    const cue::CueList looks[] = {Look(false), Look(true)};
    const std::vector<cue::CueStep>& six = looks[0].cues[0].steps;
    const std::size_t steps = six.size();
    // The steps a read confirms: all but the wait.
    const auto read_steps = static_cast<std::size_t>(std::count_if(
        six.begin(), six.end(),
        [](const cue::CueStep& step) { return step.kind != cue::CueStep::Kind::kWait; }));

    std::vector<double> beyond_waits;
    std::size_t reads = 0, confirmed = 0, false_confirmed = 0, not_confirmed = 0, no_first_read = 0,
                other_stops = 0;
    for (int run = 0; run < runs; ++run) {
        const cue::CueList& look = looks[run % 2];
        show.Load(look, "bench");
        const std::size_t reads_before = counting.reads;
        const Clock::time_point go = Clock::now();
        if (const auto why = show.Go()) {
            std::fprintf(stderr, "vaz-cue-run-bench: GO refused: %s\n", why->c_str());
            return 1;
        }
        while (show.state().phase == Phase::kRunning) {
            if (!session.RunDue()) {
                counting.SleepMs(std::max<std::uint32_t>(session.MsUntilDue().value_or(1), 1));
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - go).count();
        reads += counting.reads - reads_before;
        const cue::ShowState& state = show.state();
        // The steps before the one it stopped at are those reported confirmed.
        const std::size_t done = state.phase == Phase::kStopped
                                     ? static_cast<std::size_t>(std::max(state.step, 0))
                                     : steps;
        if (state.phase == Phase::kStopped) {
            not_confirmed += state.stop == cue::ShowState::Stop::kNotConfirmed;
            no_first_read += state.stop == cue::ShowState::Stop::kNoFirstRead;
            other_stops += state.stop != cue::ShowState::Stop::kNotConfirmed &&
                           state.stop != cue::ShowState::Stop::kNoFirstRead;
        } else {
            beyond_waits.push_back(ms - kWaitMs);
        }
        confirmed += done;
        const auto truth = Truth(session);
        if (!truth) {
            std::fprintf(stderr, "vaz-cue-run-bench: the switcher's state could not be read\n");
            return 1;
        }
        for (std::size_t i = 0; i < done; ++i) {
            const cue::CueStep& step = look.cues[0].steps[i];
            if (step.setting == nullptr) continue;
            false_confirmed += scene::ValueOf(*step.setting, *truth) != step.value;
        }
    }
    std::printf(
        "six-step cue, %d runs: %zu ran to the end, beyond its %u ms wait median %.1f ms, p99 "
        "%.1f ms, max %.1f ms (target under 150 ms); state reads per step read %.2f\n",
        runs, beyond_waits.size(), kWaitMs, Percentile(beyond_waits, 0.5),
        Percentile(beyond_waits, 0.99), Percentile(beyond_waits, 1.0),
        static_cast<double>(reads) /
            static_cast<double>(static_cast<std::size_t>(runs) * read_steps));
    std::printf(
        "stopped: %zu at a step not confirmed, %zu without a first read, %zu otherwise; steps "
        "reported confirmed %zu\n",
        not_confirmed, no_first_read, other_stops, confirmed);
    std::printf("steps reported confirmed that the switcher does not hold: %zu\n", false_confirmed);
    return false_confirmed == 0 ? 0 : 1;
}
