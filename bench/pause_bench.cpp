// The send-only command's 10 ms pause as the real system sleeps it (on
// Windows a high-resolution waitable timer; on Linux nanosleep), timed with
// the monotonic clock: median, 99th percentile and longest of N pauses.
// No socket: runs anywhere, under Wine too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "net/real_system.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    net::RealSystem system;
    std::vector<double> pauses_ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        system.SleepMs(10);
        pauses_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(pauses_ms.begin(), pauses_ms.end());
    const auto at = [&pauses_ms](double share) {
        return pauses_ms[static_cast<std::size_t>(share *
                                                  static_cast<double>(pauses_ms.size() - 1))];
    };
    std::printf("10 ms pause, %d runs: min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                runs, pauses_ms.front(), at(0.5), at(0.99), pauses_ms.back());
    return 0;
}
