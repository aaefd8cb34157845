#include "x_server.h"

#include <poll.h>
#include <unistd.h>

namespace e2e {
namespace {

constexpr int kReadyLimitMs = 10000;

}  // namespace

bool XServer::Start() {
    // Xvfb writes the display number it took to this pipe once it accepts
    // clients, so parallel runs never pick the same number.
    int ready[2];
    if (::pipe(ready) != 0) return false;
    // -noreset: by default the server resets when its last client leaves,
    // and a program starting during the reset cannot connect.
    const bool started = process_.Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen",
                                         "0", "1280x720x24", "-nolisten", "tcp", "-noreset"},
                                        "", "");
    ::close(ready[1]);
    std::string number;
    pollfd readable{ready[0], POLLIN, 0};
    while (started && ::poll(&readable, 1, kReadyLimitMs) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        process_.Stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

}  // namespace e2e
