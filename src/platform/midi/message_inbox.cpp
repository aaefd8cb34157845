#include "message_inbox.h"

#include <algorithm>
#include <utility>

#include "port_choice.h"

namespace midiport {

MessageInbox::MessageInbox(std::function<void()> wake) : wake_(std::move(wake)) {}

bool MessageInbox::Push(std::span<const std::uint8_t> message) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        if (!IsDeliverable(message) || count_ == kCapacity) {
            ++dropped_;
            return false;
        }
        MidiMessage& slot = waiting_[(oldest_ + count_) % kCapacity];
        slot = {};
        std::copy(message.begin(), message.end(), slot.bytes.begin());
        slot.size = message.size();
        ++count_;
        wake = !std::exchange(woken_, true);
    }
    // Outside the lock: a wake that writes a socket does not hold up a Take.
    if (wake && wake_) wake_();
    return true;
}

MessageInbox::Taken MessageInbox::Take() {
    Taken taken;
    // Room for a full inbox before the lock, so the MIDI thread never waits
    // on an allocation.
    taken.messages.reserve(kCapacity);
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count_; ++i) {
        taken.messages.push_back(waiting_[(oldest_ + i) % kCapacity]);
    }
    oldest_ = (oldest_ + count_) % kCapacity;
    count_ = 0;
    taken.dropped = std::exchange(dropped_, 0);
    woken_ = false;
    return taken;
}

}  // namespace midiport
