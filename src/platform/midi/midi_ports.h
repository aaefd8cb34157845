// MIDI ports behind one small interface, so that a control surface can drive
// the program on the real MIDI system or on a scripted fake with the same
// code. The real one is the only place the MIDI library is seen.
//
// Port names come from the system: hostile text, compared here but shown
// only through devlink::TerminalSafe. A "why not" text holds the name asked
// for and the MIDI library's own words, never a name the system gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace midiport {

// Channel messages; longer ones (SysEx and the like) are dropped, never
// delivered in part.
inline constexpr std::size_t kMaxMessageBytes = 3;

struct PortNames {
    std::vector<std::string> inputs, outputs;
    // Why no port could be listed (no MIDI system answers); empty when they
    // were, none or many.
    std::string problem;
};

// Closes when destroyed: once the destructor returns, the receiver is not
// called again.
class Input {
  public:
    virtual ~Input() = default;
};

class Output {
  public:
    virtual ~Output() = default;
    // False when the message was not sent: it is empty or longer than
    // kMaxMessageBytes, or the MIDI system refused it.
    virtual bool Send(std::span<const std::uint8_t> message) = 0;
};

using Receiver = std::function<void(std::span<const std::uint8_t>)>;

class Ports {
  public:
    virtual ~Ports() = default;
    virtual PortNames List() = 0;
    // The first port whose name contains `name` (an empty name names none);
    // why not ("no MIDI input port named ...").
    // received runs on the MIDI library's own thread, with each message
    // whole, 1 to kMaxMessageBytes bytes; SysEx, timing and active sensing
    // are ignored by the library.
    virtual std::variant<std::unique_ptr<Input>, std::string> OpenInput(std::string_view name,
                                                                        Receiver received) = 0;
    virtual std::variant<std::unique_ptr<Output>, std::string> OpenOutput(
        std::string_view name) = 0;
};

// The system's MIDI ports: JACK's when a JACK server answers, else ALSA's,
// chosen anew at each call. client_name names the program's own ports there.
// A build without RtMidi (Windows, for now) answers every call with why not.
std::unique_ptr<Ports> RealPorts(std::string client_name);

}  // namespace midiport
