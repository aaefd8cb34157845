// The bridge on the fake network with a host that records what it is asked
// to do, for the bridge's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "net/fake_system.h"
#include "tsl_reader.h"

namespace testing_support {

inline constexpr std::uint16_t kOscPort = 9000;
inline constexpr net::Endpoint kDesk{0x0A4D0001, 53000};  // a show-control program
inline constexpr net::Endpoint kFeedback{0x7F000001, 9001};
inline constexpr net::Endpoint kTally{0x7F000001, 9100};
inline constexpr devlink::StateRead kTaken = devlink::StateRead::kTaken;
inline constexpr devlink::StateRead kNoAnswer = devlink::StateRead::kNoAnswer;

// This host in the subscribe and target cases: 10.77.0.5 on 10.77.0.0/24.
inline const std::vector<net::InterfaceAddress> kHost = {{0x7F000001, 0xFF000000},
                                                         {0x0A4D0005, 0xFFFFFF00}};

constexpr net::Endpoint At(std::uint32_t ip, std::uint16_t port) {
    return {ip, port};
}

// The bridge's host and the intake's: a switcher always there, a queue that
// takes everything and reads that end when the test says; a read asked while
// one waits joins it, as in the session.
class RecordingHost : public bridge::BridgeHost, public bridge::IntakeHost {
  public:
    bool HasSwitcher() const override { return true; }
    bool Submit(const devlink::OperatorRequest& request, const std::string& asker) override {
        requests.push_back(request);
        askers.push_back(asker);
        return true;
    }
    bool AskRead() override {
        if (read_waits) return true;
        read_waits = true;
        ++reads;
        return false;
    }
    void ReadState() override { AskRead(); }
    bool ExchangeRunning() const override { return exchange_running; }
    bool TakesSettled() const override { return true; }
    void Scene(bool save, const std::string& name) override {
        scenes.push_back((save ? "save " : "recall ") + name);
    }

    std::vector<devlink::OperatorRequest> requests;
    std::vector<std::string> askers;  // who each request is by
    std::vector<std::string> scenes;
    int reads = 0;
    bool read_waits = false;  // asked, and not yet ended
    bool exchange_running = false;
};

bridge::BridgeOptions Options();
devlink::SwitcherAllData State(std::uint8_t program, std::uint8_t preview);
bridge::OscMessage Int(const char* address, std::int64_t value);

// The OSC messages in the datagrams sent to target from sent[from] on.
std::vector<bridge::OscMessage> OscSentTo(const net::FakeSystem& system, net::Endpoint target,
                                          std::size_t from = 0);
// The token of the last /vaz/confirm sent to target, if any.
std::optional<std::string> TokenSentTo(const net::FakeSystem& system, net::Endpoint target);

// A bridge of its own on a fake network, for a table that needs a fresh one
// per case; opened by the case, once it has set the network up.
struct FreshBridge {
    FreshBridge();
    // An OSC message from the endpoint, read at once.
    void Osc(net::Endpoint from, const bridge::OscMessage& message);
    // A state read ended, as the session tells the bridge and the intake.
    void Read(devlink::StateRead outcome, const devlink::SwitcherAllData& state);

    net::FakeSystem system;
    RecordingHost host;
    bridge::ShowControlIntake intake;
    bridge::Bridge bridge;
};

class BridgeTest : public testing::Test {
  protected:
    BridgeTest();

    void SetUp() override { ASSERT_TRUE(bridge_.Open()); }

    void Osc(const bridge::OscMessage& message, net::Endpoint from = kDesk);
    // /vaz/subscribe from the endpoint, and the token it was sent returned.
    void SubscribeConfirmed(net::Endpoint from);

    // What was sent to the target from the OSC socket, decoded, since the mark.
    std::vector<bridge::OscMessage> FeedbackTo(net::Endpoint target);
    std::vector<testing_support::ReadTslPacket> TallyPackets();
    std::vector<std::string> TallyHex();

    // A state read ended, as the session tells the bridge and the intake.
    void Read(devlink::StateRead outcome, const devlink::SwitcherAllData& state);
    void Mark() { mark_ = system_.sent().size(); }
    int LogCount(const std::string& fragment) const;

    net::FakeSystem system_;
    RecordingHost host_;
    std::vector<std::string> log_;
    bridge::ShowControlIntake intake_;
    bridge::Bridge bridge_;
    std::size_t mark_ = 0;
};

}  // namespace testing_support
