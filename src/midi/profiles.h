// The maps built in, for the control surfaces most often at hand and for any
// other: JSON text compiled in and read by the map file's own strict reader,
// so that a built-in map is exactly what the same file would be. Each map's
// source says which of its maker's charts and modes it follows and which
// control does what, for a user to check against the device.
#pragma once

#include <span>
#include <string_view>

namespace midi {

struct BuiltInProfile {
    std::string_view name;  // "xtouch-mini", "default"
    std::string_view text;  // a map file
};

std::span<const BuiltInProfile> BuiltInProfiles();

// The profile of this name, or null.
const BuiltInProfile* FindBuiltInProfile(std::string_view name);

}  // namespace midi
