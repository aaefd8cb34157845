// The show-control bridge inside the panel, on the real event loop in the
// lab against the simulator (scripts/bench-show-control): a click to its OSC
// feedback and TSL tally leaving, an OSC datagram in to its frame out, and a
// 10 s OSC flood against the bridge: memory, log lines, frames sent, and a
// posted key's delay to its frame meanwhile. Measured, never asserted.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_hub.h"
#include "bridge/osc_message.h"
#include "event_loop_steps.h"
#include "link/command_catalogue.h"
#include "main_window.h"
#include "stamping_system.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kOscPort = 9000;
constexpr std::uint16_t kFeedbackPort = 9001;
constexpr std::uint16_t kTslPort = 8900;

void Report(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("%-52s no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    std::printf("%-52s median %7.3f ms  p99 %7.3f ms  max %7.3f ms (%zu)\n", what, at(0.5),
                at(0.99), samples.back(), samples.size());
}

long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// A UDP socket on loopback that sends OSC to the bridge, or takes what the
// bridge sends to a port so that nothing is refused.
class LoopbackSocket {
  public:
    explicit LoopbackSocket(std::uint16_t bind_port = 0) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(bind_port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    }
    ~LoopbackSocket() { ::close(fd_); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool SendTo(std::uint16_t port, const std::vector<std::uint8_t>& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to) >= 0;
    }
    void Drain() const {
        char buffer[2048];
        while (::recv(fd_, buffer, sizeof buffer, 0) >= 0) {
        }
    }

  private:
    int fd_ = -1;
};

std::vector<std::uint8_t> Osc(const std::string& address, std::int64_t value) {
    return bridge::EncodeOscMessage({address, {value}});
}

std::vector<std::uint8_t> Osc(const std::string& address) {
    return bridge::EncodeOscMessage({address, {}});
}

void PostClick(QWidget* key) {
    const QPointF at(key->width() / 2.0, key->height() / 2.0);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            key, new QMouseEvent(type, at, key->mapToGlobal(at), Qt::LeftButton,
                                 type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                 Qt::NoModifier));
    }
}

// A click's feedback and tally after its frame: the bridge hears of the
// frame the moment it has left.
void ClickToFeedback(VA_ZERIDIVE_6284* panel, StampingSystem& system, const LoopbackSocket& fb,
                     const LoopbackSocket& tsl) {
    std::vector<double> feedback, tally;
    for (int i = 0; i < 200; ++i) {
        QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(i % 2 ? IDC_BTN_PGM1 : IDC_BTN_PGM2),
                          Qt::LeftButton);
        feedback.push_back(Ms(system.ProgramTimeFromFrameTo(devlink::CMD_PGM, kFeedbackPort)));
        tally.push_back(Ms(system.ProgramTimeFromFrameTo(devlink::CMD_PGM, kTslPort)));
        RunFor(5);
        fb.Drain();
        tsl.Drain();
    }
    Report("click: frame to OSC feedback sent", feedback);
    Report("click: frame to TSL tally sent", tally);
}

// Where an OSC datagram's time went: to the bridge's receive, from there to
// opening the exchange's socket, the socket's set-up, from there to the send,
// and the send itself.
struct OscSplit {
    double to_receive, to_socket, socket_setup, to_send, send;
};

void PrintSplit(const char* what, const OscSplit& s) {
    std::printf(
        "  %s: %.3f ms to the bridge's receive, %.3f to the socket, %.3f its set-up, %.3f to the "
        "send, %.3f in sendto\n",
        what, s.to_receive, s.to_socket, s.socket_setup, s.to_send, s.send);
}

constexpr double OscSplit::*kOscParts[] = {&OscSplit::to_receive, &OscSplit::to_socket,
                                           &OscSplit::socket_setup, &OscSplit::to_send,
                                           &OscSplit::send};

// Each part's median, and the mean split of the slowest hundredth, where the
// p99 falls.
void PrintSplits(const std::vector<double>& latencies, const std::vector<OscSplit>& splits) {
    if (splits.empty()) return;
    OscSplit medians{};
    for (const auto part : kOscParts) {
        std::vector<double> values;
        for (const OscSplit& s : splits) values.push_back(s.*part);
        std::sort(values.begin(), values.end());
        medians.*part = values[values.size() / 2];
    }
    PrintSplit("medians", medians);
    std::vector<std::size_t> slowest(latencies.size());
    for (std::size_t i = 0; i < slowest.size(); ++i) slowest[i] = i;
    std::sort(slowest.begin(), slowest.end(),
              [&](std::size_t a, std::size_t b) { return latencies[a] > latencies[b]; });
    slowest.resize(std::max<std::size_t>(1, slowest.size() / 100));
    OscSplit mean{};
    for (const std::size_t i : slowest)
        for (const auto part : kOscParts) mean.*part += splits[i].*part / slowest.size();
    PrintSplit("slowest 1%, their mean", mean);
}

