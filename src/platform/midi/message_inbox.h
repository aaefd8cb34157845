// Carries MIDI messages from the MIDI library's thread to the program's: a
// bounded inbox that the receiver pushes into and the program's loop takes
// from. A controller that floods the port costs at most kCapacity messages
// of memory; the rest are dropped and counted, never queued.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "midi_ports.h"

namespace midiport {

// One message as it waits, whole.
struct MidiMessage {
    std::array<std::uint8_t, kMaxMessageBytes> bytes{};
    std::size_t size = 0;

    std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
    friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};

class MessageInbox {
  public:
    static constexpr std::size_t kCapacity = 256;

    // wake runs on the pushing thread for the first message after each Take
    // (one call for any number of messages), so that the program's loop can
    // sleep until MIDI arrives: it may notify a condition or write a wake
    // socket, and must not call back into the inbox.
    explicit MessageInbox(std::function<void()> wake = {});
    MessageInbox(const MessageInbox&) = delete;
    MessageInbox& operator=(const MessageInbox&) = delete;

    // From the MIDI thread; never allocates. False when the message was
    // dropped and counted: the inbox is full, or the message is not 1 to
    // kMaxMessageBytes bytes.
    bool Push(std::span<const std::uint8_t> message);

    struct Taken {
        std::vector<MidiMessage> messages;  // oldest first
        std::uint64_t dropped = 0;          // since the last Take
    };
    // From the program's thread: everything waiting.
    Taken Take();

  private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::array<MidiMessage, kCapacity> waiting_{};
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
    std::uint64_t dropped_ = 0;
    bool woken_ = false;  // since the last Take
};

}  // namespace midiport
