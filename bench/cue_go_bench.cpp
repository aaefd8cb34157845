// GO to the first step's frame on the fake network: a cue list of one cue
// whose first step is a PGM, loaded into show control's cue show and GO
// pressed, timed from the GO to the frame's send, RUNS times (default
// 1000), the program alternating so that every GO changes it. The fake
// network answers at once, so this is the program's own share, as a key's
// frame is measured. Usage: vaz-cue-go-bench [RUNS]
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
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link/trace.h"
#include "link_harness.h"
#include "power_on_record.h"

namespace {

using Clock = std::chrono::steady_clock;

class QuietWindows final : public devlink::LinkMessages {
  public:
    void ShowAppMessage(std::string_view) override {}
    void ShowErrorMessage(std::string_view, std::string_view) override {}
};

cue::CueList ListTaking(int source) {
    const std::string text = R"({"version": 1, "name": "Bench", "cues": [{"name": "Take", )"
                             R"("steps": [{"pgm": ")" +
                             std::to_string(source) + R"("}, {"pvw": "4"}]}]})";
    auto read = cue::ReadCueList(text);
    if (const auto* error = std::get_if<cue::CueError>(&read)) {
        std::fprintf(stderr, "vaz-cue-go-bench: %s\n", cue::Describe(*error).c_str());
        std::exit(1);
    }
    return std::get<cue::CueList>(std::move(read));
}

// One turn of the session, or the fake time moved on to its next work.
void Turn(session::SwitcherSession& session, net::FakeSystem& network) {
    if (!session.RunDue())
        network.SleepMs(std::max<std::uint32_t>(session.MsUntilDue().value_or(1), 1));
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    devlink::SetTraceSink([](std::string_view) {});
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers(network);
    switchers.Add(testing_support::FakeSwitcher("SIM1", testing_support::kDeviceA, {0x42, 1, 0x21},
                                                test_support::PowerOn()));
    std::optional<Clock::time_point> frame_left;
    switchers.on_request = [&frame_left](const net::FakeSystem::SentDatagram& sent) {
        if (frame_left || sent.bytes.size() <= devlink::kCodeOffset) return;
        const std::uint8_t code = sent.bytes[devlink::kCodeOffset];
        if (code == devlink::CMD_PGM) frame_left = Clock::now();
    };
    QuietWindows windows;
    session::SwitcherSession session(network, windows);
    session.StartNetwork();
    if (session.Search().found == 0) {
        std::fprintf(stderr, "vaz-cue-go-bench: the fake switcher did not answer\n");
        return 1;
    }
    session.Choose(0);
    bridge::SessionIntake intake(session, [](std::string_view) {});
    cue::CueShow& show = intake.cues();
    const cue::CueList lists[] = {ListTaking(2), ListTaking(3)};

    std::vector<double> go_to_frame;
    int not_ended = 0;
    for (int run = 0; run < runs; ++run) {
        show.Load(lists[run % 2], "bench");
        frame_left.reset();
        const Clock::time_point go = Clock::now();
        if (const auto why = show.Go()) {
            std::fprintf(stderr, "vaz-cue-go-bench: GO refused: %s\n", why->c_str());
            return 1;
        }
        for (int turn = 0; turn < 1000 && !frame_left; ++turn) Turn(session, network);
        if (frame_left) {
            go_to_frame.push_back(
                std::chrono::duration<double, std::milli>(*frame_left - go).count());
        }
        // The cue confirmed to its end before the next GO.
        for (int turn = 0; turn < 1000 && show.state().phase == cue::ShowState::Phase::kRunning;
             ++turn) {
            Turn(session, network);
        }
        not_ended += show.state().phase != cue::ShowState::Phase::kDone;
    }
    std::printf(
        "GO to the first step's frame, %d GOs on the fake network: median %.3f ms, p99 %.3f ms, "
        "max %.3f ms (target p99 under 1 ms); frames %zu; cues not ended confirmed %d\n",
        runs, Percentile(go_to_frame, 0.5), Percentile(go_to_frame, 0.99),
        Percentile(go_to_frame, 1.0), go_to_frame.size(), not_ended);
    return go_to_frame.size() == static_cast<std::size_t>(runs) && not_ended == 0 ? 0 : 1;
}
