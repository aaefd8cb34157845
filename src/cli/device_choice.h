// Which of the switchers found by the search a command goes to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "found_device.h"

namespace cli {

struct DeviceChoice {
    enum class By {
        kFirst,    // nothing asked: the first found
        kAnyForm,  // --device: digits are an index, a dotted quad an address, else a name
        kName,     // --device-name: always a name, even one made of digits
    };
    By by = By::kFirst;
    std::string text;
};

// Position in devices of the switcher chosen; nothing when none matches.
// A name matches as the switcher sent it, read as Latin-1, or as vaz-ctl
// shows it (with its escapes), so a name can be copied from the table.
std::optional<std::size_t> Choose(const std::vector<FoundDevice>& devices,
                                  const DeviceChoice& choice);

}  // namespace cli
