// The send path of one exchange with nothing else around it: socket, bind to
// 7000, non-blocking, sendto, pause, close, a thousand times, timed. Run in
// the lab with a device's address to tell the network path's share of the
// panel's key-to-frame time from the program's own. With --every-ms N a send
// starts every N ms, the rhythm of the panel benchmark's clicks, so that both
// meet the machine in the same state (caches, timers, the scheduler).
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kSends = 1000;
// The program's pause after a send, before the socket closes.
constexpr std::chrono::milliseconds kSendPause{10};

int Usage() {
    std::fprintf(stderr, "usage: vaz-lab-send-loop [--every-ms N] DEVICE_ADDRESS (in the lab)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int every_ms = 0;
    const char* address = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every-ms") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 1000) return Usage();
            every_ms = static_cast<int>(value);
        } else if (address == nullptr && argv[i][0] != '-') {
            address = argv[i];
        } else {
            return Usage();
        }
    }
    if (address == nullptr) return Usage();
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(7000);
    sockaddr_in device = any;
    if (inet_pton(AF_INET, address, &device.sin_addr) != 1) return Usage();
    const unsigned char pgm1[21] = {0xA5, 0x6C, 21, 0, 0x42, 1,    1, 0,    0, 0,   0,
                                    0,    0,    0,  0, 0,    0x80, 1, 0xF2, 1, 0xAE};
    std::vector<double> whole;
    int slow_sends = 0;
    const auto first = Clock::now();
    for (int i = 0; i < kSends; ++i) {
        if (every_ms > 0)
            std::this_thread::sleep_until(first + i * std::chrono::milliseconds(every_ms));
        const auto start = Clock::now();
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        const auto before_send = Clock::now();
        ::sendto(fd, pgm1, sizeof pgm1, 0, reinterpret_cast<sockaddr*>(&device), sizeof device);
        const auto sent = Clock::now();
        whole.push_back(ms(sent - start));
        slow_sends += ms(sent - before_send) > 1.0;
        std::this_thread::sleep_for(kSendPause);
        ::close(fd);
    }
    const double seconds = ms(Clock::now() - first) / 1000;
    std::sort(whole.begin(), whole.end());
    std::printf(
        "socket to sent (%d, every %d ms, %.1f s): median %.3f ms, p99 %.3f ms, max %.3f ms; "
        "sendto over 1 ms: %d\n",
        kSends, every_ms, seconds, whole[kSends / 2], whole[kSends * 99 / 100], whole.back(),
        slow_sends);
    return 0;
}
