/*
 * Describes the switcher's record as JSON. StateJson walks the field table, pairs each raw byte
 * with the words FieldMeaning finds for it and adds the joined PIP position; JsonText then turns
 * such a value into text.
 */
#include "state_json.h"

#include <optional>
#include <string_view>

#include "link/value_codes.h"

namespace bridge {

std::string FieldMeaning(const char* field, std::uint8_t value,
                         const devlink::SwitcherAllData& state) {
    using namespace devlink;
    // A string_view, so that == compares the characters and not the pointers. Names that match
    // nothing below come out with an empty meaning.
    const std::string_view name = field;
    std::optional<std::string_view> text;
    if (name == "pgmCh" || name == "pvwCh") text = TextOf(kVideoSources, value);
    if (name == "AudioType") text = TextOf(kAudioModes, value);
    if (name == "AudioCh1" || name == "AudioCh2") text = TextOf(kAudioSources, value);
    if (name == "TransType") text = TextOf(kTransitionTypes, value);
    if (name == "WipeType") text = TextOf(kWipeDirections, value);
    if (name == "PIP_Bor_Color") text = TextOf(kPipBorderColors, value);
    if (name == "PIP_Size") text = TextOf(kPipSizes, value);
    if (name == "Rate") text = TextOf(kRates, value);
    if (name == "outputReso") text = TextOf(kOutputFormats, value);
    if (name == "FTB" || name == "PIP_State" || name == "StillState" || name == "PIP_Bor_En") {
        // The empty optional gives the whole expression its type. A value such as 2 is neither on
        // nor off and gets no meaning.
        text = value == 1 ? "on" : value == 0 ? "off" : std::optional<std::string_view>{};
    }
    // The low byte's entry tells the whole position, taking the high byte from the state; the high
    // byte's own entry has an empty meaning.
    if (name == "PIP_Rect_X_L")
        return "x = " + std::to_string(PipPosition(state.PIP_Rect_X_H, value));
    if (name == "PIP_Rect_Y_L")
        return "y = " + std::to_string(PipPosition(state.PIP_Rect_Y_H, value));
    return text ? std::string(*text) : std::string();
}

nlohmann::ordered_json StateJson(const devlink::SwitcherAllData& state) {
    // The ordered kind keeps the fields in the table's order, with the position after them.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        const std::uint8_t value = state.*field.member;
        // Two pairs that each start with a string make nlohmann build an object, not an array.
        fields[field.name] = {{"value", value},
                              {"meaning", FieldMeaning(field.name, value, state)}};
    }
    // The position as numbers, for scripts that would otherwise join the bytes.
    fields["pip_x"] = devlink::PipPosition(state.PIP_Rect_X_H, state.PIP_Rect_X_L);
    fields["pip_y"] = devlink::PipPosition(state.PIP_Rect_Y_H, state.PIP_Rect_Y_L);
    return fields;
}

std::string JsonText(const nlohmann::ordered_json& json, int indent) {
    // A name from a file or a datagram that is not UTF-8 is shown, not thrown.
    return json.dump(indent, ' ', /*ensure_ascii=*/true,
                     nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace bridge
