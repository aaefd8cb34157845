/*
 * Stateless rules for picking a port by name, wording a refusal and checking a message's length;
 * the results depend on the arguments alone.
 */
#include "port_choice.h"

#include "midi_ports.h"

namespace midiport {

std::optional<std::size_t> FirstPortNamed(const std::vector<std::string>& names,
                                          std::string_view name) {
    // Every string contains the empty one, so without this an empty name would pick port 0.
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Case-sensitive: "Pad" in {"Keys", "Pad 1", "Pad 2"} gives 1. Callers open the port by
        // this index, so names must keep the system's order and its empty entries.
        if (names[i].find(name) != std::string::npos) return i;
    }
    return std::nullopt;
}

namespace {

const char* KindOf(Direction direction) {
    return direction == Direction::kInput ? "input" : "output";
}

}  // namespace

std::string NoPortText(Direction direction, std::string_view name) {
    return std::string("no MIDI ") + KindOf(direction) + " port named \"" + std::string(name) +
           "\"";
}

std::string CannotOpenText(Direction direction, std::string_view name, std::string_view why) {
    return std::string("cannot open the MIDI ") + KindOf(direction) + " port named \"" +
           std::string(name) + "\": " + std::string(why);
}

bool IsDeliverable(std::span<const std::uint8_t> message) {
    // Only the length counts; the byte values are not looked at.
    return !message.empty() && message.size() <= kMaxMessageBytes;
}

}  // namespace midiport
