// The other end of the JACK round trip, on RtMidi itself: two clients with a
// port each (peer_script.h). It waits for our side's kReady, sends the
// script to our input, and checks that what our output sends back is the
// script's passing lines, byte for byte and in order, and nothing else.
// Exit 0 when it is; 1, with what differs, when not or when nothing comes.
#include <RtMidi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "peer_script.h"

namespace {

using midipeer::Bytes;

// Long enough for a loaded machine; only a fault waits this long.
constexpr auto kPatience = std::chrono::seconds(20);

struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> messages;
};

void Hear(double, std::vector<unsigned char>* message, void* heard_ptr) {
    auto& heard = *static_cast<Heard*>(heard_ptr);
    {
        const std::lock_guard lock(heard.mutex);
        heard.messages.emplace_back(message->begin(), message->end());
    }
    heard.changed.notify_all();
}

// Waits until `count` messages are heard; false when they do not come.
bool AwaitCount(Heard& heard, std::size_t count) {
    std::unique_lock lock(heard.mutex);
    return heard.changed.wait_for(lock, kPatience, [&] { return heard.messages.size() >= count; });
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", byte);
        text += hex;
    }
    return text.empty() ? "(empty)" : text.substr(0, text.size() - 1);
}

int Run() {
    Heard heard;
    RtMidiIn reader(RtMidi::UNIX_JACK, midipeer::kReaderClient);
    // Everything our output sends is heard, SysEx and all.
    reader.ignoreTypes(false, false, false);
    reader.setCallback(&Hear, &heard);
    reader.openVirtualPort("lamps");
    RtMidiOut sender(RtMidi::UNIX_JACK, midipeer::kSenderClient);
    sender.openVirtualPort("notes");
    std::puts("peer: ports open; waiting for our side");
    std::fflush(stdout);

    if (!AwaitCount(heard, 1)) {
        std::puts("peer: FAIL nothing came from our side's output");
        return 1;
    }
    for (const midipeer::Line& line : midipeer::Script()) {
        sender.sendMessage(line.bytes.data(), line.bytes.size());
    }
    std::vector<Bytes> expected{midipeer::kReady};
    for (Bytes& bytes : midipeer::Passing()) expected.push_back(std::move(bytes));
    const bool all_came = AwaitCount(heard, expected.size());

    const std::lock_guard lock(heard.mutex);
    if (all_came && heard.messages == expected) {
        std::printf("peer: ok %zu messages back, byte for byte\n", expected.size() - 1);
        return 0;
    }
    std::puts(all_came ? "peer: FAIL what came back differs" : "peer: FAIL too few came back");
    for (std::size_t i = 0; i < std::max(expected.size(), heard.messages.size()); ++i) {
        const std::string want = i < expected.size() ? Hex(expected[i]) : "(nothing)";
        const std::string got = i < heard.messages.size() ? Hex(heard.messages[i]) : "(nothing)";
        std::printf("  %2zu expected %-12s got %s%s\n", i, want.c_str(), got.c_str(),
                    want == got ? "" : "   <--");
    }
    return 1;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::printf("peer: FAIL %s\n", error.what());
        return 1;
    }
}
