// The MIDI ports of a build without RtMidi (Windows, until RtMidi is built
// for it): there are none, and every call says so.
#include "midi_ports.h"

namespace midiport {
namespace {

constexpr const char* kNoMidi = "this build has no MIDI ports (it is built without RtMidi)";

class NoMidiPorts final : public Ports {
  public:
    PortNames List() override { return {.inputs = {}, .outputs = {}, .problem = kNoMidi}; }
    std::variant<std::unique_ptr<Input>, std::string> OpenInput(std::string_view,
                                                                Receiver) override {
        return kNoMidi;
    }
    std::variant<std::unique_ptr<Output>, std::string> OpenOutput(std::string_view) override {
        return kNoMidi;
    }
};

}  // namespace

std::unique_ptr<Ports> RealPorts(std::string) {
    return std::make_unique<NoMidiPorts>();
}

}  // namespace midiport
