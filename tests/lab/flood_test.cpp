// The simulator under a flood of requests keeps answering: a state read
// still gets its reply within its own 300 ms. The kernel drops a share of
// whatever reaches a flooded socket, ours included, so the read is repeated
// as the panel's SYNCHORN would repeat it; a simulator that stopped answering
// under the flood fails every attempt.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "lab_fixture.h"
#include "link/frame.h"
#include "net/ipv4_text.h"

namespace lab {
namespace {

// Sends state-read requests to one address while it lives, in bursts of
// kBurst a millisecond (some thousand times what a panel sends), from a port
// of its own so the answers do not reach the link's socket.
class Flood {
  public:
    explicit Flood(std::uint32_t device_ip) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        const devlink::Frame request =
            devlink::BuildRequest(devlink::DeviceRecord{}, devlink::CMD_READ_STATE);
        bytes_.assign(request.view().begin(), request.view().end());
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(devlink::kSwitcherPort);
        to.sin_addr.s_addr = htonl(device_ip);
        sender_ = std::thread([this, to] {
            while (!stop_) {
                for (int i = 0; i < kBurst; ++i) {
                    if (::sendto(fd_, bytes_.data(), bytes_.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) {
                        ++sent_;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Flood() {
        stop_ = true;
        sender_.join();
        ::close(fd_);
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    std::uint64_t sent() const { return sent_; }

  private:
    static constexpr int kBurst = 20;

    int fd_;
    std::vector<std::uint8_t> bytes_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::thread sender_;
};

using LabFlood = LabTest;

TEST_F(LabFlood, AStateReadIsAnsweredWithinItsDeadline) {
    constexpr std::uint64_t kFloodBeforeTheRead = 2'000;
    constexpr int kAttempts = 20;
    SelectDevice(0);
    Flood flood(*net::ParseIpv4(Ip(0)));
    while (flood.sent() < kFloodBeforeTheRead) std::this_thread::yield();
    bool answered = false;
    for (int attempt = 0; attempt < kAttempts && !answered; ++attempt) {
        devlink::LinkTestAccess::State(link_).m_switcher_all_data = {};
        answered = link_.ReadState();
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(link_.record(), SimState(0));
}

}  // namespace
}  // namespace lab
