// Link figures in the lab, against the simulator: how much CPU the waits
// burn, the acknowledged round trip, how long a wait lasts under a junk
// flood, and how many requests the simulator answers per second.
//
//   vaz-link-bench idle        against a silent device: CPU share of waits
//   vaz-link-bench roundtrip N acknowledged round trips: median and p99
//   vaz-link-bench flood       wall time of one acknowledged wait under junk
//   vaz-link-bench throughput  state reads answered per second (raw socket)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/trace.h"
#include "link_test_access.h"
#include "net/ipv4_text.h"
#include "net/posix_system.h"

namespace {

using Clock = std::chrono::steady_clock;

class QuietWindows final : public devlink::LinkMessages {
  public:
    void ShowAppMessage(std::string_view) override {}
    void ShowErrorMessage(std::string_view, std::string_view) override {}
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Wall and CPU time of one call.
template <class Work>
void Measure(const char* what, Work work) {
    const double cpu_start = CpuSeconds();
    const auto wall_start = Clock::now();
    work();
    const double wall = Seconds(Clock::now() - wall_start);
    const double cpu = CpuSeconds() - cpu_start;
    std::printf("%-40s wall %8.1f ms  cpu %7.2f ms  cpu share %5.2f %%\n", what, wall * 1e3,
                cpu * 1e3, 100.0 * cpu / wall);
}

// A link whose table holds the first device of the lab, selected.
struct BenchLink {
    BenchLink() {
        devlink::SetTraceSink([](std::string_view) {});
        const char* ips = std::getenv("VAZ_DEVICE_IPS");
        const std::string first = ips ? std::string(ips).substr(0, std::string(ips).find(' ')) : "";
        devlink::LinkState& state = devlink::LinkTestAccess::State(link);
        std::strncpy(state.m_device_table[0].ipText, first.c_str(), 15);
        state.m_device_table[0].devType = 0x42;
        state.m_device_table[0].devId = 1;
        state.m_device_index = 0;
        state.m_device_count = 1;
    }
    net::PosixSystem system;
    QuietWindows windows;
    devlink::DeviceLink link{system, windows};
};

void Idle() {
    BenchLink b;
    Measure("search, 2000 ms, nobody answers", [&] { b.link.SearchDevices(); });
    Measure("acknowledged wait, 500 ms, silent",
            [&] { b.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{1}); });
    Measure("state read, 300 ms, silent", [&] { b.link.ReadState(); });
}

void Flood() {
    BenchLink b;
    Measure("acknowledged wait under a junk flood",
            [&] { b.link.SendAckedCommand(devlink::CMD_PIP_SIZE, std::uint8_t{1}); });
}

void RoundTrip(int count) {
    BenchLink b;
    std::vector<double> samples;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        const auto answer = b.link.SendAckedCommand(devlink::CMD_PIP_BOR_WIDTH,
                                                    static_cast<std::uint8_t>(2 + i % 6));
        // The exchange ends with the link's fixed 10 ms pause after closing;
        // the round trip is what comes before it.
        samples.push_back(Seconds(Clock::now() - start) * 1e3 - devlink::kSendPauseMs);
        answered += answer.has_value();
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
    };
    std::printf(
        "acknowledged round trip over %d: answered %d, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
        count, answered, at(0.5), at(0.99), samples.back());
}

void Throughput() {
    BenchLink b;
    const devlink::Frame request =
        devlink::BuildRequest(b.link.device_table()[0], devlink::CMD_READ_STATE);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(devlink::kSwitcherPort);
    to.sin_addr.s_addr = htonl(net::ParseIpv4(b.link.device_table()[0].ipText).value_or(0));
    constexpr int kWindow = 16;
    int in_flight = 0, answered = 0;
    const auto end = Clock::now() + std::chrono::seconds(3);
    std::vector<std::uint8_t> buffer(1024);
    while (Clock::now() < end) {
        while (in_flight < kWindow) {
            ::sendto(fd, request.bytes.data(), request.size, 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to);
            ++in_flight;
        }
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0) {
            in_flight = 0;  // lost: send a new window
            continue;
        }
        while (::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
            ++answered;
            --in_flight;
        }
    }
    ::close(fd);
    std::printf("simulator throughput: %.0f state reads answered per second (window %d)\n",
                answered / 3.0, kWindow);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle")
        Idle();
    else if (mode == "flood")
        Flood();
    else if (mode == "roundtrip")
        RoundTrip(argc > 2 ? std::atoi(argv[2]) : 1000);
    else if (mode == "throughput")
        Throughput();
    else {
        std::fprintf(stderr,
                     "usage: vaz-link-bench idle|flood|roundtrip [N]|throughput (in the lab)\n");
        return 2;
    }
    return 0;
}
