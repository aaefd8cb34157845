/*
 * Looks up the keys that toggle in one small table, which ties a word to the record's field and to
 * the request its key sends.
 */
#include "state_toggles.h"

#include <algorithm>
#include <array>

namespace bridge {
namespace {

constexpr std::array<StateToggle, 2> kStateToggles = {{
    {"ftb", "FTB", &devlink::SwitcherAllData::FTB},
    {"still", "STILL", &devlink::SwitcherAllData::StillState},
}};

}  // namespace

const StateToggle* FindStateToggle(std::string_view word) {
    const auto it = std::find_if(kStateToggles.begin(), kStateToggles.end(),
                                 [word](const StateToggle& toggle) { return toggle.word == word; });
    // Points into a table of static lifetime, so callers may keep the pointer.
    return it != kStateToggles.end() ? &*it : nullptr;
}

bool IsOn(const StateToggle& toggle, const devlink::SwitcherAllData& state) {
    return state.*toggle.member != 0;
}

devlink::OperatorRequest KeyRequest(const StateToggle& toggle) {
    // The table's word is also the operator command's name, so changing it changes both.
    return devlink::OperatorRequestOf(toggle.word);
}

}  // namespace bridge
