// Fuzz target: the bridge's OSC input, one datagram from anyone on the LAN.
// Besides not crashing: at most one request per datagram, only the operator
// keys' codes, sends only to the configured targets and the sender, and
// every log line free of control characters.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bridge/bridge.h"
#include "link/command_catalogue.h"
#include "net/fake_system.h"

namespace {

constexpr net::Endpoint kDesk{0x0A4D0001, 53000};
constexpr net::Endpoint kFeedback{0x7F000001, 9001};
constexpr net::Endpoint kTally{0x7F000001, 9100};

class RecordingHost final : public bridge::BridgeHost, public bridge::IntakeHost {
  public:
    bool HasSwitcher() const override { return true; }
    bool Submit(const devlink::OperatorRequest& request, const std::string& /*asker*/) override {
        requests.push_back(request);
        return true;
    }
    bool AskRead() override { return false; }
    void ReadState() override {}
    bool ExchangeRunning() const override { return false; }
    bool TakesSettled() const override { return true; }
    void Scene(bool, const std::string& name) override {
        for (const char c : name) {
            if (c < 0x20 || c == 0x7F) std::abort();
        }
    }

    std::vector<devlink::OperatorRequest> requests;
};

// No C0 control, DEL or C1 control (in UTF-8, C2 80 to C2 9F).
void CheckLine(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20 || byte == 0x7F) std::abort();
        if (byte == 0xC2 && i + 1 < line.size() &&
            static_cast<unsigned char>(line[i + 1]) <= 0x9F) {
            std::abort();
        }
    }
}

bool SendOnlyKey(std::uint8_t code) {
    const devlink::CommandInfo* command = devlink::FindCommand(code);
    return command != nullptr && command->exchange == devlink::Exchange::kSendOnly &&
           code != devlink::CMD_SET_IP && code != devlink::CMD_AUDIO_CH1 &&
           code != devlink::CMD_AUDIO_CH2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    net::FakeSystem system;
    RecordingHost host;
    bridge::BridgeOptions options;
    options.feedback = {kFeedback};
    options.tsl = {kTally};
    bridge::ShowControlIntake intake(system, host, CheckLine);
    bridge::Bridge bridge(system, host, intake, options, CheckLine);
    if (!bridge.Open()) std::abort();
    devlink::SwitcherAllData state;
    state.pgmCh = 1;
    state.pvwCh = 2;
    bridge.OnStateRead(devlink::StateRead::kTaken, state);

    system.DeliverTo(0, kDesk, options.osc_port, std::vector<std::uint8_t>(data, data + size));
    bridge.OnOscReadable();
    if (host.requests.size() > 1) std::abort();
    for (const devlink::OperatorRequest& request : host.requests) {
        if (!SendOnlyKey(request.code)) std::abort();
        bridge.OnCommandSent(request, true);
    }
    for (const auto& sent : system.sent()) {
        if (sent.to != kFeedback && sent.to != kTally && sent.to != kDesk) std::abort();
    }
    return 0;
}
