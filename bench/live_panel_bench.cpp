// The live panel on the real event loop, in the lab (scripts/bench-panel):
// the longest stall of the event loop during each kind of exchange, against
// an answering and a silent switcher, and the time from a key pressed during
// a follow read to its frame leaving. Measured, never asserted.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "bench_hub.h"
#include "main_window.h"
#include "stamping_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs `action` from inside the event loop and returns the longest gap
// between two ticks of a 1 ms timer while it ran.
double LongestStall(const std::function<void()>& action) {
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, Ms(now - last));
        last = now;
    });
    probe.start(1);
    QTimer::singleShot(5, [&] {
        last = Clock::now();
        action();
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, Ms(now - last));
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return longest;
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool FrontPanel(const char* command) {
    const char* control = std::getenv("VAZ_SIM_CONTROL");
    if (control == nullptr) return false;
    std::ofstream fifo(control);
    fifo << command << '\n';
    return static_cast<bool>(fifo.flush());
}

void Click(QWidget* key) {
    QTest::mouseClick(key, Qt::LeftButton);
}

void ReportStalls(const char* switcher, CVA_ZERIDIVEDlg& hub) {
    VA_ZERIDIVE_6284* panel = hub.panel();
    const struct {
        const char* what;
        std::function<void()> action;
    } exchanges[] = {
        {"send-only (PGM 2, 10 ms pause)", [&] { Click(panel->GetDlgItem(IDC_BTN_PGM2)); }},
        {"state read (SYNCHORN, 300 ms)", [&] { Click(panel->GetDlgItem(IDC_BTN_SYNCHORN)); }},
        {"acknowledged (output format, 500 ms)",
         [&] { hub.session().SendAcked(devlink::CMD_OUTPUT_RESO, std::uint8_t{0x07}); }},
        {"search (SCANNING, 2000 ms)", [&] { Click(hub.GetDlgItem(IDC_BTN_SCAN)); }},
    };
    for (const auto& exchange : exchanges) {
        std::vector<double> stalls;
        for (int i = 0; i < 3; ++i) stalls.push_back(LongestStall(exchange.action));
        std::printf("longest event-loop stall, %-38s %-10s %6.2f ms (worst of 3)\n", exchange.what,
                    switcher, *std::max_element(stalls.begin(), stalls.end()));
        panel = hub.panel();  // a search opens a fresh panel
    }
}

struct KeyDelays {
    std::vector<double> to_frame;  // until its sendto returned
    std::vector<double> to_wire;   // until the network device took it
};

// A click the window system delivers while a follow read waits, as posted
// input: the time from its release to the frame leaving, the keys over 1 ms
// split at the start of the frame's sendto.
KeyDelays KeyToFrameUnderFollow(CVA_ZERIDIVEDlg& hub, StampingSystem& system, int clicks) {
    KeyDelays delays;
    std::vector<double>& latencies = delays.to_frame;
    struct {
        int count = 0;
        double to_send = 0, in_sendto = 0;
    } slow;
    for (int i = 0; i < clicks; ++i) {
        VA_ZERIDIVE_6284* panel = hub.panel();
        QWidget* key = panel->GetDlgItem(i % 2 ? IDC_BTN_PGM1 : IDC_BTN_PGM2);
        const QPointF at(key->width() / 2.0, key->height() / 2.0);
        Clock::time_point posted;
        QEventLoop loop;
        // Some time into the follow period, often inside a read.
        QTimer::singleShot(37 + (i * 53) % 400, [&] {
            posted = Clock::now();
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QCoreApplication::postEvent(
                    key, new QMouseEvent(
                             type, at, key->mapToGlobal(at), Qt::LeftButton,
                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                             Qt::NoModifier));
            }
        });
        const Clock::time_point before = system.last_send;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (system.last_send != before && system.last_send > posted &&
                posted != Clock::time_point{}) {
                loop.quit();
            }
        });
        poll.start(0);
        loop.exec();
        latencies.push_back(Ms(system.last_send - posted));
        if (system.frame_on_wire > posted)
            delays.to_wire.push_back(Ms(system.frame_on_wire - posted));
        if (latencies.back() > 1.0) {
            ++slow.count;
            slow.to_send += Ms(system.frame_sending - posted);
            slow.in_sendto += Ms(system.last_send - system.frame_sending);
        }
    }
    if (slow.count > 0) {
        std::printf(
            "  %d keys over 1 ms, their mean: posted to sendto %.3f ms, in sendto %.3f ms\n",
            slow.count, slow.to_send / slow.count, slow.in_sendto / slow.count);
    }
    return delays;
}

void ReportLatency(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("%-58s no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    std::printf("%-58s median %6.3f ms  p99 %6.3f ms  max %6.3f ms (%zu)\n", what, at(0.5),
                at(0.99), samples.back(), samples.size());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchHub bench;
    CVA_ZERIDIVEDlg& hub = bench.hub;
    StampingSystem& system = bench.system;
    Click(hub.GetDlgItem(IDC_BTN_SCAN));
    if (hub.panel() == nullptr || !FrontPanel("silent off")) {
        std::fprintf(stderr,
                     "no switcher with a front panel: run in the lab (scripts/bench-panel)\n");
        return 1;
    }
    RunFor(500);  // the new panel's first paint is no exchange's
    ReportStalls("answering", hub);
    FrontPanel("silent on");
    ReportStalls("silent", hub);
    FrontPanel("silent off");
    Click(hub.GetDlgItem(IDC_BTN_SCAN));

    constexpr int kClicks = 300;
    const KeyDelays off = KeyToFrameUnderFollow(hub, system, kClicks);
    ReportLatency("key to frame, follow off, answering switcher", off.to_frame);
    ReportLatency("  the same, to the frame on the wire", off.to_wire);
    hub.SetFollow(true, 200);
    FrontPanel("silent on");
    RunFor(400);
    const KeyDelays on = KeyToFrameUnderFollow(hub, system, kClicks);
    ReportLatency("key to frame, follow on (200 ms), silent switcher", on.to_frame);
    ReportLatency("  the same, to the frame on the wire", on.to_wire);
    FrontPanel("silent off");
    return 0;
}
