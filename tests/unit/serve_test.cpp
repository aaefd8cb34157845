// vaz-ctl serve on the fake network: it runs the bridge until SIGTERM, says
// so, and gives the process its signal handlers back.
#include "cli/serve.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "cli/run.h"
#include "link/command_catalogue.h"
#include "link_harness.h"

namespace {

using testing_support::kDeviceA;

// Standard C++ reads a signal's handler only by replacing it, so SIG_DFL goes in for a moment and
// the handler found is put back before the answer is given.
bool DefaultTermination() {
    const auto current = std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGTERM, current);
    return current == SIG_DFL;
}

TEST(Serve, RunsUntilSigtermThenRestoresTheHandlers) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows serve stops on console events, which Wine raises only for a "
                    "console: the lab's Wine test stops vaz-ctl.exe serve with Ctrl-C";
#endif
    ASSERT_TRUE(DefaultTermination());
    testing_support::SessionHarness h;
    h.SelectDevice(0, kDeviceA);
    int reads = 0;
    // The switcher answers each state read; at the third, SIGTERM arrives.
    h.system.SetResponder([&](const net::FakeSystem::SentDatagram& sent) {
        // The length is checked before the code byte is looked at, so a shorter datagram is passed
        // over and gets no reply.
        if (sent.bytes.size() <= devlink::kCodeOffset ||
            sent.bytes[devlink::kCodeOffset] != devlink::CMD_READ_STATE) {
            return;
        }
        devlink::SwitcherAllData state;
        state.pgmCh = 2;
        h.system.DeliverTo(1, kDeviceA, devlink::kSwitcherPort, testing_support::StateReply(state));
        // std::raise runs the handler on this thread, inside the send of the third read and after
        // its reply was queued. Serve must have its own handler in place by then, as the default
        // one would end the test process.
        if (++reads == 3) std::raise(SIGTERM);
    });
    std::ostringstream err;
    EXPECT_EQ(cli::Serve(h.session, {}, err), cli::kDone);
    // Still three: no further state read went out once the signal had come.
    EXPECT_EQ(reads, 3);
    EXPECT_NE(err.str().find("vaz-ctl serve: OSC on UDP port 9000;"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("vaz-ctl serve: the switcher answers\n"), std::string::npos);
    EXPECT_TRUE(err.str().ends_with("vaz-ctl serve: stopped\n")) << err.str();
    EXPECT_TRUE(DefaultTermination());
}

TEST(Serve, ANetworkFailureWhenTheOscPortCannotBeHad) {
    testing_support::SessionHarness h;
    h.SelectDevice(0, kDeviceA);
    h.system.fail_bind = true;
    std::ostringstream err;
    EXPECT_EQ(cli::Serve(h.session, {}, err), cli::kNetworkFailed);
    EXPECT_EQ(err.str(),
              "vaz-ctl serve: cannot listen for OSC on UDP port 9000 (does another program hold "
              "it?)\n");
    // The port is tried before the switcher is spoken to, so a failed start leaves no datagram
    // behind.
    EXPECT_TRUE(h.system.sent().empty());
}

}  // namespace
