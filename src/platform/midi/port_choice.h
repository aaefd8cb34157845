// The rules the real ports and the fake share, so that tests of the fake
// hold for the real: which port a name opens, which messages pass, and the
// words for a name that opens none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace midiport {

// A system with more ports than this shows the first ones only: listing is
// bounded whatever the system reports.
inline constexpr std::size_t kMaxPorts = 256;

enum class Direction { kInput, kOutput };

// The index of the first of `names` that contains `name`; none for an
// empty name. Empty names (a port gone while it was listed) match nothing.
std::optional<std::size_t> FirstPortNamed(const std::vector<std::string>& names,
                                          std::string_view name);

// "no MIDI input port named \"...\"".
std::string NoPortText(Direction direction, std::string_view name);
// "cannot open the MIDI input port named \"...\": why".
std::string CannotOpenText(Direction direction, std::string_view name, std::string_view why);

// 1 to kMaxMessageBytes bytes: what a receiver is given and Send sends.
bool IsDeliverable(std::span<const std::uint8_t> message);

}  // namespace midiport
