/*
 * Computes SipHash-2-4 over a byte span. The key's two halves seed four words of state, the
 * message is mixed in eight bytes at a time, and the final rounds fold the state into one 64-bit
 * value.
 */
#include "sip_hash.h"

#include <bit>

namespace bridge {
namespace {

// Takes at most eight bytes, as a longer span would shift past the word's width. Bytes 01 02 give
// 0x0201, and an empty span gives 0.
std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void Round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    // The word enters v3 before the two rounds and v0 after them; this order is part of the
    // algorithm.
    void Compress(std::uint64_t word) {
        v3 ^= word;
        Round();
        Round();
        v0 ^= word;
    }
};

}  // namespace

std::uint64_t SipHash24(const SipKey& key, std::span<const std::uint8_t> message) {
    const std::uint64_t k0 = LittleEndian(std::span(key).first<8>());
    const std::uint64_t k1 = LittleEndian(std::span(key).last<8>());
    SipState state{k0 ^ 0x736f6d6570736575, k1 ^ 0x646f72616e646f6d, k0 ^ 0x6c7967656e657261,
                   k1 ^ 0x7465646279746573};
    // For 20 bytes this is 16, leaving 4 for the last block. At most 7 bytes ever remain, so they
    // never reach the top byte that holds the length.
    const std::size_t whole = message.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) {
        state.Compress(LittleEndian(message.subspan(at, 8)));
    }
    // The last bytes, with the message's length in the top byte.
    state.Compress(LittleEndian(message.subspan(whole)) | std::uint64_t{message.size() & 0xFF}
                                                              << 56);
    // Marks the end of the message before the four closing rounds.
    state.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) state.Round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace bridge