void OscToFrame(StampingSystem& system, const LoopbackSocket& sender) {
    std::vector<double> latencies;
    std::vector<double> to_wire;
    std::vector<OscSplit> splits;
    int lost = 0;
    for (int i = 0; i < 300; ++i) {
        const auto before = system.last_frame_of[devlink::CMD_PGM];
        const auto in = Clock::now();
        sender.SendTo(kOscPort, Osc("/vaz/pgm", 1 + i % 2));
        if (!RunUntil([&] { return system.last_frame_of[devlink::CMD_PGM] != before; }, 1000)) {
            ++lost;
            continue;
        }
        latencies.push_back(Ms(system.last_frame_of[devlink::CMD_PGM] - in));
        if (system.frame_on_wire > in) to_wire.push_back(Ms(system.frame_on_wire - in));
        splits.push_back({Ms(system.last_receive - in), Ms(system.opening - system.last_receive),
                          Ms(system.bound - system.opening),
                          Ms(system.frame_sending - system.bound),
                          Ms(system.last_frame_of[devlink::CMD_PGM] - system.frame_sending)});
        if (latencies.back() > 1.0) {
            const auto frame = system.last_frame_of[devlink::CMD_PGM];
            std::printf(
                "  slow: %.3f ms to the bridge's receive, %.3f ms from there to the send, %.3f ms "
                "in sendto\n",
                Ms(system.last_receive - in), Ms(system.frame_sending - system.last_receive),
                Ms(frame - system.frame_sending));
        }
        RunFor(15);  // the exchange's 10 ms pause, then an idle moment
    }
    Report("OSC /vaz/pgm in to frame out", latencies);
    PrintSplits(latencies, splits);
    Report("  the same, to the frame on the wire", to_wire);
    if (lost > 0) std::printf("  %d datagrams made no frame within 1 s\n", lost);
}

// Standard error (the bridge's log) into a file while the flood runs, so
// its lines can be counted and the terminal is not flooded.
class StderrCapture {
  public:
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    long Lines() {
        std::fflush(stderr);
        std::rewind(file_);
        long lines = 0;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) lines += c == '\n';
        std::fseek(file_, 0, SEEK_END);
        return lines;
    }

  private:
    std::FILE* file_;
    int saved_ = -1;
};

void Flood(VA_ZERIDIVE_6284* panel, StampingSystem& system) {
    const long rss_before = RssKb();
    long lines = 0;
    std::atomic<bool> flooding{true};
    std::atomic<long> datagrams{0};
    std::vector<double> key_delays;
    int keys_lost = 0;
    Clock::time_point flood_end;
    {
        StderrCapture log;
        std::thread flood([&] {
            LoopbackSocket sender;
            const std::vector<std::vector<std::uint8_t>> mix = {
                Osc("/vaz/pvw", 1), Osc("/vaz/cut"),  Osc("/vaz/pvw", 2), Osc("/vaz/rate", 2),
                Osc("/vaz/pvw", 3), Osc("/vaz/auto"), Osc("/vaz/pvw", 4), Osc("/vaz/rate", 1)};
            for (std::size_t i = 0; flooding; ++i) {
                if (sender.SendTo(kOscPort, mix[i % mix.size()])) ++datagrams;
            }
        });
        const auto start = Clock::now();
        for (int i = 0; Clock::now() - start < std::chrono::seconds(10); ++i) {
            // Some time into each half second, a PGM key: the flood sends none.
            RunFor(150 + (i * 37) % 300);
            const auto before = system.last_frame_of[devlink::CMD_PGM];
            const auto posted = Clock::now();
            PostClick(panel->GetDlgItem(i % 2 ? IDC_BTN_PGM1 : IDC_BTN_PGM2));
            if (RunUntil([&] { return system.last_frame_of[devlink::CMD_PGM] != before; }, 2000)) {
                key_delays.push_back(Ms(system.last_frame_of[devlink::CMD_PGM] - posted));
            } else {
                ++keys_lost;
            }
        }
        flooding = false;
        flood.join();
        flood_end = Clock::now();
        lines = log.Lines();
        // How long frames go on leaving after the flood: the replay tail.
        Clock::time_point last_frame = system.last_send_to[devlink::kSwitcherPort];
        while (Clock::now() - last_frame < std::chrono::milliseconds(1500)) {
            RunFor(100);
            last_frame = system.last_send_to[devlink::kSwitcherPort];
        }
        lines = log.Lines();
        std::printf(
            "OSC flood 10 s: %ld datagrams sent to the bridge, %ld log lines, "
            "frames still leaving %.0f ms after it\n",
            datagrams.load(), lines, std::max(0.0, Ms(last_frame - flood_end)));
    }
    std::printf("OSC flood 10 s: RSS %.1f MB before, %.1f MB after\n", rss_before / 1024.0,
                RssKb() / 1024.0);
    Report("OSC flood: posted key to frame", key_delays);
    if (keys_lost > 0) std::printf("  %d keys made no frame within 2 s\n", keys_lost);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchHub bench;
    CVA_ZERIDIVEDlg& hub = bench.hub;
    StampingSystem& system = bench.system;
    VA_ZERIDIVE_6284* panel = bench.OpenFirstPanel("scripts/bench-show-control");
    if (panel == nullptr) return 1;
    const LoopbackSocket feedback(kFeedbackPort), tsl(kTslPort), sender;
    bridge::BridgeOptions options;
    options.osc_port = kOscPort;
    options.feedback = {{INADDR_LOOPBACK, kFeedbackPort}};
    options.tsl = {{INADDR_LOOPBACK, kTslPort}};
    options.follow_ms = 0;  // the first read only: the clicks' feedback is the figure
    if (!hub.SetShowControl(options)) {
        std::fprintf(stderr, "the bridge cannot listen on %d\n", kOscPort);
        return 1;
    }
    RunFor(500);  // the bridge's first read and feedback
    ClickToFeedback(panel, system, feedback, tsl);
    OscToFrame(system, sender);
    Flood(panel, system);
    return 0;
}
