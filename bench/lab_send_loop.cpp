// The send path of one exchange with nothing else around it: socket, bind to
// 7000, non-blocking, sendto, pause, close, a thousand times, timed. Run in
// the lab with a device's address to tell the network path's share of the
// panel's key-to-frame time from the program's own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vaz-lab-send-loop DEVICE_ADDRESS (in the lab)\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(7000);
    sockaddr_in device = any;
    if (inet_pton(AF_INET, argv[1], &device.sin_addr) != 1) return 2;
    const unsigned char pgm1[21] = {0xA5, 0x6C, 21, 0, 0x42, 1,    1, 0,    0, 0,   0,
                                    0,    0,    0,  0, 0,    0x80, 1, 0xF2, 1, 0xAE};
    std::vector<double> whole;
    int slow_sends = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto start = Clock::now();
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        const auto before_send = Clock::now();
        ::sendto(fd, pgm1, sizeof pgm1, 0, reinterpret_cast<sockaddr*>(&device), sizeof device);
        const auto sent = Clock::now();
        whole.push_back(ms(sent - start));
        slow_sends += ms(sent - before_send) > 1.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    }
    std::sort(whole.begin(), whole.end());
    std::printf(
        "socket to sent (1000): median %.3f ms, p99 %.3f ms, max %.3f ms; sendto over 1 ms: %d\n",
        whole[500], whole[990], whole.back(), slow_sends);
    return 0;
}
