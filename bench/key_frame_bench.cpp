// A source key's mouse release to its frame leaving the socket, 1000 clicks
// on the real event loop in the lab, with each slow click split into the
// program's share (release to socket opened), the socket's set-up and the
// send itself, and options that take suspected causes of a tail away or
// add them: scripts/bench-key-frame runs it beside the paced bare send loop.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "panel.h"
#include "stamping_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Options {
    int every_ms = 0;           // 0: the next click as soon as the last one returns
    bool hidden = false;        // no window shown: nothing is painted
    bool trace_stdout = false;  // trace lines to standard output, as the program writes them
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--every-ms" && i + 1 < argc) {
            options.every_ms = std::atoi(argv[++i]);
            if (options.every_ms < 1) return false;
        } else if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--trace-stdout") {
            options.trace_stdout = true;
        } else {
            return false;
        }
    }
    return true;
}

// Runs the event loop until the given moment, as the program idles between
// two clicks of an operator.
void RunUntil(Clock::time_point when) {
    const double left = Ms(when - Clock::now());
    if (left <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Split {
    double whole, program, socket_setup, send;
};

// "release to socket X ms, socket set-up Y ms, sendto Z ms", each the mean
// over the given clicks.
void PrintMeanSplit(std::span<const Split> clicks) {
    Split sum{};
    for (const Split& s : clicks) {
        sum.program += s.program;
        sum.socket_setup += s.socket_setup;
        sum.send += s.send;
    }
    const auto n = static_cast<double>(clicks.size());
    std::printf("release to socket %.3f ms, socket set-up %.3f ms, sendto %.3f ms", sum.program / n,
                sum.socket_setup / n, sum.send / n);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: vaz-key-frame-bench [--every-ms N] [--hidden] [--trace-stdout]\n");
        return 2;
    }
    if (!options.trace_stdout) devlink::SetTraceSink([](std::string_view) {});
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    StampingSystem system;
    CVA_ZERIDIVEDlg hub(system);
    hub.Create(nullptr);
    if (!options.hidden) hub.show();
    QTest::mouseClick(hub.GetDlgItemAs<QPushButton>(IDC_BTN_SCAN), Qt::LeftButton);
    VA_ZERIDIVE_6284* panel = hub.panel();
    if (panel == nullptr) {
        std::fprintf(stderr, "no switcher answered: run in the lab (scripts/bench-key-frame)\n");
        return 1;
    }
    RunUntil(Clock::now() + std::chrono::milliseconds(300));  // the new panel's first paint
    constexpr int kClicks = 1000;
    std::vector<Split> splits;
    std::vector<double> on_wire;  // the same clicks, to the frame on the wire
    const auto first = Clock::now();
    for (int i = 0; i < kClicks; ++i) {
        if (options.every_ms > 0) RunUntil(first + i * std::chrono::milliseconds(options.every_ms));
        auto* key = panel->GetDlgItemAs<QPushButton>(i % 2 ? IDC_BTN_PGM1 : IDC_BTN_PGM2);
        QTest::mousePress(key, Qt::LeftButton);
        const auto release = Clock::now();
        QTest::mouseRelease(key, Qt::LeftButton);
        splits.push_back({Ms(system.last_send - release), Ms(system.opening - release),
                          Ms(system.sending - system.opening),
                          Ms(system.last_send - system.sending)});
        if (system.frame_on_wire > release) on_wire.push_back(Ms(system.frame_on_wire - release));
    }
    const double seconds = Ms(Clock::now() - first) / 1000;
    // Slowest first: the p99 falls in the first hundredth.
    std::sort(splits.begin(), splits.end(),
              [](const Split& a, const Split& b) { return a.whole > b.whole; });
    const auto slow_count = static_cast<int>(
        std::ranges::count_if(splits, [](const Split& s) { return s.whole > 1.0; }));
    std::printf(
        "source key, release to frame (%d, every %d ms, %.1f s%s%s): median %.3f ms, p99 %.3f ms, "
        "max %.3f ms; over 1 ms: %d",
        kClicks, options.every_ms, seconds, options.hidden ? ", hidden" : "",
        options.trace_stdout ? ", trace to stdout" : "", splits[kClicks - 1 - kClicks / 2].whole,
        splits[kClicks / 100 - 1].whole, splits.front().whole, slow_count);
    if (slow_count > 0) {
        std::printf(" (their mean: ");
        PrintMeanSplit(std::span(splits).first(slow_count));
        std::printf(")");
    }
    std::printf("\n  slowest 1%%, their mean: ");
    PrintMeanSplit(std::span(splits).first(kClicks / 100));
    std::printf("\n");
    if (on_wire.empty()) return 0;
    std::sort(on_wire.begin(), on_wire.end());
    const auto at = [&](double q) {
        return on_wire[static_cast<std::size_t>(q * (on_wire.size() - 1))];
    };
    std::printf(
        "  release to the frame on the wire (%zu): median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        on_wire.size(), at(0.5), at(0.99), on_wire.back());
    return 0;
}
