// SipHash-2-4 against the reference vectors: key 00 01 .. 0f, and messages
// of 0 to 63 bytes 00 01 02 ..; those of 0-8, 15 (the paper's worked
// example), 16 and 63 bytes here, so that every path through the last block
// is met.
#include "bridge/sip_hash.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(SipHash24, MatchesTheReferenceVectors) {
    struct Case {
        std::size_t length;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, 0x726fdb47dd0e0e31},  {1, 0x74f839c593dc67fd},  {2, 0x0d6c8009d9a94f5a},
        {3, 0x85676696d7fb7e2d},  {4, 0xcf2794e0277187b7},  {5, 0x18765564cd99a68d},
        {6, 0xcbc9466e58fee3ce},  {7, 0xab0200f58b01d137},  {8, 0x93f5f5799a932462},
        {15, 0xa129ca6149be45e5}, {16, 0x3f2acc7f57c29bdb}, {63, 0x958a324ceb064572},
    };
    bridge::SipKey key{};
    std::iota(key.begin(), key.end(), std::uint8_t{0});
    for (const Case& c : cases) {
        std::vector<std::uint8_t> message(c.length);
        std::iota(message.begin(), message.end(), std::uint8_t{0});
        EXPECT_EQ(bridge::SipHash24(key, message), c.hash) << c.length << " bytes";
    }
}

}  // namespace
