// A scripted stand-in for the system's MIDI ports, for deterministic tests
// of whatever talks MIDI: named ports, messages delivered on the caller's
// thread, every message sent recorded, and opening or sending made to fail.
// It picks ports and drops messages by the same rules as the real ports.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi_ports.h"

namespace midiport {

class FakePorts final : public Ports {
  public:
    struct Sent {
        std::string port;  // the name of the output port it went to
        std::vector<std::uint8_t> bytes;
        friend bool operator==(const Sent&, const Sent&) = default;
    };

    explicit FakePorts(PortNames ports = {});

    // What List reports and the opens choose from; ports already open stay
    // open when it changes, as on the real system.
    PortNames ports;
    // When set, every open fails with this why-not text.
    std::optional<std::string> refuse_open;
    // While set, every output's Send fails and records nothing.
    void SetSendFails(bool fails);

    // Runs the receiver of every input open on the port named (exactly), on
    // this thread; how many ran. A message the real ports would drop (empty,
    // or longer than kMaxMessageBytes) reaches none.
    std::size_t Deliver(std::string_view port, std::span<const std::uint8_t> message);

    // Observations, across every output this fake opened.
    const std::vector<Sent>& sent() const;
    std::size_t open_input_count() const;
    std::size_t open_output_count() const;

    PortNames List() override { return ports; }
    std::variant<std::unique_ptr<Input>, std::string> OpenInput(std::string_view name,
                                                                Receiver received) override;
    std::variant<std::unique_ptr<Output>, std::string> OpenOutput(std::string_view name) override;

    // Shared with the inputs and outputs opened, which may outlive the fake.
    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace midiport
