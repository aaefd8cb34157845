// Text and JSON forms of what vaz-ctl prints. Everything a switcher sent is
// shown terminal-safe: the table escapes every control character, JSON
// escapes everything outside printable ASCII and still carries each name
// exactly.
#pragma once

#include <ostream>
#include <vector>

#include "found_device.h"
#include "link/switcher_state.h"

namespace cli {

// One line per switcher under a heading, whatever its name holds.
void WriteDeviceTable(std::ostream& out, const std::vector<FoundDevice>& devices);
// An array of {index, name, address, type, id, variant}; names read as Latin-1.
void WriteDeviceJson(std::ostream& out, const std::vector<FoundDevice>& devices);

// Each field of the record with its value and meaning.
void WriteStateTable(std::ostream& out, const devlink::SwitcherAllData& state);
// Each field as {value, meaning}, then the PIP position as numbers: pip_x, pip_y.
void WriteStateJson(std::ostream& out, const devlink::SwitcherAllData& state);

}  // namespace cli
