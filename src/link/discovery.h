// Reading the switchers' answers to the broadcast search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace devlink {

inline constexpr std::size_t kNameOffset = 18;
inline constexpr std::size_t kVariantOffset = 14;

// The envelope test of a search answer: start byte, marker and end byte.
bool IsSearchAnswer(std::span<const std::uint8_t> datagram);

// Name lengths of the entries an answer yields: one for every position p from
// 18 to n - 4 where byte p and byte p + 2 are both "-"; the name runs from 18
// up to p.
std::vector<std::size_t> SearchAnswerNameLengths(std::span<const std::uint8_t> answer);

}  // namespace devlink
