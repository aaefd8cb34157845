#include "report.h"

#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "link/terminal_text.h"
#include "link/value_codes.h"

namespace cli {
namespace {

using devlink::SwitcherAllData;
using Json = nlohmann::ordered_json;

constexpr std::size_t kNameColumnWidth = 22;
constexpr int kJsonIndent = 2;

// Meaning of a field's value, where the device gives it one.
std::string Meaning(const char* field, std::uint8_t value, const SwitcherAllData& state) {
    using namespace devlink;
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
        text = value == 1 ? "on" : value == 0 ? "off" : std::optional<std::string_view>{};
    }
    if (name == "PIP_Rect_X_L")
        return "x = " + std::to_string(PipPosition(state.PIP_Rect_X_H, value));
    if (name == "PIP_Rect_Y_L")
        return "y = " + std::to_string(PipPosition(state.PIP_Rect_Y_H, value));
    return text ? std::string(*text) : std::string();
}

// Characters, not bytes: the shown name is plain ASCII escapes and Latin-1
// letters, each one column wide.
std::size_t Columns(std::string_view utf8) {
    std::size_t columns = 0;
    for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// Escapes every character outside printable ASCII, DEL and C1 included.
std::string Dump(const Json& json) {
    return json.dump(kJsonIndent, ' ', /*ensure_ascii=*/true);
}

}  // namespace

void WriteDeviceTable(std::ostream& out, const std::vector<FoundDevice>& devices) {
    out << "index  name                  address          type  id    variant\n";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const FoundDevice& d = devices[i];
        const std::string name = devlink::ShownName(d.name);
        char identity[32];
        std::snprintf(identity, sizeof identity, "0x%02X  0x%02X  0x%02X", d.type, d.id, d.variant);
        out << std::left << std::setw(7) << i << name
            << std::string(kNameColumnWidth - std::min(Columns(name), kNameColumnWidth - 1), ' ')
            << std::setw(17) << d.address << identity << '\n';
    }
}

void WriteDeviceJson(std::ostream& out, const std::vector<FoundDevice>& devices) {
    Json list = Json::array();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const FoundDevice& d = devices[i];
        list.push_back({{"index", i},
                        {"name", devlink::Utf8FromLatin1(d.name)},
                        {"address", d.address},
                        {"type", d.type},
                        {"id", d.id},
                        {"variant", d.variant}});
    }
    out << Dump(list) << '\n';
}

void WriteStateTable(std::ostream& out, const SwitcherAllData& state) {
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        const std::uint8_t value = state.*field.member;
        const std::string meaning = Meaning(field.name, value, state);
        out << std::left << std::setw(15) << field.name << std::right << std::setw(4) << int(value)
            << (meaning.empty() ? "" : "  ") << meaning << '\n';
    }
}

void WriteStateJson(std::ostream& out, const SwitcherAllData& state) {
    Json fields = Json::object();
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        const std::uint8_t value = state.*field.member;
        fields[field.name] = {{"value", value}, {"meaning", Meaning(field.name, value, state)}};
    }
    // The position as numbers, for scripts that would otherwise join the bytes.
    fields["pip_x"] = devlink::PipPosition(state.PIP_Rect_X_H, state.PIP_Rect_X_L);
    fields["pip_y"] = devlink::PipPosition(state.PIP_Rect_Y_H, state.PIP_Rect_Y_L);
    out << Dump(fields) << '\n';
}

}  // namespace cli
