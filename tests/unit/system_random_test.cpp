#include "net/system_random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

constexpr int kTokens = 2000;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

TEST(SystemRandom, TokensAre128BitsOfHexAndNeverRepeat) {
    std::set<std::string> seen;
    // How often each of the 128 bits was set: a generator that fills only
    // part of a token (32 bits of state, a byte left zero) shows here.
    std::array<int, 8 * net::kRandomTokenBytes> ones{};
    for (int i = 0; i < kTokens; ++i) {
        const std::optional<std::string> token = net::RandomToken();
        ASSERT_TRUE(token);
        ASSERT_EQ(token->size(), 2 * net::kRandomTokenBytes);
        for (std::size_t digit = 0; digit < token->size(); ++digit) {
            const int value = HexValue((*token)[digit]);
            ASSERT_GE(value, 0) << *token;
            for (int bit = 0; bit < 4; ++bit) ones[4 * digit + bit] += (value >> bit) & 1;
        }
        EXPECT_TRUE(seen.insert(*token).second) << "repeated: " << *token;
    }
    // Each bit is set in about half the tokens; 40-60 % holds for a fair
    // bit except with a chance far below 1e-18.
    for (std::size_t bit = 0; bit < ones.size(); ++bit) {
        EXPECT_GT(ones[bit], kTokens * 4 / 10) << "bit " << bit;
        EXPECT_LT(ones[bit], kTokens * 6 / 10) << "bit " << bit;
    }
}

}  // namespace
