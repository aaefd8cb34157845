// Another program holds UDP 7000 on the panel side.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "lab_fixture.h"

namespace lab {
namespace {

// Holds UDP port 7000 on every address while it lives.
class PortHolder {
  public:
    // A failed socket or bind leaves bound() false, which the tests assert on first; otherwise
    // they would run with the port still free.
    PortHolder() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(devlink::kSwitcherPort);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        bound_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the socket frees the port when the test's scope ends, so later tests can bind it.
    ~PortHolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;
    bool bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};

using LabPortTaken = LabTest;

TEST_F(LabPortTaken, SearchReportsTheSocketErrorAndSendsNothing) {
    PortHolder holder;
    ASSERT_TRUE(holder.bound());
    const std::size_t received = sim_log_.Events("RX").size();

    const devlink::SearchResult result = link_.SearchDevices();

    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(windows_.boxes[0].text, "Create socket err");
    EXPECT_EQ(windows_.boxes[0].caption, "Err");
    EXPECT_EQ(trace_.Count("bind  socket fail \n"), 1);
    EXPECT_EQ(trace_.Count("create socket fail \n"), 1);
    EXPECT_FALSE(result.socket_opened);
    EXPECT_EQ(result.found, 0);
    EXPECT_EQ(link_.chosen_index(), -1);
    EXPECT_TRUE(link_.socket_open()) << "the failed open leaves its socket open";
    link_.CloseLinkSocket();
    EXPECT_EQ(sim_log_.Events("RX").size(), received);
}

TEST_F(LabPortTaken, AcknowledgedCommandGoesOutFromAnotherPortAndIsAnswered) {
    PortHolder holder;
    ASSERT_TRUE(holder.bound());
    SelectDevice(0);

    const auto ack = link_.SendAckedCommand(devlink::CMD_PIP_BOR_COLOR, std::uint8_t{1});

    EXPECT_EQ(trace_.Count("bind err\n"), 1);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(link_.record().PIP_Bor_Color, 1);
    EXPECT_FALSE(link_.socket_open());
    const auto received = sim_log_.Events("RX");
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().find("from=" + Lab().panel_ip + ":7000 "), std::string::npos)
        << received.back();
    EXPECT_NE(received.back().find("from=" + Lab().panel_ip + ":"), std::string::npos)
        << received.back();
}

}  // namespace
}  // namespace lab
