// The switcher's record as JSON, in one set of words for vaz-ctl's
// state --json, the web API and the web pages.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "link/switcher_state.h"

namespace bridge {

// What a field's value means, where the device gives it one; empty otherwise.
std::string FieldMeaning(const char* field, std::uint8_t value,
                         const devlink::SwitcherAllData& state);

// Each field as {value, meaning}, then the PIP position as numbers: pip_x, pip_y.
nlohmann::ordered_json StateJson(const devlink::SwitcherAllData& state);

// The text of a JSON value with every character outside printable ASCII
// escaped (DEL and C1 included); indent -1 for one line.
std::string JsonText(const nlohmann::ordered_json& json, int indent = -1);

}  // namespace bridge
