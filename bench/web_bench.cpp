// The web panel inside the panel, on the real event loop in the lab against
// the simulator (scripts/bench-web): a WebSocket tap in to its frame out,
// beside an OSC datagram in to its frame out on the same bridge. Measured,
// never asserted.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_hub.h"
#include "bridge/osc_message.h"
#include "event_loop_steps.h"
#include "link/command_catalogue.h"
#include "main_window.h"
#include "stamping_system.h"
#include "web_client.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kOscPort = 9000;
constexpr std::uint16_t kWebPort = 8080;
constexpr int kSamples = 300;
// Pages the taps take turns on: each stays under its 20 taps a second.
constexpr int kPages = 8;

void Report(const std::string& what, std::vector<double> samples, int lost) {
    if (samples.empty()) {
        std::printf("%-40s no samples\n", what.c_str());
        return;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    std::printf("%-40s median %7.3f ms  p99 %7.3f ms  max %7.3f ms (%zu, %d lost)\n", what.c_str(),
                at(0.5), at(0.99), samples.back(), samples.size(), lost);
}

// Sends OSC to the bridge from 127.0.0.1.
class OscSender {
  public:
    OscSender() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~OscSender() { ::close(fd_); }
    OscSender(const OscSender&) = delete;
    OscSender& operator=(const OscSender&) = delete;

    void Send(const std::vector<std::uint8_t>& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kOscPort);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

  private:
    int fd_;
};

// One tap a turn: `send` taps PGM 1 or 2, and the time to the PGM frame
// leaving is the sample; then the exchange's pause and an idle moment. The
// same time up to the start of the frame's sendto is the program's part,
// the rest the kernel's.
template <typename Send>
void TapToFrame(const std::string& what, StampingSystem& system, Send send) {
    std::vector<double> latencies;
    std::vector<double> to_sendto;
    std::vector<double> to_wire;
    int lost = 0;
    for (int i = 0; i < kSamples; ++i) {
        const auto before = system.last_frame_of[devlink::CMD_PGM];
        const auto in = Clock::now();
        send(i);
        // Looked at every millisecond, sleeping in the event loop between
        // looks as the panel does: a loop that spun would hold a core the
        // server's thread needs. The sample is stamped when the frame leaves.
        if (!RunUntil([&] { return system.last_frame_of[devlink::CMD_PGM] != before; }, 1000, 1)) {
            ++lost;
            continue;
        }
        latencies.push_back(Ms(system.last_frame_of[devlink::CMD_PGM] - in));
        to_sendto.push_back(Ms(system.frame_sending - in));
        if (system.frame_on_wire > in) to_wire.push_back(Ms(system.frame_on_wire - in));
        RunFor(15);
    }
    Report(what, latencies, lost);
    Report("  the same, to the start of its sendto", to_sendto, lost);
    Report("  the same, to the frame on the wire", to_wire, lost);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchHub bench;
    StampingSystem& system = bench.system;
    if (bench.OpenFirstPanel("scripts/bench-web") == nullptr) return 1;
    bridge::BridgeOptions options;
    options.osc_port = kOscPort;
    options.follow_ms = 0;  // the first read only
    options.web_port = kWebPort;
    options.web_bind = INADDR_LOOPBACK;
    if (!bench.hub.SetShowControl(options)) {
        std::fprintf(stderr, "show control cannot listen on UDP %d and TCP %d\n", kOscPort,
                     kWebPort);
        return 1;
    }
    RunFor(500);  // the bridge's first read

    const OscSender osc;
    TapToFrame("OSC /vaz/pgm in to frame out", system, [&](int i) {
        osc.Send(bridge::EncodeOscMessage({"/vaz/pgm", {std::int64_t{1 + i % 2}}}));
    });

    const std::string origin = "http://127.0.0.1:" + std::to_string(kWebPort);
    std::vector<std::unique_ptr<testing_support::WebSocketClient>> pages;
    for (int i = 0; i < kPages; ++i) {
        pages.push_back(std::make_unique<testing_support::WebSocketClient>(kWebPort, origin));
        if (!pages.back()->opened()) {
            std::fprintf(stderr, "the web panel refused a page\n");
            return 1;
        }
    }
    // The answers and state pushes wait in each page's socket unread: a
    // few kilobytes over the run.
    TapToFrame("WebSocket tap pgm/N in to frame out", system, [&](int i) {
        pages[static_cast<std::size_t>(i % kPages)]->Send(i % 2 == 0 ? "pgm/1" : "pgm/2");
    });
    return 0;
}
