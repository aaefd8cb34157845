// OSC's own side of the show-control words: its addresses are the words
// after /vaz/ (/vaz/pgm 3 is pgm 3), and the way back, the message that asks
// for a request, for feedback that names a take.
#pragma once

#include <optional>
#include <string_view>

#include "link/operator_commands.h"
#include "osc_message.h"
#include "show_commands.h"

namespace bridge {

inline constexpr std::string_view kOscPrefix = "/vaz/";

// What the message asks for: its address's word, interpreted as every
// transport's requests are; refused when the address is not one of ours.
RequestAction InterpretOscMessage(const OscMessage& message);

// The message that asks for this request (the way back of
// InterpretOscMessage): "/vaz/pgm 3" for PGM 3; nothing for a request no
// address makes.
std::optional<OscMessage> OscFormOf(const devlink::OperatorRequest& request);

}  // namespace bridge
