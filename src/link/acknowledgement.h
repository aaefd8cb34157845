// What an acknowledgement leaves in the state record, command by command.
#pragma once

namespace devlink {

struct Acknowledgement;
struct LinkState;

// Stores the value the acknowledgement carries, whatever its status, and
// writes the command's log lines.
void StoreAcknowledgement(const Acknowledgement& answer, LinkState& link);

}  // namespace devlink
