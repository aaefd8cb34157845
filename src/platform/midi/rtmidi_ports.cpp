// The system's MIDI ports on RtMidi. Each port opened is a client of its
// own, connected to the port asked for; nothing RtMidi throws or reports
// leaves here but as a false or a why-not text.
#include <exception>
#include <utility>

#include "midi_ports.h"
#include "port_choice.h"
#include "rtmidi_client.h"

namespace midiport {
namespace {

// Our own port's name on the MIDI system, beside the client's name.
constexpr const char* kInputPortName = "input";
constexpr const char* kOutputPortName = "output";

// Runs on RtMidi's thread, inside RtMidi.
void Deliver(double, std::vector<unsigned char>* message, void* receiver) {
    if (message == nullptr || !IsDeliverable(*message)) return;
    // An exception cannot cross RtMidi's thread: it would end the program.
    try {
        (*static_cast<Receiver*>(receiver))(*message);
    } catch (...) {
    }
}

class RtMidiInput final : public Input {
  public:
    RtMidiInput(Receiver received, Connected<RtMidiIn> midi)
        : received_(std::move(received)), midi_(std::move(midi)) {}

    // Empty when open and connected; else why not.
    std::string Open(std::size_t index) {
        midi_.client->setCallback(&Deliver, &received_);
        midi_.client->openPort(static_cast<unsigned int>(index), kInputPortName);
        std::string problem = midi_.reports->Take();
        if (problem.empty() && !midi_.client->isPortOpen()) problem = "not opened";
        return problem;
    }

  private:
    // Before the client: RtMidi's thread calls it until the client is gone.
    Receiver received_;
    Connected<RtMidiIn> midi_;
};

class RtMidiOutput final : public Output {
  public:
    explicit RtMidiOutput(Connected<RtMidiOut> midi) : midi_(std::move(midi)) {}

    std::string Open(std::size_t index) {
        midi_.client->openPort(static_cast<unsigned int>(index), kOutputPortName);
        std::string problem = midi_.reports->Take();
        if (problem.empty() && !midi_.client->isPortOpen()) problem = "not opened";
        return problem;
    }

    bool Send(std::span<const std::uint8_t> message) override {
        if (!IsDeliverable(message)) return false;
        try {
            midi_.client->sendMessage(message.data(), message.size());
        } catch (...) {
            midi_.reports->Take();
            return false;
        }
        return midi_.reports->Take().empty();
    }

  private:
    Connected<RtMidiOut> midi_;
};

class RtMidiPorts final : public Ports {
  public:
    explicit RtMidiPorts(std::string client_name) : client_name_(std::move(client_name)) {}

    PortNames List() override {
        PortNames names;
        try {
            names.inputs = Listed<RtMidiIn>(names.problem);
            if (names.problem.empty()) names.outputs = Listed<RtMidiOut>(names.problem);
        } catch (...) {
            names = {.inputs = {}, .outputs = {}, .problem = WhatOf(std::current_exception())};
        }
        return names;
    }

    std::variant<std::unique_ptr<Input>, std::string> OpenInput(std::string_view name,
                                                                Receiver received) override {
        if (!received) return CannotOpenText(Direction::kInput, name, "no receiver");
        try {
            auto connected = Connect<RtMidiIn>(client_name_);
            if (auto* why = std::get_if<std::string>(&connected)) {
                return CannotOpenText(Direction::kInput, name, *why);
            }
            auto& midi = std::get<Connected<RtMidiIn>>(connected);
            midi.client->ignoreTypes(/*midiSysex=*/true, /*midiTime=*/true, /*midiSense=*/true);
            const auto index = FirstPortNamed(PortNamesOf(*midi.client), name);
            if (!index) return NoPortText(Direction::kInput, name);
            auto input = std::make_unique<RtMidiInput>(std::move(received), std::move(midi));
            if (std::string why = input->Open(*index); !why.empty()) {
                return CannotOpenText(Direction::kInput, name, why);
            }
            return input;
        } catch (...) {
            return CannotOpenText(Direction::kInput, name, WhatOf(std::current_exception()));
        }
    }

    std::variant<std::unique_ptr<Output>, std::string> OpenOutput(std::string_view name) override {
        try {
            auto connected = Connect<RtMidiOut>(client_name_);
            if (auto* why = std::get_if<std::string>(&connected)) {
                return CannotOpenText(Direction::kOutput, name, *why);
            }
            auto& midi = std::get<Connected<RtMidiOut>>(connected);
            const auto index = FirstPortNamed(PortNamesOf(*midi.client), name);
            if (!index) return NoPortText(Direction::kOutput, name);
            auto output = std::make_unique<RtMidiOutput>(std::move(midi));
            if (std::string why = output->Open(*index); !why.empty()) {
                return CannotOpenText(Direction::kOutput, name, why);
            }
            return output;
        } catch (...) {
            return CannotOpenText(Direction::kOutput, name, WhatOf(std::current_exception()));
        }
    }

  private:
    // The named ports a client of this kind sees; problem says why none.
    template <class Client>
    std::vector<std::string> Listed(std::string& problem) {
        auto connected = Connect<Client>(client_name_);
        if (auto* why = std::get_if<std::string>(&connected)) {
            problem = std::move(*why);
            return {};
        }
        std::vector<std::string> names =
            PortNamesOf(*std::get<Connected<Client>>(connected).client);
        std::erase(names, std::string());
        return names;
    }

    std::string client_name_;
};

}  // namespace

std::unique_ptr<Ports> RealPorts(std::string client_name) {
    return std::make_unique<RtMidiPorts>(std::move(client_name));
}

}  // namespace midiport
