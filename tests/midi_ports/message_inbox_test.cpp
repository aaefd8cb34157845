// The inbox between the MIDI thread and the program's: order, its bound and
// the count of what it dropped, the wake once per batch, and a producer
// thread racing the taker.
#include "midiport/message_inbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace midiport {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> BytesOf(const std::vector<MidiMessage>& messages) {
    std::vector<Bytes> bytes;
    for (const MidiMessage& message : messages) {
        bytes.emplace_back(message.view().begin(), message.view().end());
    }
    return bytes;
}

// A message numbered n: a CC whose number and value spell it out.
Bytes Numbered(unsigned n) {
    return {0xB0, static_cast<std::uint8_t>(n / 128 % 128), static_cast<std::uint8_t>(n % 128)};
}
unsigned NumberOf(const MidiMessage& message) {
    return message.bytes[1] * 128u + message.bytes[2];
}

TEST(MessageInbox, TakesEveryMessageWholeOldestFirstOnce) {
    MessageInbox inbox;
    const std::vector<Bytes> pushed{{0x90, 0x3C, 0x64}, {0xC2, 0x05}, {0xFA}, {0x80, 0x3C, 0x00}};
    for (const Bytes& message : pushed) EXPECT_TRUE(inbox.Push(message));
    MessageInbox::Taken taken = inbox.Take();
    EXPECT_EQ(BytesOf(taken.messages), pushed);
    EXPECT_EQ(taken.dropped, 0u);
    EXPECT_TRUE(inbox.Take().messages.empty());
}

TEST(MessageInbox, KeepsTheFirstCapacityAndCountsTheRestOnce) {
    MessageInbox inbox;
    constexpr unsigned kOver = 10;
    for (unsigned n = 0; n < MessageInbox::kCapacity + kOver; ++n) {
        EXPECT_EQ(inbox.Push(Numbered(n)), n < MessageInbox::kCapacity) << n;
    }
    MessageInbox::Taken taken = inbox.Take();
    ASSERT_EQ(taken.messages.size(), MessageInbox::kCapacity);
    for (unsigned n = 0; n < MessageInbox::kCapacity; ++n) {
        EXPECT_EQ(NumberOf(taken.messages[n]), n);
    }
    EXPECT_EQ(taken.dropped, kOver);

    // Taken: room again, the count begun anew, and the ring's wrap keeps
    // the order.
    for (unsigned n = 0; n < 5; ++n) EXPECT_TRUE(inbox.Push(Numbered(1000 + n)));
    taken = inbox.Take();
    EXPECT_EQ(taken.dropped, 0u);
    ASSERT_EQ(taken.messages.size(), 5u);
    for (unsigned n = 0; n < 5; ++n) EXPECT_EQ(NumberOf(taken.messages[n]), 1000 + n);
}

TEST(MessageInbox, DropsAndCountsWhatIsNoMessage) {
    MessageInbox inbox;
    const std::vector<Bytes> refused{{}, {0x90, 0x01, 0x02, 0x03}, {0xF0, 0x7E, 0x7F, 0xF7}};
    for (const Bytes& message : refused) EXPECT_FALSE(inbox.Push(message)) << message.size();
    const MessageInbox::Taken taken = inbox.Take();
    EXPECT_TRUE(taken.messages.empty());
    EXPECT_EQ(taken.dropped, refused.size());
}

TEST(MessageInbox, AShortMessageLeavesNothingOfALongerOneBefore) {
    MessageInbox inbox;
    // Through the whole ring, so each slot held a 3-byte message first.
    for (unsigned n = 0; n < MessageInbox::kCapacity; ++n) inbox.Push(Numbered(n));
    inbox.Take();
    for (unsigned n = 0; n < MessageInbox::kCapacity; ++n)
        inbox.Push(Bytes{static_cast<std::uint8_t>(0xF8 + n % 2)});
    for (const MidiMessage& message : inbox.Take().messages) {
        EXPECT_EQ(message.size, 1u);
        EXPECT_EQ(message.bytes[1], 0) << "a byte left from the message before";
        EXPECT_EQ(message.bytes[2], 0);
    }
}

TEST(MessageInbox, WakesOnceForEachBatchAfterATake) {
    int wakes = 0;
    MessageInbox inbox([&] { ++wakes; });
    inbox.Push(Bytes{0x90, 0x3C, 0x64});
    EXPECT_EQ(wakes, 1);
    inbox.Push(Bytes{0x80, 0x3C, 0x00});
    inbox.Push(Bytes{0xFA});
    EXPECT_EQ(wakes, 1) << "one wake for any number waiting";
    inbox.Take();
    EXPECT_EQ(wakes, 1);
    // What is dropped does not wait, and wakes nobody.
    inbox.Push(Bytes{});
    EXPECT_EQ(wakes, 1);
    inbox.Push(Bytes{0xFA});
    EXPECT_EQ(wakes, 2);
}

TEST(MessageInbox, AProducerThreadLosesNothingButWhatItRefuses) {
    // Numbered messages spell out up to 2^14 - 1.
    constexpr unsigned kMessages = 16000;
    constexpr unsigned kLast = kMessages;
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    MessageInbox inbox([&] {
        {
            const std::lock_guard lock(mutex);
            wake = true;
        }
        woken.notify_one();
    });
    std::uint64_t attempts = 0;
    std::uint64_t refused = 0;
    // Stopped when the test ends early, so that it never waits on a taker
    // that is gone.
    std::jthread producer([&](std::stop_token stop) {
        for (unsigned n = 0; n < kMessages; ++n) {
            ++attempts;
            if (!inbox.Push(Numbered(n))) ++refused;
            if (n % 64 == 0) std::this_thread::yield();
        }
        // The last one is kept, whatever it takes: the taker stops at it.
        for (++attempts; !inbox.Push(Numbered(kLast)) && !stop.stop_requested(); ++attempts) {
            ++refused;
            std::this_thread::yield();
        }
    });

    std::vector<unsigned> taken;
    std::uint64_t dropped = 0;
    while (taken.empty() || taken.back() != kLast) {
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(woken.wait_for(lock, std::chrono::seconds(20), [&] { return wake; }))
                << "no wake after " << taken.size();
            wake = false;
        }
        const MessageInbox::Taken batch = inbox.Take();
        dropped += batch.dropped;
        for (const MidiMessage& message : batch.messages) taken.push_back(NumberOf(message));
    }
    producer.join();
    dropped += inbox.Take().dropped;

    EXPECT_EQ(dropped, refused);
    EXPECT_EQ(taken.size(), attempts - refused);
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
    EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end()) << "taken twice";
}

}  // namespace
}  // namespace midiport
