// Panel figures on the real event loop, in the lab against the simulator:
// the AUTO progress from the click to the swap and the function-key flash,
// against the 250 ms and 100 ms their 5 ms timer periods ask for, and the
// latency from a source key's mouse release to its frame leaving the socket.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "bench_hub.h"
#include "main_window.h"
#include "panel.h"
#include "stamping_system.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Summary {
    double median, p99, min, max, stdev;
};

Summary Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    double square = 0;
    for (const double s : samples) square += (s - mean) * (s - mean);
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    return {at(0.5), at(0.99), samples.front(), samples.back(), std::sqrt(square / samples.size())};
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until the panel's timer has stopped; the time it took.
double RunUntilTimerStops(VA_ZERIDIVE_6284* panel, int timer, Clock::time_point start) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!panel->IsTimerRunning(timer)) loop.quit();
    });
    poll.start(0);
    loop.exec();
    return Ms(Clock::now() - start);
}

void Report(const char* what, const Summary& s, double target) {
    std::printf("%-44s median %8.3f ms  min %8.3f  max %8.3f  sd %6.3f  (%+.1f %% of %.0f ms)\n",
                what, s.median, s.min, s.max, s.stdev, 100.0 * (s.median - target) / target,
                target);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchHub bench;
    StampingSystem& system = bench.system;
    VA_ZERIDIVE_6284* panel = bench.OpenFirstPanel("scripts/bench-panel");
    if (panel == nullptr) return 1;
    constexpr int kRuns = 50;
    std::vector<double> autos, progresses, flashes, latencies;
    for (int i = 0; i < kRuns; ++i) {
        const auto click = Clock::now();
        QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDC_BTN_AUTO), Qt::LeftButton);
        // The click's own exchange pauses 10 ms after the send before the
        // progress starts: both the whole and the progress alone are shown.
        const auto progress = Clock::now();
        autos.push_back(RunUntilTimerStops(panel, VA_ZERIDIVE_6284::kAutoTimer, click));
        progresses.push_back(autos.back() - Ms(progress - click));
    }
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDC_BTN_F1 + 3), Qt::LeftButton);
        flashes.push_back(RunUntilTimerStops(panel, VA_ZERIDIVE_6284::kFunctionFlashTimer, start));
    }
    constexpr int kClicks = 1000;
    for (int i = 0; i < kClicks; ++i) {
        auto* key = panel->GetDlgItemAs<QPushButton>(i % 2 ? IDC_BTN_PGM1 : IDC_BTN_PGM2);
        QTest::mousePress(key, Qt::LeftButton);
        const auto release = Clock::now();
        QTest::mouseRelease(key, Qt::LeftButton);
        latencies.push_back(Ms(system.last_send - release));
    }
    Report("AUTO, click to swap (50 runs)", Summarise(autos), 250);
    Report("AUTO, progress alone (50 runs)", Summarise(progresses), 250);
    Report("function-key flash, click to dark (50 runs)", Summarise(flashes), 100);
    const Summary l = Summarise(latencies);
    std::printf(
        "source key, mouse release to frame sent (%d): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        kClicks, l.median, l.p99, l.max);
    return 0;
}
