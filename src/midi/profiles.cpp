/*
 * Pairs each built-in map's name with its JSON text in one table, which the lookup by name
 * searches from front to back.
 */
#include "profiles.h"

#include <algorithm>
#include <array>

#include "profile_texts.h"

namespace midi {

std::span<const BuiltInProfile> BuiltInProfiles() {
    // Static because the returned span, and the pointer the lookup gives out, refer to this array
    // without owning it.
    static const std::array<BuiltInProfile, 5> profiles = {{
        {"xtouch-mini-mc", XTouchMiniMcProfile()},
        {"xtouch-mini", XTouchMiniProfile()},
        {"apc-mini-mk2", ApcMiniMk2Profile()},
        {"nanokontrol2", NanoKontrol2Profile()},
        {"default", DefaultProfile()},
    }};
    return profiles;
}

const BuiltInProfile* FindBuiltInProfile(std::string_view name) {
    const std::span<const BuiltInProfile> profiles = BuiltInProfiles();
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [name](const BuiltInProfile& p) { return p.name == name; });
    return found == profiles.end() ? nullptr : &*found;
}

}  // namespace midi
