// The panel with its show control on, on the fake network, and a show
// controller at 10.77.0.99 that sends OSC to it and gets its feedback.
#pragma once

#include "bridge/osc_message.h"
#include "panel_fixture.h"

namespace vaz::windows_test {

inline constexpr net::Endpoint kShowController{0x0A4D0063, 53000};  // 10.77.0.99

class ShowControlTest : public PanelTest {
  protected:
    void StartBridge() {
        bridge::BridgeOptions options;
        options.feedback = {kShowController};
        ASSERT_TRUE(hub->SetShowControl(options));
    }
    // The message from the show controller, taken in, and the queue run.
    void SendOsc(const bridge::OscMessage& message) {
        fake.DeliverTo(0, kShowController, bridge::kDefaultOscPort,
                       bridge::EncodeOscMessage(message));
        hub->show_control()->PollOsc();
        RunQueue();
    }
};

}  // namespace vaz::windows_test
