// Runs the OSC input fuzz target over a fixed, seeded set of inputs: every
// address with good and bad arguments, each cut short at every length, with
// bytes flipped, and plain noise, so the ordinary (and sanitizer) test runs
// cover it without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bridge/osc_message.h"
#include "link/operator_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Builds one message without arguments, one for each value and one for each ordered pair of
// values, for every address. With 14 values that is 1 + 14 + 196 = 211 messages per address, so a
// value added here grows the run quadratically.
std::vector<bridge::OscMessage> Messages() {
    const std::vector<bridge::OscValue> values = {std::int64_t{0},
                                                  std::int64_t{1},
                                                  std::int64_t{9},
                                                  std::int64_t{-1},
                                                  1.0,
                                                  99.6,
                                                  1e300,
                                                  std::string("bar"),
                                                  std::string("mix"),
                                                  std::string("d"),
                                                  std::string(""),
                                                  std::string(300, 'x'),
                                                  true,
                                                  false};
    // The last address carries an escape byte: the target aborts if it reaches a log line raw.
    std::vector<std::string> addresses = {"/vaz/sync", "/vaz/subscribe", "/vaz/",
                                          "/vaz/*",    "/other",         "/vaz/pgm\x1b[2J"};
    // Taken from the command table, so a command added there is replayed without a change here.
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        addresses.push_back("/vaz/" + std::string(command.word));
    }
    std::vector<bridge::OscMessage> messages;
    for (const std::string& address : addresses) {
        messages.push_back({address, {}});
        for (const bridge::OscValue& first : values) {
            messages.push_back({address, {first}});
            for (const bridge::OscValue& second : values) {
                messages.push_back({address, {first, second}});
            }
        }
    }
    return messages;
}

}  // namespace

int main() {
    // All random inputs share this one generator, so an extra draw or message shifts every random
    // input after it.
    std::mt19937 random(6284);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t replayed = 0;
    // The target's result is ignored because it reports a broken rule by aborting; the count is
    // printed only if every input passed.
    const auto replay = [&replayed](const std::vector<std::uint8_t>& input) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++replayed;
    };
    for (const bridge::OscMessage& message : Messages()) {
        const std::vector<std::uint8_t> encoded = bridge::EncodeOscMessage(message);
        replay(encoded);
        // Proper prefixes only, from the empty datagram up to 63 bytes; the whole message has just
        // been replayed.
        for (std::size_t length = 0; length < encoded.size() && length < 64; ++length) {
            replay({encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(length)});
        }
        for (int flips = 0; flips < 4; ++flips) {
            std::vector<std::uint8_t> flipped = encoded;
            // The modulo needs a non-empty encoding. The drawn byte may equal the old one, which
            // leaves the message unchanged.
            flipped[random() % flipped.size()] = static_cast<std::uint8_t>(byte(random));
            replay(flipped);
        }
    }
    // The length is explicit because the text holds NULs: 8 bytes of tag, 8 of time, 4 of element
    // size, then the element of 0x10 = 16 bytes, together 36.
    const std::string bundle("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x10/vaz/cut\0\0\0\0,\0\0\0", 36);
    replay({bundle.begin(), bundle.end()});
    std::uniform_int_distribution<std::size_t> length(0, 1100);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> noise(length(random));
        for (auto& b : noise) b = static_cast<std::uint8_t>(byte(random));
        // Every second input long enough starts with a real address, so the noise also lands
        // behind it.
        if (i % 2 == 0 && noise.size() >= 8) std::copy_n("/vaz/pgm", 8, noise.begin());
        replay(noise);
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
