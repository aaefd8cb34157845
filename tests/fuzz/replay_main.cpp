// Runs a fuzz target over a fixed, seeded set of inputs, so the ordinary
// (and sanitizer) test runs cover it without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main() {
    std::mt19937 random(6284);
    std::vector<std::vector<std::uint8_t>> inputs;
    // Every exchange with lengths around the buffer edges and the maximum.
    for (const std::size_t length : {0u, 1u, 16u, 17u, 19u, 21u, 22u, 55u, 56u, 127u, 128u, 129u,
                                     1023u, 1024u, 1025u, 65535u}) {
        for (std::uint8_t selector = 0; selector < 32; ++selector) {
            std::vector<std::uint8_t> input(length + 1, 0x2D);
            input[0] = selector;
            if (length > 1) {
                input[1] = 0xA5;
                input[2] = 0x6C;
                input[length] = 0xAE;
            }
            inputs.push_back(std::move(input));
        }
    }
    // Random datagrams.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int i = 0; i < 4000; ++i) {
        std::vector<std::uint8_t> input(length(random) + 1);
        for (auto& b : input) b = static_cast<std::uint8_t>(byte(random));
        inputs.push_back(std::move(input));
    }
    for (const auto& input : inputs) LLVMFuzzerTestOneInput(input.data(), input.size());
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
