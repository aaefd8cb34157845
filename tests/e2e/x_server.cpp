#include "x_server.h"

#include <poll.h>
#include <unistd.h>

#include <filesystem>

namespace e2e {
namespace {

constexpr int kReadyLimitMs = 10000;
constexpr int kDisplaysTried = 64;

// A display number some server holds, of whatever network namespace: its
// lock file or its socket shows in /tmp. Left to choose, Xvfb sees only the
// servers of its own namespace, and inside the lab it would take the
// desktop's number and replace that server's socket file.
bool Held(int number) {
    const std::string n = std::to_string(number);
    return std::filesystem::exists("/tmp/.X" + n + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + n);
}

}  // namespace

bool XServer::Start() {
    for (int number = 0; number < kDisplaysTried; ++number) {
        if (!Held(number) && StartOn(number)) return true;
    }
    return false;
}

bool XServer::StartOn(int number) {
    // Xvfb writes its display number to this pipe once it accepts clients;
    // a number another server took meanwhile makes it end without a word.
    int ready[2];
    if (::pipe(ready) != 0) return false;
    // -noreset: by default the server resets when its last client leaves,
    // and a program starting during the reset cannot connect.
    const bool started = process_.Start(
        {"Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(ready[1]), "-screen",
         "0", "1280x720x24", "-nolisten", "tcp", "-noreset"},
        "", "");
    ::close(ready[1]);
    std::string said;
    pollfd readable{ready[0], POLLIN, 0};
    while (started && ::poll(&readable, 1, kReadyLimitMs) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        said += c;
    }
    ::close(ready[0]);
    if (said != std::to_string(number)) {
        process_.Stop();
        return false;
    }
    display_ = ":" + said;
    return true;
}

}  // namespace e2e
