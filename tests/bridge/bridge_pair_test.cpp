// Two bridges on one switcher, each feeding the other: by subscribes forged
// in each other's name, or by feedback targets set crosswise. FTB or STILL
// set on the switcher's own panel stays set: what one bridge feeds back is
// never a press at the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/session_bridge.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link_harness.h"
#include "session/take_confirmation.h"

namespace {

using bridge::OscMessage;
using testing_support::FakeSwitcher;
using testing_support::kDeviceA;

constexpr std::uint16_t kOscPort = 9000;
constexpr std::uint32_t kNetmask = 0xFFFFFF00;

// One PC running a bridge the way vaz-ctl serve does, on its own fake
// network, sharing the one switcher with the other PC.
struct Pc {
    explicit Pc(net::Endpoint at) : osc(at) {
        system.local_addresses = {{0x7F000001, 0xFF000000}, {at.ip, kNetmask}};
        testing_support::PutSelectedDevice(session::SessionTestAccess::Link(session), 0, kDeviceA,
                                           0x42, 0x01);
    }

    void Start(const bridge::BridgeOptions& options) {
        bridge = std::make_unique<bridge::SessionBridge>(intake, options, [](std::string_view) {});
        ASSERT_TRUE(bridge->Open());
        session.ConfirmTakes([](const session::Unconfirmed&) {});
        bridge->SetConfirming(true);
    }

    // One turn of the serve loop: the OSC socket, then the session's turns
    // (the bridge's timing among them) and the socket between them, a
    // bounded number of exchanges.
    void Turn() {
        if (!bridge) return;
        bridge->OnOscReadable();
        for (std::size_t i = 0; i <= session::kMaxWaitingRequests && session.RunDue(); ++i) {
            bridge->OnOscReadable();
        }
    }

    std::vector<OscMessage> SentTo(net::Endpoint target) const {
        std::vector<OscMessage> messages;
        for (const auto& sent : system.sent()) {
            if (sent.to != target) continue;
            const auto decoded = bridge::DecodeOscMessage(sent.bytes);
            if (const auto* message = std::get_if<OscMessage>(&decoded)) {
                messages.push_back(*message);
            }
        }
        return messages;
    }

    int KeysSent(std::uint8_t code) const {
        return static_cast<int>(
            std::count_if(system.sent().begin(), system.sent().end(), [code](const auto& sent) {
                return sent.to == kDeviceA && sent.bytes.size() > devlink::kCodeOffset &&
                       sent.bytes[devlink::kCodeOffset] == code;
            }));
    }

    net::Endpoint osc;
    net::FakeSystem system;
    testing_support::RecordingWindows windows;
    session::SwitcherSession session{system, windows};
    bridge::SessionIntake intake{session, [](std::string_view) {}};
    std::unique_ptr<bridge::SessionBridge> bridge;
};

// Datagrams to the switcher are answered by it; those to the other PC's OSC
// port arrive there from this PC's.
void Connect(Pc& pc, Pc& other, FakeSwitcher& switcher, const std::uint64_t& world_ms) {
    pc.system.SetResponder([&pc, &other, &switcher, &world_ms](const auto& sent) {
        if (sent.to == kDeviceA) {
            if (auto answer = switcher.Answer(sent.bytes, world_ms)) {
                pc.system.DeliverTo(1, kDeviceA, devlink::kSwitcherPort, std::move(*answer));
            }
        } else if (sent.to == other.osc) {
            other.system.DeliverTo(1, pc.osc, other.osc.port, sent.bytes);
        }
    });
}

TEST(BridgePair, WhatOneFeedsBackIsNeverAPressAtTheOther) {
    enum class Crossed { kForgedSubscribes, kFeedbackTargets };
    struct Case {
        const char* name;
        Crossed crossed;
        std::uint8_t devlink::SwitcherAllData::*set;
        std::uint8_t key;
        const char* feedback;
    };
    const Case cases[] = {
        {"forged subscribes, FTB", Crossed::kForgedSubscribes, &devlink::SwitcherAllData::FTB,
         devlink::CMD_FTB, "/vaz/ftb"},
        {"forged subscribes, STILL", Crossed::kForgedSubscribes,
         &devlink::SwitcherAllData::StillState, devlink::CMD_STILL, "/vaz/still"},
        {"feedback targets, FTB", Crossed::kFeedbackTargets, &devlink::SwitcherAllData::FTB,
         devlink::CMD_FTB, "/vaz/ftb"},
        {"feedback targets, STILL", Crossed::kFeedbackTargets,
         &devlink::SwitcherAllData::StillState, devlink::CMD_STILL, "/vaz/still"},
    };
    for (const Case& c : cases) {
        FakeSwitcher switcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                              sim::DefaultSwitcherState());
        std::uint64_t world_ms = 0;
        Pc a({0x0A4D0005, kOscPort});
        Pc b({0x0A4D0006, kOscPort});
        Connect(a, b, switcher, world_ms);
        Connect(b, a, switcher, world_ms);
        bridge::BridgeOptions a_options;
        bridge::BridgeOptions b_options;
        if (c.crossed == Crossed::kFeedbackTargets) {
            a_options.feedback = {b.osc};
            b_options.feedback = {a.osc};
        }
        const OscMessage on{c.feedback, {std::int64_t{1}}};

        // B starts a quarter of a second after A: their reads take turns, so
        // the one that sees a change first tells the other before it reads.
        for (std::uint64_t step = 0; step <= 4000; step += 10) {
            world_ms = step;
            if (step == 0) a.Start(a_options);
            if (step == 250) b.Start(b_options);
            if (step == 300 && c.crossed == Crossed::kForgedSubscribes) {
                const auto subscribe = bridge::EncodeOscMessage({"/vaz/subscribe", {}});
                a.system.DeliverTo(0, b.osc, kOscPort, subscribe);
                b.system.DeliverTo(0, a.osc, kOscPort, subscribe);
            }
            if (step == 1300) {
                devlink::SwitcherAllData set = switcher.state();
                set.*c.set = 1;
                switcher.SetState(set);
            }
            for (Pc* pc : {&a, &b}) {
                if (pc->system.elapsed_ms() < step)
                    pc->system.AdvanceMs(step - pc->system.elapsed_ms());
                pc->Turn();
            }
        }
        EXPECT_EQ(switcher.state().*c.set, 1) << c.name;
        EXPECT_EQ(a.KeysSent(c.key) + b.KeysSent(c.key), 0) << c.name;
        if (c.crossed == Crossed::kFeedbackTargets) {
            const auto fed_on = [&on](const std::vector<OscMessage>& sent) {
                return std::count(sent.begin(), sent.end(), on);
            };
            EXPECT_EQ(fed_on(a.SentTo(b.osc)) + fed_on(b.SentTo(a.osc)), 2)
                << c.name << ": each told the other once";
        } else {
            // Each sent the other its token, which the other never returns.
            for (const std::vector<OscMessage>& sent : {a.SentTo(b.osc), b.SentTo(a.osc)}) {
                ASSERT_EQ(sent.size(), 1u) << c.name;
                EXPECT_EQ(sent[0].address, bridge::kConfirmAddress) << c.name;
            }
        }
    }
}

}  // namespace
