/*
 * Finds the binding for a message's address and builds a request from it: a binding without a
 * value slot answers only to presses, one with a slot gets the scaled value written in.
 */
#include "requests.h"

#include <algorithm>

namespace midi {
namespace {

// 0..from onto 0..to, to the nearest.
std::uint32_t Scaled(std::uint32_t value, std::uint32_t from, std::uint32_t to) {
    value = std::min(value, from);
    // Adding from before the division rounds to the nearest: 80 of 127 onto 100 is (16000 + 127) /
    // 254 = 63, where plain truncation would give 62.
    return (2 * value * to + from) / (2 * from);
}

bool Pressed(const MidiMessage& message) {
    switch (message.kind) {
        case MessageKind::kNoteOn:
        case MessageKind::kControlChange:
            return message.value > 0;
        case MessageKind::kProgramChange:
            return true;
        case MessageKind::kNoteOff:
        case MessageKind::kPitchBend:
            break;
    }
    return false;
}

}  // namespace

std::optional<MidiRequest> RequestOf(const MidiMap& map, const MidiMessage& message) {
    const Binding* binding = map.Find(AddressOf(message));
    if (binding == nullptr || !binding->request) return std::nullopt;
    const BoundRequest& bound = *binding->request;
    MidiRequest request{bound.word, bound.arguments};
    if (!bound.value_at) {
        if (!Pressed(message)) return std::nullopt;
        return request;
    }
    const std::uint32_t range =
        message.kind == MessageKind::kPitchBend ? kMaxPitchBend : kMaxDataValue;
    // Overwrites the argument in the request's own copy, so the map's binding stays as it was for
    // the next message.
    request.arguments[*bound.value_at] =
        std::to_string(Scaled(message.value, range, bound.value_high));
    return request;
}

}  // namespace midi
